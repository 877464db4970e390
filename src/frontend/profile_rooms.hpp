#pragma once
// The profile select (room 1) and the delete-profile room (room 2): their
// controller and the flat signs of their titles and hints.
#include <array>
#include <string>

#include "frontend/menu_frame.hpp"

struct obj_profile_select : obj_menu_controller {
  texture my_texture = -1;

  void create() override;
  void room_start() override;
  void end_step() override;
  void draw() override;
  void room_end() override;
};

struct obj_profile_select_text : obj_par_contr {
  std::string title, tutorial_text, lang_title;
  std::array<std::string, 6> controls_text;
  double title_width = 0, tutorial_text_width = 0, lang_title_width = 0, lang_title_height = 0;
  std::array<double, 6> controls_text_width{}, controls_text_height{};
  double title_shift = 0;

  void room_start() override;
  void draw() override;
};

// Which control hint the profile select shows now (0 to 5), -1 for none.
int profile_select_control_hint();
