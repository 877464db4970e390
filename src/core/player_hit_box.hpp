#pragma once
// The dog's hit box: a sensor without a body that follows the dog and tests
// the hazards in every end step. Holes and whirlpools swallow the dog, an
// explosion kills near its centre, every other hazard at once.
#include "runtime/types.hpp"

struct obj_player_hit_box : rt::Entity {
  void end_step() override;
};

// Switches the physics of the wall-like obstacles off (0) or on (1): the
// ghost cheat's floor buttons.
void scr_toggle_wall_phy_active(double active);
