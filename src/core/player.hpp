#pragma once
// The dog the player steers. Its body, steering, drawing and hit box live
// in the files of the dog (player*.cpp, steering.cpp, hitbox*.cpp).
#include <array>

#include "runtime/types.hpp"
#include "world/parents.hpp"

struct obj_player : rt::Entity {
  double z = 0;           // height above the ground (falling into holes, floors)
  double leg_rotate = 0;  // leg swing in degrees, 0 at rest
  // Foods eaten in this run of the room, by food index.
  std::array<double, 4> food{};
};
