/*
 * Runs the trailer by feeding the controller's mouse fields with points of a path, so that the dog
 * is led along it. scr_trailer_init copies the slot table into the controller and must come first;
 * each room start then puts the dog on point 0, sets the timers and opens on black.
 * scr_trailer_step moves the target on as the dog nears it, changes room after the last point and
 * works the fade. In the closing slot there is no path, so a timer starts the last fade and the
 * step leaves through scr_exit_trailer once the screen is black.
 */
#include "core/trailer.hpp"

#include <algorithm>
#include <cmath>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "engine/model.hpp"
#include "engine/render_state.hpp"
#include "presentation/plates.hpp"
#include "runtime/paths.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"

namespace {

// clang-format off
const TrailerSlotRecord slots[trailer_slots] = {
    {48, "pth_trailer_start",  snd_trailer_start,  5,  {1, 0, 1, 0}, 18},
    {27, "pth_trailer_snow",   snd_trailer_snow,   8,  {1, 1, 0, 0}, 15},
    {42, "pth_trailer_beach",  snd_trailer_beach,  6,  {0, 1, 1, 0}, 16},
    {59, "pth_trailer_farm",   snd_trailer_farm,   32, {1, 1, 1, 1}, 50},
    {23, "pth_trailer_desert", snd_trailer_desert, 10, {0, 0, 0, 0}, 20},
    {33, "pth_trailer_city",   snd_trailer_city,   8,  {0, 1, 0, 1}, 25},
    {16, "pth_trailer_hedges", snd_trailer_hedges, 9,  {1, 1, 0, 0}, 19},
    {47, "pth_trailer_forest", snd_trailer_forest, 6,  {0, 0, 1, 0}, 9},
    {10, nullptr,              snd_title,          0,  {1, 1, 1, 1}, 0},
};
// clang-format on

// The dog counts as at a point within this much on both axes; the fade
// starts this much before the last one.
constexpr double kReached = 6;
constexpr double kFadeStart = 48;
// The closing room's camera rise and how long it shows before the fade.
constexpr double kEndingZoom = 256;
constexpr int kEndingSteps = 360;

// Holds the counter in 0..8, so it can index the tables even if it has run past the end: 9 gives
// 8.
int slot_of(const obj_controller& c) {
  return std::clamp(static_cast<int>(c.trailer_room), 0, trailer_slots - 1);
}

// Compares the raw counter, not the clamped slot: with 9 slots it is true at 8. Needs
// trailer_total_rooms from scr_trailer_init.
bool last_slot(const obj_controller& c) {
  return c.trailer_room + 1 == c.trailer_total_rooms;
}

int path_of(const obj_controller& c) {
  return static_cast<int>(c.trailer_path);
}

// Writes the point to both pairs of mouse fields so that they agree. An n outside the path would
// aim at (0, 0), so callers check the point count first.
void target_point(obj_controller& c, int n) {
  const int p = path_of(c);
  c.move_mouse_x = c.mouse_x_in_room = trailer_path_x(p, n);
  c.move_mouse_y = c.mouse_y_in_room = trailer_path_y(p, n);
}

}  // namespace

const TrailerSlotRecord& trailer_slot(int slot) {
  return slots[std::clamp(slot, 0, trailer_slots - 1)];
}

// The closing slot's null name gives -1, which trailer_path_points turns into 0 points, so path
// code does nothing there.
int trailer_slot_path(int slot) {
  const char* name = trailer_slot(slot).path;
  return name ? rt::path_find(name) : -1;
}

int trailer_path_points(int path) {
  return path < 0 ? 0 : rt::path_get_number(path);
}
double trailer_path_x(int path, int n) {
  return n >= 0 && n < trailer_path_points(path) ? rt::path_get_point_x(path, n) : 0;
}
double trailer_path_y(int path, int n) {
  return n >= 0 && n < trailer_path_points(path) ? rt::path_get_point_y(path, n) : 0;
}

void scr_trailer_init(obj_controller& c) {
  c.trailer_total_rooms = trailer_slots;
  c.trailer_room = 0;
  c.trailer_path_point = 0;
  c.trailer_fade_out = 0;
  c.trailer_fade_alpha = 0;
  for (int i = 0; i < trailer_slots; ++i) {
    const TrailerSlotRecord& s = slots[i];
    c.trailer_rooms[i] = s.room;
    c.trailer_paths[i] = trailer_slot_path(i);
    c.trailer_voices[i] = s.voice;
    c.trailer_voices_names[i] = sound_name(s.voice);
    c.trailer_coins[i] = s.coins;
    c.trailer_food[i] = s.food;
    c.trailer_time[i] = s.time;
  }
  c.trailer_path = c.trailer_paths[0];
}

