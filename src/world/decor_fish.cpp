// Fish and the game's paths.
#include <cstdio>

#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "runtime/loop.hpp"
#include "runtime/path_files.hpp"
#include "runtime/render/renderer.hpp"
#include "world/decor.hpp"
#include "world/floors.hpp"

namespace rr = rt::render;

RT_TYPE(obj_fish, rt::Entity,
        {.mask = rt::Mask::rect(-8.5, -2, 6.5, 2), .fields = {rt::field("z", &obj_fish::z)}});

namespace {

void install_game_paths() {
  std::string errors;
  if (!rt::paths_install(game_asset_root() + "/data/paths", errors))
    std::fprintf(stderr, "%s", errors.c_str());
}

const bool registered = (rt::add_game_setup(install_game_paths), true);

}  // namespace

void obj_fish::create() {
  if (room_is_beach()) {
    // In the sea: the back just under the water surface.
    z = 13.5;
  } else {
    // Under a pond's water, drawn before it.
    z = -4;
    depth = fish_pond_depth;
  }
  rt::path_start(*this, rt::path_find("pth_fish"), 1, rt::PathEnd::continue_, false);
}

void obj_fish::step() {
  path_speed = global.pause == 1 ? 0 : 1;
}

void obj_fish::draw() {
  // Under a pond it lies below the ground, which would hide it; the pond's
  // water is drawn over it next.
  const bool sunk = z < 0;
  if (sunk) rr::set_depth_test(false);
  d3d_light_define_ambient_2(ambient_default);
  rr::transform_set(rr::mat_translation(x, y, z) * rr::mat_rotation_z(direction));
  if (global.mod_fish >= 0) d3d_model_draw_2(global.mod_fish, prim_triangle_list, global.txt_fish);
  rr::transform_identity();
  if (sunk) rr::set_depth_test(true);
}
