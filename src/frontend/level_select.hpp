#pragma once
// The level-select world (room 3): its controller, which builds the map's
// models, reads the profile and sets the dog down, and its title signs.
#include <array>
#include <string>

#include "frontend/menu_frame.hpp"

struct obj_level_select : obj_menu_controller {
  void create() override;
  void room_start() override;
  void draw() override;
  void room_end() override;
};

struct obj_level_select_text : obj_par_contr {
  std::array<std::string, 8> ttl_world;
  std::array<double, 8> ttl_world_w{};
  double arrow_animation = 0;
  double arrow_anima_dir = 1.5;

  void create() override;
  void draw() override;
};
