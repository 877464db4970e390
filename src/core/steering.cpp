/*
 * Turns one input source per step into a push on the dog and a direction for its heading. The
 * controller's step first updates the pointer and timer state, then sources picks the pointer or
 * touch stick, the keys, or a gamepad, in that order. Whichever wins sets movement and, unless
 * skip_keys holds it back, control_direction and an impulse. Only at the end does the heading turn
 * towards control_direction. A pointer target outlives the press, so the dog walks on until it
 * arrives, gets stuck or another rule drops the target.
 */
#include "core/steering.hpp"

#include <algorithm>
#include <cmath>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "presentation/plates.hpp"
#include "runtime/device.hpp"
#include "runtime/input/input.hpp"
#include "runtime/platform.hpp"
#include "runtime/room.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kImpulse = 0.85;
constexpr double kStickDeadZone = 0.3;
// Numbers that should compare equal may differ by a rounding error (a
// stick's value comes from a 16-bit reading).
constexpr double kEps = 5e-5;

double deg(double rad) {
  return rad * 180 / kPi;
}
double rad(double d) {
  return d * kPi / 180;
}
// Degrees counter-clockwise with y down, 0 to 360.
double point_direction(double x1, double y1, double x2, double y2) {
  double d = deg(std::atan2(-(y2 - y1), x2 - x1));
  return d < 0 ? d + 360 : d;
}
double snap(double d) {
  // Rounds to one of 32 directions. 355 degrees rounds up to 360 and is returned as 0, which keeps
  // the range below 360.
  double r = std::round(d / 11.25) * 11.25;
  return r >= 360 ? r - 360 : r;
}

bool trailer() {
  return global.trailer == 1;
}
bool touch_stick_in_use() {
  return global.use_touch_joystick == 1 && global.touch_joystick_setting == 1;
}
void release_stick() {
  global.control_start = 0;
  global.current_mouse = -1;
}
void drop_target(obj_controller& c) {
  // One coordinate at target_none is enough for sources to see no target.
  c.move_mouse_x = target_none;
  c.move_mouse_y = target_none;
  c.mouse_x_in_room = target_none;
}

void push(obj_player& dog, double theta, double f) {
  // Angles run counter-clockwise while y grows downwards, hence the minus on the sine.
  dog.apply_impulse(kImpulse * f * std::cos(rad(theta)), -kImpulse * f * std::sin(rad(theta)));
}

// Steers toward theta unless input held from before is being skipped.
void steer(obj_controller& c, obj_player& dog, double theta, double f) {
  // Set even when the push is skipped: scr_controller_steering clears skip_keys only after a step
  // without movement, so held input stays ignored until it is let go.
  c.movement = 1;
  if (c.skip_keys == 1) return;
  c.control_direction = theta;
  push(dog, theta, f);
}

// The on-screen pause button; true when it was pressed in this step.
bool pause_button(obj_controller& c) {
  if (trailer() || rt::room() == rm_profile_select) return false;
  if (!pointer0_pressed()) return false;
  double px = device_mouse_x_to_gui_2(0), py = device_mouse_y_to_gui_2(0);
  double left = global.pause_button_left * global.s + global.overscan_h;
  double right = global.pause_button_right * global.s + global.overscan_h;
  if (!(px > left && px < right && py < 77 * global.s + global.overscan_v)) return false;
  release_stick();
  // While a fact is shown, the press only closes it and does not reach the pause menu.
  if (global.display_fact != 0) {
    global.display_fact = 0;
    scr_play_button_sound();
    return true;
  }
  // Chosen only when the game is running; a press during a pause keeps the type of the card
  // already up.
  if (global.pause == 0) c.pause_type = pause_menu;
  scr_go_back(0);
  scr_play_button_sound();
  return true;
}

void take_pointer_target(obj_controller& c, const obj_player& dog) {
  c.move_mouse_x = device_mouse_x_to_gui_2(0);
  c.move_mouse_y = device_mouse_y_to_gui_2(0);
  // The ground under the camera; its extra zoom height is left out.
  double w = 512 * std::tan(rad(c.fov_h - 5 * global.ratio));
  double h = 512 * std::tan(rad(c.fov_v - 5 / global.ratio));
  // The screen position is mapped linearly onto the ground in view, with the dog at the centre: a
  // pointer at half of global.width gives dog.x.
  c.mouse_x_in_room = dog.x - w / 2 + w * c.move_mouse_x / global.width;
  c.mouse_y_in_room = dog.y - h / 2 + h * c.move_mouse_y / global.height;
  c.move_mouse_timer = 20;
}

