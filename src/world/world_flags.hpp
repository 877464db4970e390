#pragma once
// Room-wide state that the world setup entities set for the room's other
// entities beyond `global.hadge`: the wall and hole images, and where the dog is.
#include "engine/model.hpp"

struct WorldFlags {
  // The world images that are not in the texture table; -1 until loaded.
  texture bck_wall = -1;
  texture bck_wall_city = -1;
  texture bck_hole_2 = -1;
  // The standard hole image as the texture table gave it at game start.
  texture txt_hole_standard = -1;
};

WorldFlags& world_flags();

// Where background images are read from (the repository root by default).
// Loads the three world images above if they are not loaded yet.
void world_load_images();
