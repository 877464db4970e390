// The obstacles that do more than stand: the pyramid's shading, the hay
// bale's two shells, the wind mill's blades and the fire wood pile's soot.
#include <algorithm>
#include <cmath>

#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/model.hpp"
#include "engine/render_state.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/obstacles.hpp"
#include "world/obstacles_common.hpp"
#include "world/walls.hpp"

namespace r = rt::render;
namespace ph = rt::phys;

namespace {

// The pyramid's footprint runs from -8 to 9 of its own units on both axes.
constexpr double pyramid_low = -8;
constexpr double pyramid_size = 17;
const ph::BodyDesc pyramid_body =
    obstacle_box(pyramid_low, pyramid_low, pyramid_low + pyramid_size, pyramid_low + pyramid_size);

// The outer shell's outline: the bale lies along x, its flat ends chamfered.
constexpr double bale_shell = 1.03;
const ph::BodyDesc hay_bale_body =
    obstacle_polygon({-27.3 * bale_shell, -16.8 * bale_shell, -21 * bale_shell, -21 * bale_shell,
                      21 * bale_shell, -21 * bale_shell, 27.3 * bale_shell, -16.8 * bale_shell,
                      27.3 * bale_shell, 16.8 * bale_shell, 21 * bale_shell, 21 * bale_shell,
                      -21 * bale_shell, 21 * bale_shell, -27.3 * bale_shell, 16.8 * bale_shell});
// A bale at this height or more lies on another one.
constexpr double bale_stacked = 24;

const ph::BodyDesc wind_mill_body = obstacle_box(-17.2, -17.2, 20, 20);
// The blade hub's height over the tower's base, in model units.
constexpr double wind_mill_hub = 80;

// The logs lie in a ring about the origin.
constexpr double fire_wood_radius = 17;

}  // namespace

RT_TYPE(obj_pyramid, obj_par_wall,
        {.mask = rt::Mask::rect(pyramid_low, pyramid_low, pyramid_low + pyramid_size,
                                pyramid_low + pyramid_size),
         .body = &pyramid_body});
RT_TYPE(obj_hay_bale, obj_par_wall,
        {.fields = {rt::field("dark", &obj_hay_bale::dark), rt::field("z", &obj_hay_bale::z)}});
RT_TYPE(obj_wind_mill, obj_par_wall,
        {.fields = {rt::field("turn", &obj_wind_mill::turn)}, .body = &wind_mill_body});
RT_TYPE(obj_fire_wood_pile, rt::Entity);

// ---- the pyramid ----

void pyramid_pivot(double turn, double& xo, double& yo) {
  // Whole degrees, taken round into [0, 360) so that -180 shifts as 180 does.
  double a = std::fmod(std::round(turn), 360.0);
  if (a < 0) a += 360;
  xo = yo = 0;
  if (a == 90) {
    yo = -1;
  } else if (a == 180) {
    xo = yo = -1;
  } else if (a == 270) {
    xo = -1;
  }
}

void obj_pyramid::create() {
  extended_range = 0;
  ghost_test(*this);
}

bool obj_pyramid::door_shade_shown() const {
  const double a = image_angle;
  return (a > 135 && a < 315) || (a > -235 && a < -45);
}

void obj_pyramid::room_start() {
  mask = rt::Mask::empty();
  pyramid_pivot(image_angle, xo, yo);
  const double sx = image_xscale, sy = image_yscale;
  if (std::fmod(std::round(image_angle), 90.0) == 0) {
    auto* s = rt::instance_create<obj_rect_shadow>(x + pyramid_low * sx + xo * sx,
                                                   y + pyramid_low * sy + yo * sy);
    s->x2 = s->x + pyramid_size * sx;
    s->y2 = s->y + pyramid_size * sy;
  }
  my_matrix =
      r::mat_translation(x, y, 0) * r::mat_rotation_z(image_angle) * r::mat_scaling(sx, sy, sy);
  my_matrix2 = r::mat_translation(x + xo * sx, y + yo * sy, 0) * r::mat_scaling(sx, sy, sy);
}

