/*
 * Moves and draws the rolling balls, the cars and the sharks. Balls carry their own velocity: each
 * step moves them, turns their model to match and reverses them on a hit. Cars and sharks leave
 * their position to a path started at creation, and their steps only set the path speed and copy
 * the path's direction into their angle. Pausing therefore works in two ways: a ball's step
 * returns before moving, while the other two must set path_speed to 0 and restore it later.
 */
#include "world/movers.hpp"

#include <cmath>

#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/model.hpp"
#include "engine/render_state.hpp"
#include "engine/shaders.hpp"
#include "presentation/shadows.hpp"
#include "runtime/loop.hpp"
#include "runtime/paths.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "world/floors.hpp"

namespace rr = rt::render;

// Masks: the spike ball's core (its spikes reach a little past it), the
// car's footprint (69 long, nose toward +x), the shark's body at scale 1.
RT_TYPE(obj_spike_ball, obj_par_hazerd,
        {.mask = rt::Mask::rect(-16, -16, 16, 16),
         .fields = {rt::field("yangle", &obj_spike_ball::yangle),
                    rt::field("xangle", &obj_spike_ball::xangle),
                    rt::field("zangle", &obj_spike_ball::zangle)}});
RT_TYPE(obj_car, obj_par_hazerd,
        {.mask = rt::Mask::rect(-35, -11, 35, 11),
         .fields = {rt::field("z", &obj_car::z), rt::field("bounce", &obj_car::bounce)}});
RT_TYPE(obj_shark, obj_par_hazerd, {.mask = rt::Mask::rect(-17, -5, 19, 5)});

namespace {

// One turn of the roll per 16 pi units travelled.
constexpr double roll_circumference = 16 * M_PI;
constexpr double spike_ball_z = 16;
constexpr double shark_z = 13.5;

// Only in this room do spike balls bounce off each other too.
bool spike_balls_meet() {
  return rt::room() == rt::room_find("rm_level_15");
}

}  // namespace

CarTrackPlace car_track_place(double x, double y, double path_scale) {
  // The factor is 0.1 + 0.9 x path_scale, so the decal grows a little slower than the path. Scale
  // 1 gives (x - 32, y - 36) at 7.75; scale 2 gives a factor of 1.9, so (x - 32, y - 54) at
  // 14.725.
  const double f = 1 - (1 - path_scale) * 0.9;
  return {x - 32, y - 16 - 20 * f, 7.75 * f};
}

// ---- spike balls ----

void obj_spike_ball::create() {
  zangle = rt::random(360);
}

void obj_spike_ball::take_velocity() {
  // Zero means nothing new was set, so the current roll is kept. Setting hspeed and vspeed to 0
  // thus does not stop a ball.
  if (hspeed == 0 && vspeed == 0) return;
  x_speed = hspeed;
  y_speed = vspeed;
  hspeed = vspeed = 0;
}

void obj_spike_ball::room_start() {
  // Must come before the moving() test below, which reads the speeds filled in here.
  take_velocity();
  my_sound = -1;
  // The sound stays where the ball was at room start.
  if (global.audio_volume > 0 && moving())
    my_sound = audio_play_sound_at(snd_spike_ball, x, y, 0, 0, 300, 1, true, 1);
}

void obj_spike_ball::step() {
  // Done even while paused; otherwise a velocity set during a pause would stay in hspeed and
  // vspeed and the loop would move the ball.
  take_velocity();
  if (global.pause == 1) return;
  // Travel turned into degrees: 4 units along x is 4 / 50.27 of a turn, about 28.6 degrees.
  yangle -= x_speed / roll_circumference * 360;
  xangle += y_speed / roll_circumference * 360;
  x += x_speed;
  y += y_speed;
  rt::World& w = rt::world();
  // Follows the move and precedes the overlap tests, so that the world knows the new place.
  w.touch(this);
  if (!moving()) return;
  const rt::OrientedBox s = shape();
  bool hit = w.any_overlap_shape(s, &rt::type_of<obj_par_wall>(), this);
  if (!hit && spike_balls_meet())
    hit = w.any_overlap_shape(s, &rt::type_of<obj_spike_ball>(), this);
  if (hit) {
    // Both parts flip whichever side was hit, so the ball goes back along its own line. It is not
    // pushed out: a ball that went from 100 to 104 into a wall returns to 100 on the next step.
    x_speed = -x_speed;
    y_speed = -y_speed;
  }
}