void pointer_source(obj_controller& c, obj_player& dog) {
  global.gp = gp_pointer;
  if (!trailer()) global.show_pause_button = 1;
  // Comes before any steering, so a press on the button never moves the dog in the same step. It
  // also comes before the pause test, because the button must work while paused.
  if (pause_button(c)) return;
  if (global.pause == 1) return;
  if (trailer() || !touch_stick_in_use()) {
    double px = dog.phy_x(), py = dog.phy_y();
    steer(c, dog, point_direction(px, py, c.mouse_x_in_room, c.mouse_y_in_room), 1);
    if (!trailer()) {
      double vx = dog.phy_vx(), vy = dog.phy_vy();
      // The tolerance grows with speed so that a fast dog does not overshoot and circle: at a
      // speed of 5 on an axis it is 16, and it is never under 10.
      bool arrived = std::fabs(c.mouse_x_in_room - px) < std::max(3.2 * std::fabs(vx), 10.0) &&
                     std::fabs(c.mouse_y_in_room - py) < std::max(3.2 * std::fabs(vy), 10.0);
      if (arrived || c.move_mouse_timer <= 0) {
        drop_target(c);
      } else {
        // Counts the steps without real progress. Moving more than 0.5 in a step refills it to 20,
        // so a dog stuck at a wall gives up its target after about 20 steps.
        c.move_mouse_timer -= 1;
        if (std::hypot(px - dog.prev_x, py - dog.prev_y) > 0.5) c.move_mouse_timer = 20;
      }
    }
  }
  if (!trailer() && touch_stick_in_use()) {
    drop_target(c);
    c.mouse_y_in_room = target_none;
    // The finger on the stick must be lifted before a press can count as a ground target again.
    c.mouse_released = 0;
    scr_touch_stick_sp(c);
  }
  if (!trailer()) global.show_pause_button = 1;
}

bool gamepad_source(obj_controller& c, obj_player& dog) {
  bool mac = rt::platform_is(rt::PlatformKind::macos);
  for (int s = 0; s < global.gamepad_devices; ++s) {
    double x = gamepad_axis_value_2(s, global.gp_axislh_2[s]);
    double y = gamepad_axis_value_2(s, global.gp_axislv_2[s]);
    if (mac) {
      double rx = gamepad_axis_value_2(s, global.gp_axisrh_2[s]);
      double ry = gamepad_axis_value_2(s, global.gp_axisrv_2[s]);
      // On macOS the right stick can steer too. Each axis is taken from it separately, when it is
      // past the dead zone and pushed farther than the left one.
      if (std::fabs(rx) > std::fabs(x) && std::fabs(rx) > kStickDeadZone + kEps) x = rx;
      if (std::fabs(ry) > std::fabs(y) && std::fabs(ry) > kStickDeadZone + kEps) y = ry;
    }
    // One axis beyond the dead zone is enough, and the direction then uses both values, small ones
    // included.
    if (std::fabs(x) > kStickDeadZone + kEps || std::fabs(y) > kStickDeadZone + kEps) {
      global.gp = s;
      steer(c, dog, snap(point_direction(0, 0, x, y)), 1);
      scr_disable_show_pause_button();
      return true;
    }
    double h = double(gamepad_button_check_2(s, global.gp_padr_2[s])) -
               double(gamepad_button_check_2(s, global.gp_padl_2[s]));
    double v = double(gamepad_button_check_2(s, global.gp_padd_2[s])) -
               double(gamepad_button_check_2(s, global.gp_padu_2[s]));
    c.hkeys = h;
    c.vkeys = v;
    if (h != 0 || v != 0) {
      global.gp = s;
      // The pad yields only multiples of 45 degrees, so no snapping is needed.
      steer(c, dog, point_direction(0, 0, h, v), 1);
      scr_disable_show_pause_button();
      return true;
    }
  }
  return false;
}

void sources(obj_controller& c, obj_player& dog) {
  // Opposite keys held together cancel out to 0.
  c.hkeys = double(keys_held(keys_right)) - double(keys_held(keys_left));
  c.vkeys = double(keys_held(keys_down)) - double(keys_held(keys_up));
  if (!trailer() && !touch_stick_in_use() && c.mouse_released == 1 && pointer0_held())
    take_pointer_target(c, dog);
  // Tested after the pointer was read, so a fresh press counts at once, and an earlier target
  // keeps its precedence over keys and gamepad.
  bool target = c.move_mouse_x != target_none && c.move_mouse_y != target_none;
  if (target || (!trailer() && touch_stick_in_use() && rt::input::pointer_held(0))) {
    pointer_source(c, dog);
    return;
  }
  bool paused = global.pause == 1;
  if ((c.hkeys != 0 || c.vkeys != 0) && !trailer() && !paused) {
    global.gp = gp_keyboard;
    release_stick();
    c.movement = 1;
    if (c.skip_keys != 1) {
      c.control_direction = point_direction(0, 0, c.hkeys, c.vkeys);
      push(dog, c.control_direction, 1);
    }
    scr_disable_show_pause_button();
    return;
  }
  if (gamepad_is_supported_2() && !trailer() && !paused) {
    release_stick();
    if (gamepad_source(c, dog)) return;
    return;
  }
  release_stick();
}

}  // namespace

