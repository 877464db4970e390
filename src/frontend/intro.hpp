#pragma once
// The two logos at the first visit of the profile select: the maker's logo,
// then the title, which waits for a key, pad button or mouse button. The
// room stands still meanwhile; the menu overlay draws the logos.
#include "world/parents.hpp"

inline constexpr double logo_company = 32;
inline constexpr double logo_title = 33;

struct obj_intro : obj_par_contr {
  double current_logo = logo_company;
  double fade = 0;
  double fade_in = 0;
  double play_title_sound = 0;

  void create() override;
  void alarm_0() override;
  void step() override;
  void end_step() override;
  void global_left_released() override;
  void global_right_released() override;
};

// Shows or hides every portal and floor button of the room.
void scr_menu_show_choices(bool on);