void obj_pyramid::draw() {
  draw_lit(my_matrix, global.mod_pyramid, global.txt_dirt);
  scr_allow_alpha(1);
  d3d_set_lighting_2(0);
  if (door_shade_shown()) {
    r::transform_set(my_matrix);
    d3d_model_draw_2(global.mod_pyramid_shadow_2, prim_triangle_list, global.txt_white);
  }
  // Unturned, so the shade stays on the side away from the light.
  r::transform_set(my_matrix2);
  d3d_model_draw_2(global.mod_pyramid_shadow, prim_triangle_list, global.txt_white);
  r::transform_identity();
  d3d_set_lighting_2(1);
  scr_allow_alpha(0);
}

// ---- the hay bale ----

void obj_hay_bale::create() {
  extended_range = 0;
  z = 0;
  dark = 0;
  // Drawn at its own size whatever the placed scale, so its body is too.
  body = ph::world().create(hay_bale_body, x, y, -image_angle);
  ghost_test(*this);
}

void obj_hay_bale::room_start() {
  if (z >= bale_stacked) body_set_active(*this, false);
  my_matrix = r::mat_translation(x, y, z) * r::mat_rotation_z(image_angle);
  my_matrix2 = r::mat_translation(x, y, z) * r::mat_rotation_z(image_angle + 180) *
               r::mat_scaling(bale_shell, bale_shell, bale_shell);
}

void obj_hay_bale::draw() {
  const int m =
      dark == 1 ? global.mod_hay_bale_round_simple_dark : global.mod_hay_bale_round_simple;
  draw_lit(my_matrix, m, global.txt_hay);
  draw_lit(my_matrix2, m, global.txt_hay_2);
}

// ---- the wind mill ----

void obj_wind_mill::create() {
  extended_range = 0;
  turn = 0;
  ghost_test(*this);
  // Created while effects are silent, it stays silent.
  if (global.audio_volume > 0)
    my_sound = audio_play_sound_at(snd_wind_mill, x, y, 0, 0, 300, 1, true, 1);
}

void obj_wind_mill::room_start() {
  my_matrix = obstacle_matrix(*this, image_angle, image_yscale);
}

void obj_wind_mill::step() {
  if (global.pause == 1) return;
  if (turn < 360)
    turn += 3;
  else
    turn = 0;
}

r::Mat4 obj_wind_mill::blade_matrix() const {
  return r::mat_translation(x, y, wind_mill_hub * image_yscale) * r::mat_rotation_z(image_angle) *
         r::mat_rotation_x(turn) * r::mat_scaling(image_xscale, image_yscale, image_yscale);
}

void obj_wind_mill::draw() {
  draw_lit(my_matrix, global.mod_wind_mill, global.txt_wind_mill);
  // The wheel is a flat sheet seen from both sides.
  r::set_culling(false);
  draw_lit(blade_matrix(), global.mod_wind_mill_blade, global.txt_metal);
  r::set_culling(true);
}

// ---- the fire wood pile ----

void obj_fire_wood_pile::create() {
  mask = rt::Mask::empty();
  image_angle = rt::random(360);
  image_xscale = 0.9 + rt::random(0.2);
  image_yscale = 0.9 + rt::random(0.2);
  ph::BodyDesc d;
  ph::Shape ring;
  ring.kind = ph::ShapeKind::circle;
  ring.radius = fire_wood_radius * std::max(image_xscale, image_yscale);
  d.shapes.push_back(ring);
  body = ph::world().create(d, x, y, -image_angle);
  ghost_test(*this);
}

void obj_fire_wood_pile::room_start() {
  my_matrix = obstacle_matrix(*this, image_angle, image_yscale);
}

void obj_fire_wood_pile::draw() {
  draw_lit(my_matrix, global.mod_fire_wood_pile_logs, global.txt_wood);
  scr_allow_alpha(1);
  d3d_set_lighting_2(0);
  r::transform_set(my_matrix);
  d3d_model_draw_2(global.mod_fire_wood_pile_soot, prim_triangle_list, global.txt_wood);
  r::transform_identity();
  d3d_set_lighting_2(1);
  scr_allow_alpha(0);
}
