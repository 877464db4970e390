// Ground effects on the dog's body: the damping and velocity factor of the
// ground it runs on, and the stop threshold. Ice, plants, whirlpools, wind
// and vases join here with their entity types.
#include <cmath>

#include "core/culling.hpp"
#include "core/player.hpp"
#include "runtime/world.hpp"

void scr_player_ground_effects(obj_player& p) {
  double vx = p.phy_vx(), vy = p.phy_vy();
  const rt::TypeInfo* ice = dog_type_named("obj_ice_patch");
  bool on_ice = ice && rt::world().any_overlap_shape(p.shape_at(p.phy_x(), p.phy_y()), ice, &p);
  // The factors come on top of the world's damping, in every step.
  if (on_ice) {
    p.set_phy_damping(0.01);
    double f = p.phy_speed() > 6 ? 0.75 : 0.9;
    vx *= f;
    vy *= f;
  } else {
    p.set_phy_damping(0.5);
    vx *= 0.75;
    vy *= 0.75;
  }
  if (std::fabs(vx) <= 0.02) vx = 0;
  if (std::fabs(vy) <= 0.02) vy = 0;
  p.set_phy_velocity(vx, vy);
}
