#pragma once
// The persistent controller: start-up, rooms, the screen and camera, the
// steering entry, the pause and its cards. One instance lives from room 0
// to the end of the game.
#include <array>
#include <string>

#include "runtime/types.hpp"
#include "world/parents.hpp"

// Rooms by index.
inline constexpr int rm_intro = 0;
inline constexpr int rm_profile_select = 1;
inline constexpr int rm_delete_profile = 2;
inline constexpr int rm_level_select = 3;
inline constexpr int rm_settings = 4;
inline constexpr int rm_about = 5;
inline constexpr int rm_stats = 6;
inline constexpr int rm_facts = 7;
inline constexpr int rm_challenges = 8;
inline constexpr int rm_demo_menu = 9;
inline constexpr int rm_trailer_ending = 10;
inline constexpr int rm_tutorial = 11;
// Level n is room n + level_room_offset.
inline constexpr int level_room_offset = 11;
inline constexpr double level_bonus_area = -999;

// Card types (`pause_type`).
inline constexpr double pause_menu = 0;
inline constexpr double pause_game_over = 1;
inline constexpr double pause_level_finished = 2;
inline constexpr double pause_level_start = 3;
inline constexpr double pause_message = 4;
inline constexpr double pause_language_prompt = 5;

// Highlighted card button (`selected_btn`).
inline constexpr double pause_btn_back = -1;
inline constexpr double pause_btn_none = 0;
inline constexpr double pause_btn_resume = 1;
inline constexpr double pause_btn_restart = 2;
inline constexpr double pause_btn_exit = 3;

// No pointer target.
inline constexpr double target_none = -999;

// Frame timers of the controller.
inline constexpr int alarm_pause_latch = 2;
inline constexpr int alarm_last_profile = 3;
inline constexpr int alarm_skip_keys = 4;
inline constexpr int alarm_level_start = 5;
inline constexpr int alarm_suspend = 6;

inline constexpr int joy_slots = 64;

struct obj_controller : obj_par_contr {
  // Steering (the dog's files fill scr_controller_steering with these).
  double movement = 0;
  double control_direction = 90;
  double hkeys = 0, vkeys = 0;
  double skip_keys = 0;
  double move_mouse_x = target_none, move_mouse_y = target_none;
  double mouse_x_in_room = target_none, mouse_y_in_room = target_none;
  double move_mouse_timer = 0;
  double mouse_released = 0;
  double fov_h = -1, fov_v = -1;

  // Cards.
  double pause_type = pause_menu;
  double selected_btn = pause_btn_none;
  double pause_fade = 0;
  double pause_control_timer = 2;
  double mouse_was_reset = 0;
  double can_control_pause = 0;
  double gp_can_control_pause = 0;
  // Per gamepad slot: [0] the left stick was back near centre, [1] the right.
  std::array<std::array<double, 2>, joy_slots> joy_was_reset{};
  double old_gp_devices = 0;
  std::string message_button_2;
  double is_controller_not_hud = 1;

  // Screen check.
  double width_old = -1, height_old = -1;
  double old_mouse_x = 0, old_mouse_y = 0;
  double screen_was_resized = 2;
  double old_show_cursor = -99;
  // The off-screen world image is in use (aspect clamped, or macOS).
  bool application_surface = false;

  // Devices and settings.
  double saved_fullscreen = 1;
  double android_has_touch = 0;
  double old_gamepad_count = 0;
  double sway_speed = 0.001;

  // The promo trailer's rooms in playing order: eight levels, then its
  // closing room; the rest of its table and its state (core/trailer.cpp).
  std::array<double, 9> trailer_rooms = {48, 27, 42, 59, 23, 33, 16, 47, 10};
  std::array<double, 9> trailer_paths{};
  std::array<double, 9> trailer_voices{};
  std::array<std::string, 9> trailer_voices_names;
  std::array<double, 9> trailer_coins{};
  std::array<std::array<double, 4>, 9> trailer_food{};
  std::array<double, 9> trailer_time{};
  double trailer_total_rooms = 9;
  double trailer_room = 0;
  double trailer_path = -1;
  double trailer_path_point = 0;
  double trailer_fade_out = 0;
  double trailer_fade_alpha = 0;

  // Set at room start.
  double level = 0;
  double is_menu = 0;
  double room_has_holes = 0;
  double hazard_count = 0;
  std::array<double, 4> level_food{};
  std::string txt_tr, txt_br, txt_bl;
  // One finish and one game over per run of a room: closing a card while the
  // dog still touches the couch or a hazard must not record or bark again.
  double run_finished = 0;
  double run_lost = 0;

  void create() override;
  void game_start() override;
  void room_start() override;
  void room_end() override;
  void begin_step() override;
  void alarm_2() override;
  void alarm_3() override;
  void alarm_4() override;
  void alarm_5() override;
  void alarm_6() override;
  void alarm_8() override;
  void alarm_9() override;
  void step() override;
  void end_step() override;
  void pre_draw() override;
  void draw() override;
  void post_draw() override;
  void overlay_begin() override;
  void overlay() override;
  void overlay_end() override;
};

// Moves the game on from room 0 to the profile select after one step.
struct obj_game_startup : rt::Entity {
  double width_old = -1, height_old = -1;
  void create() override;
  void alarm_1() override;
  void step() override;
};

// The controller, or nullptr before it exists.
obj_controller* controller();

// Room changes by index; both wake every culled entity first.
void room_goto_2(int room);
void room_restart_2();
double scr_is_menu();

// The screen check, run as `self` on its own old-size fields.
void scr_screen_size(obj_controller& self, double from_step);
void scr_screen_size(obj_game_startup& self, double from_step);

// The camera's horizontal and vertical fields of view, degrees.
double camera_fov_h(double ratio);
double camera_fov_v(double fov_h, double ratio);

// Every pause, card and back request (confirm 1: a card button was chosen).
void scr_go_back(double confirm);
// A lost run: the game-over card, after a bark when asked.
void scr_gameover(double bark);
