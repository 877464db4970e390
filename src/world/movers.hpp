#pragma once
// The moving hazards: spike balls roll at their placed velocity and bounce
// back from walls, old cars drive round a square loop and bob, sharks swim
// round theirs under the beach water. All three end the run on touch (the
// dog's hit box looks for obj_par_hazerd) and hold still while paused.
#include "world/parents.hpp"

struct obj_spike_ball : obj_par_hazerd {
  // The roll. The loop's own motion must not move a spike ball (a pause
  // would not stop it), so the placed hspeed/vspeed are taken over into
  // these at room start and moved by its step alone.
  double x_speed = 0, y_speed = 0;
  double yangle = 0, xangle = 0, zangle = 0;
  int my_sound = -1;
  void create() override;
  void room_start() override;
  void step() override;
  void draw() override;
  // Takes over a velocity set through hspeed/vspeed (room file, hook).
  void take_velocity();
  bool moving() const { return x_speed != 0 || y_speed != 0; }
};

struct obj_car : obj_par_hazerd {
  double z = 0;
  double bounce = 1;
  int my_sound = -1;
  void create() override;
  void room_start() override;
  void step() override;
  void draw() override;
};

struct obj_shark : obj_par_hazerd {
  void create() override;
  void step() override;
  void draw() override;
};

// Path speeds, units per step.
inline constexpr double car_path_speed = 6;
inline constexpr double shark_path_speed = 0.5;
// Where the car's track decal lies and how big, for its path scale.
struct CarTrackPlace {
  double x, y, scale;
};
CarTrackPlace car_track_place(double x, double y, double path_scale);
