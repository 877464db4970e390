#include "core/controller.hpp"

#include "runtime/room.hpp"
#include "runtime/world.hpp"

RT_TYPE(obj_controller, obj_par_contr, {.persistent = true});
RT_TYPE(obj_game_startup, rt::Entity);

void obj_controller::create() {}
void obj_controller::game_start() {}
void obj_controller::room_start() {}
void obj_controller::room_end() {}
void obj_controller::begin_step() {}
void obj_controller::alarm_2() {}
void obj_controller::alarm_3() {}
void obj_controller::alarm_4() {}
void obj_controller::alarm_5() {}
void obj_controller::alarm_6() {}
void obj_controller::step() {}
void obj_controller::end_step() {}
void obj_controller::pre_draw() {}
void obj_controller::draw() {}
void obj_controller::post_draw() {}
void obj_controller::overlay_begin() {}
void obj_controller::overlay() {}
void obj_controller::overlay_end() {}

void obj_game_startup::create() {}
void obj_game_startup::alarm_1() {}
void obj_game_startup::step() {}

obj_controller* controller() {
  return nullptr;
}
void room_goto_2(int room) {
  rt::room_goto(room);
}
void room_restart_2() {
  rt::room_restart();
}
double scr_is_menu() {
  int r = rt::room();
  return r >= rm_profile_select && r <= rm_challenges ? 1 : 0;
}
void scr_screen_size(obj_controller&, double) {}
void scr_screen_size(obj_game_startup&, double) {}
void scr_go_back(double) {}
void scr_gameover(double) {}