void obj_spike_ball::draw() {
  rr::transform_set(rr::mat_translation(x, y, spike_ball_z) * rr::mat_rotation_x(xangle) *
                    rr::mat_rotation_y(yangle) * rr::mat_rotation_z(zangle));
  const bool receiving = scr_receive_shadows() == 1;
  if (global.mod_spike_ball >= 0)
    d3d_model_draw_2(global.mod_spike_ball, prim_triangle_list, global.txt_metal);
  // Drawing with shadows leaves other state behind, so blending, shader and mode are set back to
  // plain lit drawing here.
  if (receiving) {
    rr::set_blending(false);
    shader_set_2(shd_normal);
    scr_set_shader_values(shader_mode_lit);
  }
  rr::transform_identity();
}

// ---- cars ----

void obj_car::create() {
  z = 0;
  bounce = 1;
  my_sound = -1;
  if (global.audio_volume > 0)
    my_sound = audio_play_sound_at(snd_car, x + 104, y + 104, 0, 0, 400, 1, true, 1);
  rt::path_start(*this, rt::path_find("pth_car_sqaure"), car_path_speed, rt::PathEnd::continue_,
                 false);
}

void obj_car::room_start() {
  // Only a car left at angle 0 is turned round; one placed at another angle keeps it until its
  // first unpaused step.
  if (image_angle == 0) {
    image_angle = 180;
    direction = 180;
  }
  const rt::TypeInfo* tracks = rt::type_by_name("obj_car_tracks");
  if (!tracks) return;
  const CarTrackPlace p = car_track_place(x, y, path_scale);
  rt::Entity* t = rt::instance_create(p.x, p.y, *tracks);
  if (!t || !t->alive()) return;
  // The scale has to be set before room_start is called below, because the decal is built with it.
  t->image_xscale = p.scale;
  t->image_yscale = p.scale;
  rt::world().touch(t);
  // Built now with its scale; a second build later frees the first.
  t->room_start();
}

void obj_car::step() {
  if (global.pause == 1) {
    path_speed = 0;
    return;
  }
  path_speed = car_path_speed;
  // Turns the collision mask along with the drawn car, since both follow image_angle.
  image_angle = direction;
  if (z > 4)
    bounce = -1;
  else if (z < 0)
    bounce = 1;
  // The limits are tested before the move, so z overshoots them by one step: 0, 2, 4, 6, 4, 2, 0,
  // -2, 0 and so on, eight steps a cycle.
  z += 2 * bounce;
}

void obj_car::draw() {
  rr::transform_set(rr::mat_translation(x, y, z) * rr::mat_rotation_z(image_angle));
  if (global.mod_old_car >= 0)
    d3d_model_draw_2(global.mod_old_car, prim_triangle_list, global.txt_car_purple);
  rr::transform_identity();
}

// ---- sharks ----

void obj_shark::create() {
  rt::path_start(*this, rt::path_find("pth_shark"), shark_path_speed, rt::PathEnd::continue_,
                 false);
}

void obj_shark::step() {
  if (global.pause == 1) {
    path_speed = 0;
    return;
  }
  path_speed = shark_path_speed;
  image_angle = direction;
}

void obj_shark::draw() {
  // The turn is applied before the scale, so the scale works along the room's axes and not the
  // shark's. The two orders agree only when both scales are equal. The height follows
  // image_xscale.
  rr::transform_set(rr::mat_translation(x, y, shark_z) *
                    rr::mat_scaling(image_xscale, image_yscale, image_xscale) *
                    rr::mat_rotation_z(direction));
  if (global.mod_shark >= 0)
    d3d_model_draw_2(global.mod_shark, prim_triangle_list, global.txt_shark);
  rr::transform_identity();
}
