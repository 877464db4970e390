#pragma once
// The twinkling star beside a coin or an unpulled switch.
#include "runtime/types.hpp"

// The gate id of a coin's sparkle; no switch has it.
inline constexpr double sparkle_of_coin = -99;

struct obj_sparkle : rt::Entity {
  double gate_id = 0;
  double z = 32;
  double sparkle_scale = 0;
  double sparkle_scaling = 0.1;
  double sparkle_rotate = 0;
  double random_x = 0, random_y = 0;

  void create() override;
  void step() override;
  void draw() override;
};
