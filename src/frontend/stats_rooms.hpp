#pragma once
// The stats room (room 6) and the challenges room (room 8): read-only
// screens of the current profile's progress, laid flat over the ground.
// An Android room restart passes through the stats room; it then shows
// nothing and leaves the last world alone.
#include <array>
#include <string>

#include "engine/stats.hpp"
#include "frontend/menu_frame.hpp"

struct obj_stats : obj_menu_controller {
  void create() override;
  void room_start() override;
  void end_step() override;
  void draw() override;
  void room_end() override;
};

struct obj_stats_text : obj_par_contr, ProgressSummary {
  std::string title;
  // Lines 1 to 10 of the screen.
  std::array<std::string, 10> lines;
  double w_stats = 0;
  // False on a pass-through: nothing is read or drawn.
  bool shown = false;

  void room_start() override;
  void draw() override;
};

struct obj_challenges : obj_menu_controller {
  // The hole image in force before the room, put back at room end.
  texture old_txt_hole = -1;

  void create() override;
  void room_start() override;
  void end_step() override;
  void draw() override;
  void room_end() override;
};

struct obj_challenges_text : obj_par_contr, ProgressSummary {
  std::string title, count_line;
  std::array<std::string, challenge_count> lines;
  double w_challenges = 0;

  void create() override;
  void draw() override;
  // Whether challenge `k`'s counter has reached its goal.
  bool reached(int k) const;
};

// The stats screen's ten lines and the challenges screen's lines for
// `s` in the current language (whole numbers throughout).
std::array<std::string, 10> stats_lines(const ProgressSummary& s, double coins_on_hand);
std::array<std::string, challenge_count> challenge_lines(const ProgressSummary& s);
