/*
 * Draws falling snow as two flat sheets of flakes that follow the dog. Each unpaused step moves
 * the sheets' heights and sideways shifts through a repeating count, the end step snaps the dog's
 * position to a grid, and the draw adds the two up. The sheets go out in one shader pass where
 * that works, else as two draws, and mist around the dog is added when the shader path is off.
 */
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
// A multiple of the flake image's 32-unit repeat: when the sheets jump 128 units after the dog,
// four whole repeats, the pattern lands on itself and the jump doesn't show. Another value could
// make the flakes hop.
constexpr double snap = 128;

// One repeat of the flake image per 32 units over the 1000-unit plane.
model flake_plane() {
  const double h = snow_plane_half, rep = snow_plane_repeat;
  return d3d_create_floor(-h, -h, 0, h, h, 0, rep, rep, white, 1);
}

// Both planes in one pass over the screen instead of two: a square at the
// first plane's height, large enough to fill the screen at any height the
// planes take, whose program finds each plane along the eye's ray.
bool draw_planes_in_one_pass(const obj_snow_falling& s, double ax, double ay, double bx,
                             double by) {
  if (!rr::shader_is_compiled(shd_snow_pair) || s.my_model < 0 || s.my_model_2 < 0) return false;
  // Uniform handles are the renderer's for good once named: looked up once.
  static int handles[6] = {-1, -1, -1, -1, -1, -1};
  if (handles[0] < 0) {
    static const char* const names[6] = {"snow_ax", "snow_ay", "snow_az",
                                         "snow_bx", "snow_by", "snow_bz"};
    for (int i = 0; i < 6; ++i) handles[i] = rr::shader_uniform(shd_snow_pair, names[i]);
  }
  const double values[6] = {ax, ay, s.snow_z[0], bx, by, s.snow_z[1]};
  const int was = rr::shader_current();
  // The mode set on the running program is carried over, since a uniform's value belongs to one
  // program.
  const double input = rr::shader_uniform_value(was, global.shader_input);
  rr::shader_set(shd_snow_pair);
  rr::shader_set_uniform_f(global.shader_input, input);
  for (int i = 0; i < 6; ++i)
    rr::shader_set_uniform_f(handles[i], values[i]);
  rr::transform_set(rr::mat_translation(ax, ay, s.snow_z[0]) * rr::mat_scaling(4, 4, 1));
  d3d_model_draw_2(s.my_model, prim_triangle_fan, global.txt_snow_flakes);
  rr::shader_set(was);
  return true;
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
  // The sheets start half a cycle apart: when one wraps from 0 up to 128, the other is near 64, so
  // they don't both jump at once.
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
  // Floor rather than a cast, so the grid stays even below 0: 300 gives 256 and -10 gives -128.
  // Without a dog the last spot is kept.
  floored_player_x = std::floor(px / snap) * snap;
  floored_player_y = std::floor(py / snap) * snap;
}

void obj_snow_falling::draw() {
  d3d_set_lighting_2(0);
  if (!shader_path()) {
    double dx = 0, dy = 0;
    if (obj_player* p = rt::instance_find<obj_player>(0)) dx = p->x, dy = p->y;
    // A model height h lands at 164h - 82, so 0.5 falls on z = 0. The mist takes the dog's exact
    // position, not the snapped one.
    rr::transform_set(rr::mat_translation(dx, dy, -82) * rr::mat_scaling(1000, 1000, 164));
    scr_allow_alpha(1);
    if (global.mod_ground_fog >= 0)
      d3d_model_draw_2(global.mod_ground_fog, prim_triangle_list, global.txt_snow_fog);
    scr_allow_alpha(0);
  }
  rr::set_depth_test(false);
  const bool plain = unbind_for_planes();
  if (plain) shader_set_2(-1);
  // Both shifts count down, so adding one and subtracting the other sends the first sheet towards
  // lower x and the second towards higher x.
  const double ax = floored_player_x + snow_x[0], bx = floored_player_x - snow_x[1];
  const double y = floored_player_y;
  if (plain || !shader_path() || !draw_planes_in_one_pass(*this, ax, y, bx, y)) {
    rr::transform_set(rr::mat_translation(ax, y, snow_z[0]));
    if (my_model >= 0) d3d_model_draw_2(my_model, prim_triangle_fan, global.txt_snow_flakes);
    rr::transform_set(rr::mat_translation(bx, y, snow_z[1]));
    if (my_model_2 >= 0) d3d_model_draw_2(my_model_2, prim_triangle_fan, global.txt_snow_flakes);
  }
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
