#pragma once
// The couch: the goal of a level. The dog's step tests it (core/pickups).
#include "runtime/render/matrix.hpp"
#include "runtime/types.hpp"

struct obj_couch : rt::Entity {
  // 0 the tutorial, 1 to 49 a level, -999 a bonus room.
  double level = 0;
  rt::render::Mat4 my_matrix{};

  void room_start() override;
  void draw() override;
};
