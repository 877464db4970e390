#pragma once
// Room-wide state that the world setup entities set for the room's other
// entities beyond `global.hadge`: the wall and hole images, and where the dog is.
#include "engine/model.hpp"

struct WorldFlags {
  // The world rooms' wall and hole images, the same copies the menus and
  // the texture table show; -1 until loaded.
  texture bck_wall = -1;
  texture bck_wall_city = -1;
  texture bck_hole_2 = -1;
  // The standard hole image as the texture table gave it at game start.
  texture txt_hole_standard = -1;
};

WorldFlags& world_flags();

// Where background images are read from (the repository root by default).
// Points the three world images above at their shared copies, loading what
// is not loaded yet.
void world_load_images();
