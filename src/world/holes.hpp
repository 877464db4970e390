#pragma once
// Holes in the ground and whirlpools on the beach water. They only place and
// draw themselves: the dog's hit box swallows it near their centre, and the
// dog's own step feels the whirlpools' pull.
#include "runtime/render/matrix.hpp"
#include "world/parents.hpp"

// Half the side of the collision square at scale 1: it covers the
// swallowing square (16 x scale - 4 on each axis) with a little rim.
inline constexpr double hole_mask_half = 16;
// A whirlpool pulls the dog while their collision areas are nearer than this.
inline constexpr double whirlpool_pull_reach = 70;

struct obj_hole : obj_par_hazerd {
  double z = 0;  // 3 on a raised grass square
  rt::render::Mat4 my_matrix{};

  void create() override;
  void room_start() override;
  void draw() override;
};

struct obj_whirlpool : obj_par_hazerd {
  // The discs' spin in degrees, 5 more each step. Kept apart from the
  // entity's turn so that the collision square, and with it the reach of
  // the pull, stays the same as it spins.
  double turn = 0;
  double z = 0;  // 3 over a whirlpool made earlier, so the two don't fight
  int my_sound = -1;

  void create() override;
  void step() override;
  void draw() override;
};
