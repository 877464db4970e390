#include "world/fire.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/model.hpp"
#include "engine/render_state.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"

namespace r = rt::render;

namespace {

constexpr double deg = 3.14159265358979323846 / 180;
// Where the flames leave the pipe, from its centre.
constexpr double nozzle = 11;
constexpr double front_scale = 0.0666, back_scale = 0.05;
constexpr double flame_growth = 0.010666;
constexpr int flame_life = 10;
constexpr double flame_height = 8;
constexpr double fire_reach = 300;  // the fire sound's silent distance
// The bands lie this far behind the pipe per degree of turn per step.
constexpr double band_lag = 9;
// A one-sided band starts this share of its length behind the pipe.
constexpr double band_back = 0.0323;

// The room sets the blink timer by name: 1, or 45 for a pipe half a phase later.
rt::Field flame_off_field() {
  rt::Field f;
  f.name = "alarm_flame_off";
  f.set = [](rt::Entity& e, const rt::FieldValue& v) {
    if (v.is_text) return false;
    e.alarm[alarm_flame_off] = static_cast<int>(std::lround(v.num));
    return true;
  };
  f.get = [](const rt::Entity& e) { return rt::format_number(e.alarm[alarm_flame_off]); };
  return f;
}

// The flame image's fiery middle; the scale carries it as the flame grows.
constexpr double flame_half = 32;

// A tint-taking unit square stretched to a band of `len` x `wide` that
// starts `back` of its length behind the centre, at height h.
void band(model m, texture tex, double x, double y, double h, double turn, double len, double wide,
          double back) {
  r::transform_set(r::mat_translation(x, y, h) * r::mat_rotation_z(turn) *
                   r::mat_scaling(len, wide, 1) * r::mat_translation(-back, -0.5, 0));
  if (m >= 0) d3d_legacy_model_draw(m, tex);
}

}  // namespace

RT_TYPE(obj_fire_pipe, rt::Entity,
        {.fields = {rt::field("turn", &obj_fire_pipe::turn),
                    rt::field("one_sided", &obj_fire_pipe::one_sided),
                    rt::field("length", &obj_fire_pipe::length), rt::field("z", &obj_fire_pipe::z),
                    rt::field("may_hide_walls", &obj_fire_pipe::may_hide_walls),
                    rt::field("toggled", &obj_fire_pipe::toggled),
                    rt::field("my_sound", &obj_fire_pipe::my_sound),
                    rt::field("glow_width", &obj_fire_pipe::glow_width),
                    rt::field("random_alpha", &obj_fire_pipe::random_alpha), flame_off_field()}});

RT_TYPE(obj_fire, obj_par_hazerd,
        {.mask = rt::Mask::rect(-flame_half, -flame_half, flame_half, flame_half),
         .fields = {rt::field("may_hit_walls", &obj_fire::may_hit_walls),
                    rt::field("speed", &obj_fire::speed)}});

bool scr_park_alarms(rt::Entity& e, const int* timers, int* old_alarm, int n) {
  if (global.pause == 1) {
    for (int k = 0; k < n; ++k) {
      int& a = e.alarm[timers[k]];
      if (a > -1) old_alarm[k] = a;
      a = -2;
    }
    return true;
  }
  for (int k = 0; k < n; ++k) {
    if (old_alarm[k] == alarm_unparked) continue;
    e.alarm[timers[k]] = old_alarm[k];
    old_alarm[k] = alarm_unparked;
  }
  return false;
}

// ---- the pipe ----

void obj_fire_pipe::create() {
  // Two flames a step, each burning flame_life steps, and the two of the
  // step they die in: the store keeps room for them all.
  rt::world().reserve(rt::type_of<obj_fire>(),
                      (2 * flame_life + 2) * rt::instance_number<obj_fire_pipe>());
  user_0();
}

void obj_fire_pipe::user_0() {
  if (my_sound == -1 && global.audio_volume > 0 && toggled == 0)
    my_sound = audio_play_sound_at(snd_fire, x, y, 0, 0, fire_reach, 1, true, 1);
}

void obj_fire_pipe::room_start() {
  glow_width = 32 * std::min(3.0, std::max(1.0, turn / 2));
}

