#include "world/world_flags.hpp"

#include <string>

#include "runtime/data_dir.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"


WorldFlags& world_flags() {
  static WorldFlags f;
  return f;
}

void world_load_images() {
  WorldFlags& w = world_flags();
  auto load = [](texture& t, const char* name) {
    if (t < 0) t = rt::render::texture_load(rt::data_path("assets/textures/") + name + ".png");
  };
  load(w.bck_wall, "bck_wall");
  load(w.bck_wall_city, "bck_wall_city");
  load(w.bck_hole_2, "bck_hole_2");
}
