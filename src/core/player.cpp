/*
 * Carries the dog through each step and keeps its entity position in line with its physics body.
 * The body leads: begin_step and end_step copy its position to x and y, and set_phy_position moves
 * both. Between them, step runs the ground, water, wind and pickup effects, which read and change
 * the body through the phy_ functions. A pause stops all of this except the copying. What one step
 * leaves behind, such as speed_prev and the alarms, steers the next.
 */
#include "core/player.hpp"

#include <cmath>

#include "core/controller.hpp"
#include "core/culling.hpp"
#include "core/player_hit_box.hpp"
#include "core/pickups.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "frontend/player_actions.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

namespace {
// The type below keeps this address and create() uses the same description, so it has to live as
// long as the program and be defined ahead of the type.
const rt::phys::BodyDesc kDogBody = rt::phys::dog_body();
}  // namespace

RT_TYPE(obj_player, rt::Entity,
        {.mask = rt::Mask::sized(24, 24, 12, 12),
         .fields = {rt::field("z", &obj_player::z),
                    rt::field("falling_in_hole", &obj_player::falling_in_hole),
                    rt::field("leg_rotate", &obj_player::leg_rotate),
                    rt::field("leg_direction", &obj_player::leg_direction),
                    rt::field("speed_prev", &obj_player::speed_prev),
                    rt::field("prev_x", &obj_player::prev_x),
                    rt::field("prev_y", &obj_player::prev_y),
                    rt::field("dont_move_timer", &obj_player::dont_move_timer)},
         .body = &kDogBody,
         .shown = {rt::shown_field("food", &obj_player::food),
                   rt::shown_field("water_ripple", &obj_player::water_ripple),
                   rt::shown_field("bush_sound_can_play", &obj_player::bush_sound_can_play),
                   rt::shown_field("radioL", &obj_player::radioL),
                   rt::shown_field("radioP", &obj_player::radioP)}});

namespace {
using rt::phys::has_body;
}  // namespace

obj_player* player() {
  return rt::instance_find<obj_player>(0);
}

// On false, x and y are left as the caller had them.
bool dog_position(double& x, double& y) {
  obj_player* p = player();
  if (!p) return false;
  x = p->phy_x();
  y = p->phy_y();
  return true;
}

// Built on the first call, so it can be set even while other globals are still being initialised.
std::function<bool()>& dog_receive_shadows_hook() {
  static std::function<bool()> h;
  return h;
}

double obj_player::phy_x() const {
  return has_body(*this) ? rt::phys::world().x(body) : x;
}
double obj_player::phy_y() const {
  return has_body(*this) ? rt::phys::world().y(body) : y;
}
double obj_player::phy_vx() const {
  return has_body(*this) ? rt::phys::world().vx(body) : 0;
}
double obj_player::phy_vy() const {
  return has_body(*this) ? rt::phys::world().vy(body) : 0;
}
double obj_player::phy_speed() const {
  return has_body(*this) ? rt::phys::world().speed(body) : 0;
}
// The entity moves at once rather than at the next sync, because later code in the same step may
// search from x and y, as the vase test does.
void obj_player::set_phy_position(double px, double py) {
  if (has_body(*this)) rt::phys::world().set_position(body, px, py);
  x = px;
  y = py;
  rt::world().touch(this);
}
// Without a body this does nothing, and the velocity goes on reading 0.
void obj_player::set_phy_velocity(double vx, double vy) {
  if (has_body(*this)) rt::phys::world().set_velocity(body, vx, vy);
}
void obj_player::set_phy_damping(double c) {
  if (has_body(*this)) rt::phys::world().set_linear_damping(body, c);
}
void obj_player::apply_impulse(double ix, double iy) {
  if (has_body(*this)) rt::phys::world().apply_impulse(body, phy_x(), phy_y(), ix, iy);
}
void obj_player::sync_from_body() {
  if (!has_body(*this)) return;
  double bx = rt::phys::world().x(body), by = rt::phys::world().y(body);
  // A dog at rest compares equal and does not trouble the world with a touch.
  if (bx != x || by != y) {
    x = bx;
    y = by;
    rt::world().touch(this);
  }
}

