// The hazards' pull on the running dog: every whirlpool near enough draws it
// in, harder the farther off-centre it is, whether or not the hit box lets
// it be swallowed.
#include <cmath>

#include "core/player.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/world.hpp"
#include "world/holes.hpp"

namespace {
constexpr double whirlpool_pull = 5;

double sign(double v) {
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}
}  // namespace

void scr_player_whirlpools(obj_player& p) {
  if (!rt::phys::has_body(p)) return;
  const double px = p.phy_x(), py = p.phy_y();
  rt::with<obj_whirlpool>([&](obj_whirlpool& w) {
    if (rt::distance_to_object(p, w) >= whirlpool_pull_reach) return;
    const double dx = (px - w.x) / whirlpool_pull_reach;
    const double dy = (py - w.y) / whirlpool_pull_reach;
    rt::phys::world().apply_force(p.body, px, py, -(sign(dx) + dx) * whirlpool_pull,
                                  -(sign(dy) + dy) * whirlpool_pull);
  });
}
