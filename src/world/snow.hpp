#pragma once
// The snow world's weather: two planes of flakes over the whole scene that
// sink and drift sideways in opposite directions, and, where the shader
// path is off, a stack of mist sheets around the dog (with it on the
// shader's snow fog takes their place).
#include "engine/model.hpp"
#include "world/parents.hpp"

// Kept awake by the culling wherever the dog is, as the setups are.
struct obj_snow_falling : obj_par_contr {
  double snow_z[2] = {128, 64};
  double snow_x[2] = {0, 64};
  double floored_player_x = 0, floored_player_y = 0;
  model my_model = -1, my_model_2 = -1;
  void room_start() override;
  void step() override;
  void end_step() override;
  void draw() override;
  void room_end() override;
};

// Drawn after the rest of the scene (the flakes lie over it, the depth test
// off), before the pointer arrow.
inline constexpr double snow_falling_depth = -990;
// One unit per step over a cycle of 129: at 0 or below it wraps up by 128.
double snow_cycle_step(double v);