void obj_player::create() {
  // The runtime gives placed instances their type's body; made any other way
  // the dog makes its own.
  if (body < 0) body = rt::phys::world().create(kDogBody, x, y);
  // A language change restarts the room with the dog's place kept; a pending
  // restart detour leaves the stored place for the room that follows.
  if (global.new_room == new_room_none && global.old_player_x != -1 && global.old_player_y != -1) {
    set_phy_position(global.old_player_x, global.old_player_y);
    // Back to -1, so the kept place serves one creation only.
    global.old_player_x = -1;
    global.old_player_y = -1;
  }
  // The wait of six steps holds only with a shadow map; otherwise begin_step cuts it to 1.
  alarm[alarm_culling] = 6;
  food = {0, 0, 0, 0};
  water_ripple = 0;
  speed_prev = 0;
  z = 0;
  if (const rt::TypeInfo* shadows = dog_type_named("obj_shadows"))
    rt::instance_create(0, 0, *shadows);
  falling_in_hole = 0;
  bush_sound_can_play = 1;
  leg_direction = 1;
  leg_rotate = 0;
  // Made after any kept place is restored, so the hit box starts where the dog really is. The same
  // goes for prev_x and prev_y below.
  rt::instance_create<obj_player_hit_box>(x, y);
  dont_move_timer = 0;
  prev_x = x;
  prev_y = y;
}

void obj_player::begin_step() {
  sync_from_body();
  if (global.pause == 1) return;
  if (falling_in_hole == 1) {
    z -= 1;
    // One bark on the tenth step of the fall.
    if (z > -10.5 && z < -9.5 && global.audio_volume > 0)
      audio_play_sound_2(snd_bark_1 + rt::irandom_below(4), 1, false);
    // Falling one unit per step from 0, the dog gets here at -40, on the fortieth step.
    if (z < -39) scr_gameover(0);
  } else if (z < 0) {
    z = 0;
  }
  // Without the shadow map the culling pass runs in this step's timers.
  if (!shadow_map_exists()) alarm[alarm_culling] = 1;
  // The ghost dog may leave the room by up to 500 units on each side: in a room 1000 wide, 1600
  // becomes 1500. The position is set only when a limit was passed.
  if (global.cheat_ghost == 1) {
    double bx = phy_x(), by = phy_y();
    double w = rt::room_width(), h = rt::room_height();
    if (bx > w + 500)
      bx = w + 500;
    else if (bx < -500)
      bx = -500;
    if (by > h + 500)
      by = h + 500;
    else if (by < -500)
      by = -500;
    if (bx != phy_x() || by != phy_y()) set_phy_position(bx, by);
  }
}

void obj_player::step() {
  if (global.pause == 1) return;
  // Vases come first because they need the velocity before the ground effects cut it. Wind comes
  // after those effects, or its minimum carrying speed would be scaled down in the same step.
  // Floor buttons run only when the pickups allow it.
  scr_player_breakables(*this);
  scr_player_ground_effects(*this);
  scr_player_wake(*this);
  scr_player_whirlpools(*this);
  scr_player_wind(*this);
  if (scr_player_pickups(*this)) scr_player_buttons(*this);
}

void obj_player::end_step() {
  sync_from_body();
  if (global.pause == 1) return;
  double v = phy_speed();
  if (v > 0) {
    // Swing rate and limit both grow with speed, so a steady run keeps the same rhythm at any
    // pace. At speed 4 the limit is 14: the legs go 4, 8, 12, then 16 is held to 14 and the sense
    // turns. From there each full sweep takes eight steps.
    if (leg_direction == 1) {
      leg_rotate += v;
      if (leg_rotate > 3.5 * v) {
        leg_rotate = 3.5 * v;
        leg_direction = -1;
      }
    } else {
      leg_rotate -= v;
      if (leg_rotate < -3.5 * v) {
        leg_rotate = -3.5 * v;
        leg_direction = 1;
      }
    }
  } else {
    // The ground effects set tiny velocities to exactly 0, which brings a stopping dog here; its
    // legs straighten at once and the next run starts in the same sense.
    leg_rotate = 0;
    leg_direction = 1;
  }
  // Read by the vase test of the next step, so a dog stopped by the collision itself still counts
  // as fast.
  speed_prev = v;
  // The emitters stand on the ground; the listener is 32 units above it.
  audio_listener_position(x, y, 32);
  if (global.odd_step == 1) {
    prev_x = x;
    prev_y = y;
  }
}

void obj_player::alarm_2() {
  // Ends the gap begun by a rustle, which is 90 divided by the speed, at most 20 steps: 18 at
  // speed 5, 20 at speed 3.
  bush_sound_can_play = 1;
}

void obj_player::alarm_0() {
  // Without a shadow map, begin_step sets this timer again in every unpaused step, so the pass
  // keeps repeating.
  scr_player_culling(*this);
}
