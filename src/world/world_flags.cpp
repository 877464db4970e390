/*
 * Holds the one WorldFlags instance, made on first use, and fills three of its image handles by
 * name; txt_hole_standard is left alone.
 */
#include "world/world_flags.hpp"

#include <string>

#include "core/start_tables.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"


WorldFlags& world_flags() {
  static WorldFlags f;
  return f;
}

void world_load_images() {
  WorldFlags& w = world_flags();
  w.bck_wall = background_texture("bck_wall");
  w.bck_wall_city = background_texture("bck_wall_city");
  w.bck_hole_2 = background_texture("bck_hole_2");
}