double touch_stick_size_factor(double inches) {
  // Falls in a straight line between the two ends: 7.5 inches gives 1 - 0.5 * 0.35 = 0.825.
  return std::clamp(1 - (inches / 5 - 1) * 0.35, 0.65, 1.0);
}

double steering_turn(double heading, double control) {
  // The difference is brought into -180 to 180 so that the turn takes the shorter way. From 350
  // towards 10 it is -20, so the heading goes up by 10 to 360, returned as 0; the next difference
  // is 10, and the heading lands on 10 exactly. Large differences turn faster: 180 gives 22.5 in
  // one step.
  double d = std::fmod(heading - control, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  double h;
  if (std::fabs(d) > 10 + kEps)
    h = heading - std::max(std::fabs(d) / 8, 10.0) * (d > 0 ? 1 : -1);
  else
    h = control;
  h = std::fmod(h, 360.0);
  return h < 0 ? h + 360 : h;
}

void scr_touch_stick_sp(obj_controller& c) {
  using rt::input::pointer_held;
  int holder = static_cast<int>(global.current_mouse);
  bool holder_down = holder != -1 && pointer_held(holder);
  // While the finger that holds the stick stays down, other fingers are ignored. Once it lifts,
  // any held pointer takes over, and the stick's centre moves to where that finger is. With
  // several held, the highest index wins.
  if (!holder_down) {
    for (int i = 0; i < rt::input::kPointers; ++i) {
      if (!pointer_held(i)) continue;
      double px = device_mouse_x_to_gui_2(i), py = device_mouse_y_to_gui_2(i);
      if (px <= 1 && py <= 1) continue;  // the corner a lifted finger reports
      global.mx = px;
      global.my = py;
      global.control_start = 1;
      global.current_mouse = i;
    }
  }
  holder = static_cast<int>(global.current_mouse);
  if (holder != -1) {
    double px = device_mouse_x_to_gui_2(holder), py = device_mouse_y_to_gui_2(holder);
    global.md = point_direction(global.mx, global.my, px, py);
    global.ms = std::hypot(px - global.mx, py - global.my);
  }
  double dpi = rt::device::display_dpi();
  // An unknown density leaves the stick at full size.
  double k = dpi > 0 ? touch_stick_size_factor(rt::device::display_width() / dpi) : 1;
  double s = global.s;
  global.ms = std::min(global.ms, 96 * s * k);
  // With s and k at 1, up to 20 does nothing, 30 pushes at half strength and 60 or more at full.
  if (global.ms > 20 * s * k + kEps) {
    double f = std::min(global.ms / (60 * s * k), 1.0);
    c.movement = 1;
    if (c.skip_keys != 1) {
      c.control_direction = snap(global.md);
      if (obj_player* dog = player()) push(*dog, c.control_direction, f);
    }
  }
}

void scr_controller_steering(obj_controller& c) {
  obj_player* dog = player();
  c.movement = 0;
  if (!trailer()) {
    if (global.pause != 1) {
      // A pointer must be seen up after a pause before it can set a target, so the press that
      // closes a menu does not send the dog off.
      if (!pointer0_held()) c.mouse_released = 1;
    } else {
      c.mouse_released = 0;
      c.move_mouse_x = target_none;
      c.move_mouse_y = target_none;
      c.mouse_x_in_room = target_none;
    }
    if (global.show_intro == 0 && dog && dog->dont_move_timer > 0) dog->dont_move_timer -= 1;
  }
  if (!dog) return;
  // Other pauses still reach sources, since the pause button is handled there; only the game-over
  // card shuts it out.
  bool game_over_up = global.pause == 1 && c.pause_type == pause_game_over;
  if (!game_over_up && global.show_intro == 0 && dog->dont_move_timer <= 0 && dog->z == 0)
    sources(c, *dog);
  if (c.movement == 0 && c.skip_keys == 1 && dog->dont_move_timer <= 0) c.skip_keys = 0;
  // Runs for skipped input as well; control_direction then still holds its last value, and the
  // heading goes on turning towards that.
  if (c.movement == 1)
    global.player_direction = steering_turn(global.player_direction, c.control_direction);
}
