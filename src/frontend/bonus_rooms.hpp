#pragma once
// The two bonus rooms: room 10 with the cheat switches and the way on to
// room 9, which shows the language buttons; room 10 is also the promo
// trailer's closing room, shown without its buttons.
#include <functional>

#include "frontend/menu_frame.hpp"
#include "world/parents.hpp"

// Room 9 builds the cross and check markers of its language buttons, which
// its forest set leaves out.
struct obj_demo_menu_markers : obj_par_contr {
  RoomModels built;
  void room_start() override;
  void room_end() override;
};

// The creation code of the bonus rooms (room 10 and room 9).
void scr_trailer_ending_code();
void scr_demo_menu_code();
