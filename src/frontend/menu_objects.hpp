#pragma once
// What the dog runs onto in the menu rooms: floor buttons, level and
// profile portals, and the invisible markers of the level-select worlds.
// They hold data and draw themselves; the dog's step acts on them
// (player_actions.hpp).
#include <array>
#include <string>

#include "engine/save_store.hpp"
#include "engine/stats.hpp"
#include "runtime/types.hpp"
#include "world/gate.hpp"

inline constexpr double button_marker_neutral = -1;
inline constexpr double button_marker_off = 0;
inline constexpr double button_marker_on = 1;

// A Cost button (section_id set) opens its section's gates once bought.
struct obj_button : obj_par_gate_opener, ProfileSlot {
  std::string label;
  std::string display_label;
  double enabled = button_marker_neutral;
  double locked = -1;
  double cost = 0;
  double volume = 0;
  double safe = 1;
  double arrow_animation = 0;
  double arrow_anima_dir = 1.5;
  double label_half_width = 0;
  double label_half_height = 0;
  double move_aside = 0;

  void room_start() override;
  void end_step() override;
  void draw() override;
  // Measures the plate from the caption shown now.
  void measure_label();
};

struct obj_level_port : rt::Entity {
  double number = 0;
  std::string world = "1";
  double total_coins = 0;
  double level = 0;
  std::string label;
  double complete = 0;
  std::array<double, 4> foodx{};
  double best_time = -1;
  double coins = 0;

  void draw() override;
};

struct obj_profile_port : rt::Entity, ProfileSlot, ProgressSummary {
  std::string str_save_label;
  std::string str_empty;

  void room_start() override;
  void draw() override;
};

// The area in which the dog counts as being in world `world`.
struct obj_last_world : rt::Entity {
  double world = 1;
};

// The Spanish caption of a button label ("" when it has none); labels
// without one show as they are.
std::string button_spanish_caption(const std::string& label);
// The caption a label shows in the current language.
std::string button_caption(const std::string& label);

// The bouncing hint arrow, one drawn frame on: between -1.5 and 16.5.
void advance_arrow(double& offset, double& dir);
// The bck_arrow image (loaded on first use).
int bck_arrow();
// Draws an image scaled by (xs, ys) with its top-left corner at (x, y),
// turned by `angle` degrees (counterclockwise on screen) about that corner.
void draw_image_turned(int tex, double x, double y, double xs, double ys, double angle);
