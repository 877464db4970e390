#include "world/fans.hpp"

#include <cmath>

#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/model.hpp"
#include "engine/render_state.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "world/fire.hpp"

namespace r = rt::render;
namespace ph = rt::phys;

namespace {

constexpr double deg = 3.14159265358979323846 / 180;
constexpr double blade_hub = 13;    // height of the blades' axle
constexpr double puff_spread = 16;  // a puff leaves this far round the fan's centre
constexpr double fan_reach = 200;   // the running sound's silent distance
constexpr double streak_height = 33;
constexpr unsigned wind_colour = 13532516;  // a light blue

// The fan's frame along its turn 0: the guard from x -11 to 6, 36 wide.
constexpr double fan_left = -11, fan_right = 6, fan_half_width = 18;

ph::BodyDesc fan_body_desc() {
  ph::BodyDesc d = ph::wall_body((fan_right - fan_left) / 2, fan_half_width);
  d.shapes[0].off_x = (fan_left + fan_right) / 2;
  return d;
}
const ph::BodyDesc fan_body = fan_body_desc();

// The puff's image, 32 x 32 round its centre; scaled 3 by 0.5 it is a
// 96 x 16 band that never turns.
constexpr double puff_half = 16;

// Velocity parts with quarter turns exact, so a puff along y has no x part.
double part(double v) {
  return std::fabs(v) < 1e-9 ? 0 : v;
}

}  // namespace

RT_TYPE(obj_fan, obj_par_wall,
        {.mask = rt::Mask::rect(fan_left, -fan_half_width, fan_right, fan_half_width),
         .fields = {rt::field("check_collide", &obj_fan::check_collide),
                    rt::field("rotate", &obj_fan::rotate),
                    rt::field("my_sound", &obj_fan::my_sound)},
         .body = &fan_body});

RT_TYPE(obj_wind, rt::Entity,
        {.mask = rt::Mask::rect(-puff_half, -puff_half, puff_half, puff_half),
         .fields = {rt::field("speed", &obj_wind::speed), rt::field("alpha", &obj_wind::alpha),
                    rt::field("fade", &obj_wind::fade), rt::field("okey", &obj_wind::okey),
                    rt::field("check_collide", &obj_wind::check_collide)}});

RT_TYPE(obj_wind_block, rt::Entity, {.mask = rt::Mask::sized(32, 32), .visible = false});

// ---- the fan ----

void obj_fan::create() {
  obj_par_wall::create();
  alarm[0] = 1;
  // A puff every two steps, each gone within 92 (80 before it fades, 10 to
  // fade): the store keeps room for every fan's at once, as the end of a
  // pause wakes them all together.
  rt::world().reserve(rt::type_of<obj_wind>(),
                      (wind_fade_after + 14) / 2 * rt::instance_number<obj_fan>());
  if (global.cheat_ghost == 1 && body >= 0 && ph::world().exists(body))
    ph::world().set_active(body, false);
}

void obj_fan::user_0() {
  if (my_sound != -1 || global.audio_volume <= 0) return;
  const double bx = body >= 0 && ph::world().exists(body) ? ph::world().x(body) : x;
  const double by = body >= 0 && ph::world().exists(body) ? ph::world().y(body) : y;
  my_sound = audio_play_sound_at(snd_fan, bx, by, 0, 0, fan_reach, 1, true, 1);
}

void obj_fan::room_start() {
  my_matrix = r::mat_translation(x, y, 0) * r::mat_rotation_z(image_angle) *
              r::mat_scaling(image_xscale, image_yscale, image_xscale);
}

// Keeps running through pauses, but releases nothing then.
void obj_fan::alarm_0() {
  alarm[0] = 2;
  if (global.pause == 1) return;
  obj_wind* w = rt::instance_create<obj_wind>(x + rt::random_range(-puff_spread, puff_spread),
                                              y + rt::random_range(-puff_spread, puff_spread));
  w->speed = wind_speed;
  w->direction = image_angle + 180;
  w->check_collide = check_collide;
}

void obj_fan::step() {
  if (global.pause == 1) return;
  rotate += 9;
  if (rotate >= 360) rotate -= 360;
}

void obj_fan::draw() {
  r::set_culling(false);
  d3d_light_define_ambient_2(ambient_default);
  r::transform_set(r::mat_translation(x, y, blade_hub) *
                   r::mat_scaling(image_xscale, image_yscale, image_xscale) *
                   r::mat_rotation_z(image_angle) * r::mat_rotation_x(rotate) *
                   r::mat_translation(0, 0, -blade_hub));
  if (global.mod_fan_blades >= 0)
    d3d_model_draw_2(global.mod_fan_blades, prim_triangle_list, global.txt_metal);
  r::transform_set(my_matrix);
  if (global.mod_fan_guard >= 0)
    d3d_model_draw_2(global.mod_fan_guard, prim_triangle_list, global.txt_metal);
  r::transform_identity();
  r::set_culling(true);
}

// ---- the puff ----

void obj_wind::create() {
  image_xscale = 3;
  image_yscale = 0.5;
  alarm[0] = wind_fade_after;
  alarm[1] = wind_solid_after;
}

void obj_wind::alarm_0() {
  fade = 1;
}

void obj_wind::alarm_1() {
  okey = 1;
}

double obj_wind::vel_x() const {
  return part(speed * std::cos(direction * deg));
}

double obj_wind::vel_y() const {
  return part(-speed * std::sin(direction * deg));
}

void obj_wind::step() {
  static const int timers[2] = {0, 1};
  if (scr_park_alarms(*this, timers, old_alarm, 2)) return;
  x += vel_x();
  y += vel_y();
  if (alpha < 0.5 && fade == 0) {
    alpha += 0.05;
  } else if (fade == 1) {
    alpha -= 0.05;
    if (alpha < 0.05) {
      rt::instance_destroy(this);
      return;
    }
  }
  if (okey == 1 && check_collide == 1) {
    rt::World& w = rt::world();
    if (w.any_overlap_shape(shape(), &rt::type_of<obj_par_wall>(), this) ||
        w.any_overlap_shape(shape(), &rt::type_of<obj_wind_block>(), this))
      rt::instance_destroy(this);
  }
}

void obj_wind::draw() {
  scr_allow_alpha(1);
  d3d_set_lighting_2(0);
  r::set_draw_alpha(alpha);
  r::set_draw_colour(wind_colour);
  r::transform_set(r::mat_translation(x, y, streak_height) * r::mat_rotation_z(direction));
  if (global.mod_wind >= 0) d3d_legacy_model_draw(global.mod_wind, global.txt_white);
  r::transform_identity();
  r::set_draw_colour(16777215);
  r::set_draw_alpha(1);
  d3d_set_lighting_2(1);
  scr_allow_alpha(0);
}
