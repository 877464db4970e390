#pragma once
// Fans are solid and blow puffs of wind away from their back; a puff that
// the dog runs into pushes it downwind. Walls and wind blockers stop puffs
// once they are clear of their fan, unless the fan lets them through.
#include "runtime/render/matrix.hpp"
#include "world/parents.hpp"

struct obj_fan : obj_par_wall {
  double check_collide = 1;  // copied into every puff: 1 = walls and blockers stop it
  double rotate = 0;         // blade angle
  int my_sound = -1;
  rt::render::Mat4 my_matrix{};

  void create() override;
  void room_start() override;
  void step() override;
  void draw() override;
  void alarm_0() override;  // the next puff
  void user_0() override;   // ev_resume_sound
};

inline constexpr double wind_speed = 10;
// Steps a puff lives before it fades, and before walls may stop it.
inline constexpr int wind_fade_after = 80;
inline constexpr int wind_solid_after = 30;

struct obj_wind : rt::Entity {
  double speed = wind_speed;  // along `direction`, moved by its own step only
  double alpha = 0;
  double fade = 0;
  double okey = 0;  // 1 from step 30: walls and blockers may stop it
  double check_collide = 1;
  int old_alarm[2] = {-3, -3};

  void create() override;
  void step() override;
  void draw() override;
  void alarm_0() override;  // starts fading
  void alarm_1() override;  // clear of its fan

  // Its velocity in room units per step (y down).
  double vel_x() const;
  double vel_y() const;
};

// Stops wind puffs and nothing else; never drawn.
struct obj_wind_block : rt::Entity {};
