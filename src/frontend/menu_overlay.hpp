#pragma once
// The overlay of the menu rooms without a head-up display: the intro's
// logos with the "Start" prompt, the back button in pointer mode, and the
// cheat note.
#include <string>

#include "world/parents.hpp"

struct obj_backup_hud : obj_par_contr {
  double start_rotate = 0;
  double start_rotate_direction = 1;
  std::string str_start;
  std::string str_cheat_mode;

  void create() override;
  void room_start() override;
  void step() override;
  void draw() override;
};
