#pragma once
// A floor switch: pulled by the dog (core/pickups), it opens every gate of
// its gate_id. Its sparkle marks it until then.
#include <array>

#include "runtime/render/matrix.hpp"
#include "runtime/types.hpp"

struct obj_switch : rt::Entity {
  double gate_id = 0;
  double activated = 0;  // never reset while the room lasts
  double collided = 0;   // only for the step the dog stands on it
  bool dark = false;
  double z = 0;
  // Idle; pulled; pulled and pressed down.
  std::array<rt::render::Mat4, 3> my_matrix{};

  void create() override;
  void room_start() override;
  void begin_step() override;
  void draw() override;
};
