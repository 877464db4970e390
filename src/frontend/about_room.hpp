#pragma once
// The about and credits room (room 5): a snowy yard with a few props, and
// the credits laid flat over the ground. Nothing here is touched or saved.
#include <string>

#include "frontend/menu_frame.hpp"

struct obj_about : obj_menu_controller {
  void create() override;
  void room_start() override;
  void end_step() override;
  void draw() override;
  void room_end() override;
};

struct obj_about_text : obj_par_contr {
  std::string title;
  std::string developer_heading, music_heading, testers_heading;
  std::string developer_block, music_block, testers_block;
  std::string version;
  double title_width = 0;
  double vers_width = 0;

  void create() override;
  void draw() override;
};

// The version line in the current language: "Version 1.1.0", with the
// 64-bit runtime's mark on macOS.
std::string about_version_line();