void obj_fire_pipe::alarm_1() {
  toggled = 1;
  if (my_sound != -1) audio_pause_sound_id_2(my_sound);
  alarm[alarm_flame_on] = fire_blink_phase;
}

void obj_fire_pipe::alarm_2() {
  toggled = 0;
  if (my_sound != -1)
    audio_resume_sound_id_2(my_sound);
  else
    user_0();
  alarm[alarm_flame_off] = fire_blink_phase;
}

void obj_fire_pipe::throw_flame(double along, double scale) {
  const double a = image_angle + along;
  obj_fire* f =
      rt::instance_create<obj_fire>(x + nozzle * std::cos(a * deg), y - nozzle * std::sin(a * deg));
  f->speed = 8;
  f->direction = a;
  f->image_xscale = f->image_yscale = scale;
  f->may_hit_walls = may_hide_walls;
  // The quad faces along its flight or against it, tilted up to 30 degrees.
  f->image_angle =
      a + (rt::random_coin() ? rt::random_range(-30, 30) : -rt::random_range(150, 210));
}

void obj_fire_pipe::step() {
  static const int timers[2] = {alarm_flame_off, alarm_flame_on};
  if (scr_park_alarms(*this, timers, old_alarm, 2)) return;
  if (image_angle < 360)
    image_angle += turn;
  else
    image_angle += turn - 360;
  static const double alphas[5] = {1, 0.9, 0.8, 0.7, 0.6};
  random_alpha = alphas[rt::irandom_below(5)];
  if (toggled == 0 && visible) {
    throw_flame(0, front_scale);
    if (one_sided != 1) throw_flame(180, back_scale);
  }
}

void obj_fire_pipe::draw() {
  d3d_light_define_ambient_2(ambient_default);
  r::transform_set(r::mat_translation(x, y, z) * r::mat_rotation_z(image_angle));
  if (global.mod_spining_fire_pipe >= 0)
    d3d_model_draw_2(global.mod_spining_fire_pipe, prim_triangle_list, global.txt_fire_pipe);
  scr_allow_alpha(1);
  d3d_set_lighting_2(0);
  const double lagged = image_angle - turn * band_lag;
  const double wide = glow_width * 1.2;
  if (one_sided == 1)
    band(global.mod_burn, global.txt_burn, x, y, z + 3.45, lagged, 112.625 * length, wide,
         band_back);
  else if (turn == 0)
    band(global.mod_burn, global.txt_burn, x, y, z + 3.45, image_angle, 216.75 * length, wide, 0.5);
  else
    band(global.mod_burn, global.txt_burn, x, y, z + 3.45, 0, 216.75, 216.75, 0.5);
  if (toggled == 0) {
    r::set_draw_alpha(random_alpha);
    if (one_sided == 1)
      band(global.mod_flat, global.txt_glow, x, y, z + 3.75, lagged, 132.5 * length, glow_width * 2,
           band_back);
    else
      band(global.mod_flat, global.txt_glow, x, y, z + 3.75, lagged, 255 * length, glow_width * 2,
           0.5);
    r::set_draw_alpha(1);
  }
  r::transform_identity();
  d3d_set_lighting_2(1);
  scr_allow_alpha(0);
}

// ---- the flame ----

void obj_fire::create() {
  alarm[0] = flame_life;
}

void obj_fire::alarm_0() {
  rt::instance_destroy(this);
}

void obj_fire::step() {
  static const int timers[1] = {0};
  if (scr_park_alarms(*this, timers, &old_alarm, 1)) return;
  image_yscale += flame_growth;
  image_xscale = 2 * image_yscale;
  x += speed * std::cos(direction * deg);
  y -= speed * std::sin(direction * deg);
  if (may_hit_walls == 1 &&
      rt::world().any_overlap_shape(shape(), &rt::type_of<obj_par_wall>(), this))
    rt::instance_destroy(this);
}

void obj_fire::draw() {
  d3d_set_lighting_2(0);
  r::transform_set(r::mat_translation(x, y, flame_height) * r::mat_rotation_z(image_angle) *
                   r::mat_scaling(image_xscale, image_yscale, 1));
  if (global.mod_fire >= 0) d3d_model_draw_2(global.mod_fire, prim_triangle_fan, global.txt_fire);
  r::transform_identity();
  d3d_set_lighting_2(1);
}
