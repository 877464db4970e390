#pragma once
// Fire pipes lie on the ground, turn, and throw short-lived flames from one
// or both ends; a blinking pipe goes out and on again every 90 steps. The
// flames end a run on touch and die on walls unless the pipe lets them
// pass over.
#include "world/parents.hpp"

// Pause parking of frame timers: while the game is paused a running timer's
// value is kept in its old_alarm slot and the timer stopped; the first
// unpaused step puts it back. True while paused: the step handler ends there.
bool scr_park_alarms(rt::Entity& e, const int* timers, int* old_alarm, int n);
inline constexpr int alarm_unparked = -3;

inline constexpr int alarm_flame_off = 1;
inline constexpr int alarm_flame_on = 2;
// Steps a blinking pipe stays out, and then on.
inline constexpr int fire_blink_phase = 90;

struct obj_fire_pipe : rt::Entity {
  double turn = 0;  // degrees per step, counter-clockwise
  double one_sided = 0;
  double length = 1;
  double z = 0;
  double may_hide_walls = 1;  // 1: its flames die on walls
  double toggled = 0;         // 1 during a blinking pipe's dark phase
  int my_sound = -1;
  double glow_width = 32;
  double random_alpha = 1;
  int old_alarm[2] = {alarm_unparked, alarm_unparked};  // timers 1 and 2

  void create() override;
  void room_start() override;
  void step() override;
  void draw() override;
  void alarm_1() override;  // flames off
  void alarm_2() override;  // flames on
  void user_0() override;   // ev_resume_sound

  // Throws one flame `along` degrees from the pipe's turn.
  void throw_flame(double along, double scale);
};

struct obj_fire : obj_par_hazerd {
  double speed = 8;
  double may_hit_walls = 0;
  int old_alarm = alarm_unparked;

  void create() override;
  void step() override;
  void draw() override;
  void alarm_0() override;  // burnt out
};
