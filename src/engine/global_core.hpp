#pragma once
// The game-wide state of the controller: start-up values, the screen, the
// pause and its cards, pointer mode and the touch joystick, the per-room
// counters. `Global` carries it under the game's names.
#include <array>
#include <string>

// Values of `global.gp`, the input device used last (slots are 0 and up).
inline constexpr double gp_keyboard = -2;
inline constexpr double gp_pointer = -1;

inline constexpr double new_room_none = -9;

// Number of random facts; `facts_list` holds them at 1..12, "" at 0.
inline constexpr int fact_count = 12;

struct CoreGlobals {
  // Safe margins of the overlay, overlay pixels.
  double overscan_v = 0;
  double overscan_h = 0;
  double keyboard_connected = 0;
  // The pointer kind last used (android_extension.hpp names the values).
  double touch_or_mouse_was_used = 0;

  double new_room = new_room_none;
  double old_player_x = -1;
  double old_player_y = -1;
  // Render target of the static shadow map (-1 none).
  int shadows = -1;
  int shadows_texture = -1;
  double hadge = 0;
  double tutorial_done = 0;

  double touch_joystick_setting = 1;
  double touch_joystick_fade = 0;
  double has_touch = 0;
  double use_touch_joystick = 0;
  // The touch joystick: origin, finger, direction and deflection.
  double mx = 0, my = 0;
  double control_start = 0;
  double current_mouse = -1;
  double ms = 0, md = 0;

  std::string message_text;
  std::string message_title;
  std::string message_button;

  double gp = gp_pointer;
  double is_large_room = 0;
  double odd_step = 1;

  // The logical screen and the overlay scale.
  double width = 1024;
  double height = 768;
  double ratio = 1024.0 / 768.0;
  double s = 1;

  double coin_dir = 0;
  double zoom_out = 0;
  double display_resume = 1;
  double display_restart = 1;
  double display_exit = 1;
  double pause = 0;
  double display_fact = 0;
  double show_intro = 1;
  double sway_h = 0;
  double sway_v = 0;
  double user = 0;
  double show_pause_button = 0;
  double pause_button_right = 120;
  double pause_button_left = 0;
  double player_direction = 90;
  std::array<std::string, fact_count + 1> facts_list{};

  // Per-room serial counters of bushes, corn, round rocks and vases.
  double level_bush = 0;
  double level_corn = 0;
  double level_boulders = 0;
  double level_vase = 0;

  double coins_collected = 0;
  double coins_level = 0;
  double coins_level_total = 0;
  double seconds = 0;
  double last_world = 0;
};
