#include "world/snow.hpp"

#include <cmath>

#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "engine/quads.hpp"
#include "engine/render_state.hpp"
#include "engine/shaders.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/renderer.hpp"
#include "world/world_flags.hpp"

namespace rr = rt::render;

RT_TYPE(obj_snow_falling, obj_par_contr, {.depth = snow_falling_depth});

namespace {

constexpr double white = 16777215;
// One repeat of the flake image per 32 units over the 1000-unit plane.
constexpr double flake_repeat = 31.25;
constexpr double snap = 128;

model flake_plane() {
  return d3d_create_floor(-500, -500, 0, 500, 500, 0, flake_repeat, flake_repeat, white, 1);
}

void build_fog() {
  if (global.mod_ground_fog >= 0) d3d_model_destroy_2(global.mod_ground_fog);
  if (const ModelScriptInfo* s = find_model_script("scr_mod_ground_fog")) s->run({});
}

// Android and macOS draw the planes with the platform's plain shading.
bool unbind_for_planes() {
  const rt::PlatformKind k = rt::platform().kind;
  return shader_path() && (k == rt::PlatformKind::android || k == rt::PlatformKind::macos);
}

}  // namespace

double snow_cycle_step(double v) {
  return v <= 0 ? v + 128 : v - 1;
}

void obj_snow_falling::room_start() {
  snow_z[0] = 128;
  snow_x[0] = 0;
  snow_z[1] = 64;
  snow_x[1] = 64;
  room_end();
  my_model = flake_plane();
  my_model_2 = flake_plane();
  build_fog();
}

void obj_snow_falling::step() {
  if (global.pause == 1) return;
  for (int i = 0; i < 2; ++i) {
    snow_z[i] = snow_cycle_step(snow_z[i]);
    snow_x[i] = snow_cycle_step(snow_x[i]);
  }
}

void obj_snow_falling::end_step() {
  double px = 0, py = 0;
  if (!dog_position(px, py)) return;
  floored_player_x = std::floor(px / snap) * snap;
  floored_player_y = std::floor(py / snap) * snap;
}

void obj_snow_falling::draw() {
  d3d_set_lighting_2(0);
  if (!shader_path()) {
    double dx = 0, dy = 0;
    if (obj_player* p = rt::instance_find<obj_player>(0)) dx = p->x, dy = p->y;
    rr::transform_set(rr::mat_translation(dx, dy, -82) * rr::mat_scaling(1000, 1000, 164));
    scr_allow_alpha(1);
    if (global.mod_ground_fog >= 0)
      d3d_model_draw_2(global.mod_ground_fog, prim_triangle_list, global.txt_snow_fog);
    scr_allow_alpha(0);
  }
  rr::set_depth_test(false);
  const bool plain = unbind_for_planes();
  if (plain) shader_set_2(-1);
  rr::transform_set(rr::mat_translation(floored_player_x + snow_x[0], floored_player_y, snow_z[0]));
  if (my_model >= 0) d3d_model_draw_2(my_model, prim_triangle_fan, global.txt_snow_flakes);
  rr::transform_set(rr::mat_translation(floored_player_x - snow_x[1], floored_player_y, snow_z[1]));
  if (my_model_2 >= 0) d3d_model_draw_2(my_model_2, prim_triangle_fan, global.txt_snow_flakes);
  rr::transform_identity();
  if (plain) {
    global.shader_input_cur = -1;
    shader_set_2(shd_normal);
  }
  rr::set_depth_test(true);
  d3d_set_lighting_2(1);
}

void obj_snow_falling::room_end() {
  if (my_model >= 0) d3d_model_destroy_2(my_model);
  if (my_model_2 >= 0) d3d_model_destroy_2(my_model_2);
  if (global.mod_ground_fog >= 0) d3d_model_destroy_2(global.mod_ground_fog);
}