void scr_trailer_room_start(obj_controller& c) {
  const int slot = slot_of(c);
  obj_player* dog = player();
  // Paths load with the game's data; a table filled before that catches up.
  c.trailer_paths[slot] = trailer_slot_path(slot);
  c.trailer_path = c.trailer_paths[slot];
  if (!last_slot(c)) {
    const int p = path_of(c);
    if (dog && trailer_path_points(p) > 0) {
      // Moved and stopped before the first target is set, since the direction below is worked out
      // from the dog's new position.
      dog->set_phy_position(trailer_path_x(p, 0), trailer_path_y(p, 0));
      dog->set_phy_velocity(0, 0);
    }
    // The dog already stands on point 0, so point 1 is the first to reach.
    c.trailer_path_point = 1;
    if (trailer_path_points(p) > 1) {
      target_point(c, 1);
      if (dog)
        global.player_direction =
            rt::point_direction(dog->phy_x(), dog->phy_y(), c.mouse_x_in_room, c.mouse_y_in_room);
    }
  } else {
    // No path leads out of this room: timer 9 runs scr_trailer_last_fade, and the step does the
    // rest.
    global.zoom_out = kEndingZoom;
    c.alarm[alarm_trailer_end] = kEndingSteps;
  }
  c.alarm[alarm_trailer_voice] = 3;
  global.coins_level = c.trailer_coins[slot];
  if (dog) dog->food = c.trailer_food[slot];
  global.seconds = c.trailer_time[slot];
  c.trailer_fade_out = 0;
  // Black with fade_out 0 means the step clears the screen, 0.1 at a time, in ten steps.
  c.trailer_fade_alpha = 1;
}

void scr_trailer_step(obj_controller& c) {
  const obj_player* dog = player();
  const int p = path_of(c);
  const int n = trailer_path_points(p);
  const int at = static_cast<int>(c.trailer_path_point);
  if (!last_slot(c) && dog && at < n) {
    const double px = dog->phy_x(), py = dog->phy_y();
    if (std::fabs(px - trailer_path_x(p, at)) < kReached &&
        std::fabs(py - trailer_path_y(p, at)) < kReached) {
      // With 5 points, at 3 passes (5 > 4) and aims at point 4; at 4 fails (5 > 5) and the room
      // changes.
      if (n > at + 1) {
        c.trailer_path_point += 1;
        target_point(c, at + 1);
      } else {
        // Raised before slot_of is called, so next is the slot being entered. p and n keep the old
        // path for the rest of this step.
        c.trailer_room += 1;
        const int next = slot_of(c);
        c.trailer_path = c.trailer_paths[next] = trailer_slot_path(next);
        room_goto_2(static_cast<int>(c.trailer_rooms[next]));
      }
    }
  }
  // Read again because the target may have moved on above. The fade starts only when the target is
  // the path's final point.
  const int last = static_cast<int>(c.trailer_path_point);
  if (dog && n == last + 1 && std::fabs(dog->phy_x() - trailer_path_x(p, last)) < kFadeStart &&
      std::fabs(dog->phy_y() - trailer_path_y(p, last)) < kFadeStart)
    c.trailer_fade_out = 1;
  // Tested before alpha is raised, so the step that reaches full black does not leave yet; the
  // next one does. Alpha is also 1 when the room opens, but fade_out is 0 then.
  if (c.trailer_fade_out == 1 && c.trailer_fade_alpha >= 1 && rt::room() == rm_trailer_ending) {
    scr_exit_trailer();
    return;
  }
  // Darkening takes five steps from clear, clearing takes ten from black.
  if (c.trailer_fade_out == 1 && c.trailer_fade_alpha < 1)
    c.trailer_fade_alpha += 0.2;
  else if (c.trailer_fade_out == 0 && c.trailer_fade_alpha > 0)
    c.trailer_fade_alpha -= 0.1;
  // Tenths added up drift; a step that lands within a hair of a bound is on it.
  c.trailer_fade_alpha = std::round(c.trailer_fade_alpha * 1e9) / 1e9;
  // Needed when a fade turns round midway: 0.9 + 0.2 would give 1.1.
  c.trailer_fade_alpha = std::clamp(c.trailer_fade_alpha, 0.0, 1.0);
}

void scr_trailer_voice(obj_controller& c) {
  if (global.audio_volume > 0)
    audio_play_sound_2(static_cast<int>(c.trailer_voices[slot_of(c)]), 1, false);
}

void scr_trailer_last_fade(obj_controller& c) {
  c.trailer_fade_out = 1;
}

// Draws nothing at an alpha of 0.05 or less. The rectangle reaches 2 units past each edge, and
// white, full alpha and scr_allow_alpha(0) are set afterwards so that later drawing does not
// inherit the black.
void scr_trailer_draw_fade(const obj_controller& c) {
  if (global.trailer != 1 || c.trailer_fade_alpha <= 0.05) return;
  namespace r = rt::render;
  scr_allow_alpha(1);
  r::set_draw_alpha(c.trailer_fade_alpha);
  r::set_draw_colour(0);
  draw_filled_rect(-2, -2, global.width + 2, global.height + 2);
  r::set_draw_colour(0xFFFFFF);
  r::set_draw_alpha(1);
  scr_allow_alpha(0);
}

// Works without a controller too: only the slot reset is skipped, while the sounds and the room
// change still happen.
void scr_exit_trailer() {
  keep_screen_on(false);
  global.trailer = 0;
  if (obj_controller* c = controller()) {
    c->trailer_path_point = 0;
    c->trailer_room = 0;
    c->trailer_path = c->trailer_paths[0] = trailer_slot_path(0);
  }
  global.touch_joystick_fade = 0;
  global.zoom_out = 0;
  for (int snd : {snd_trailer_forest, snd_trailer_snow, snd_trailer_beach, snd_trailer_city,
                  snd_trailer_farm, snd_trailer_desert, snd_trailer_hedges, snd_trailer_start})
    audio_stop_sound_2(snd);
  room_goto_2(rm_settings);
}
