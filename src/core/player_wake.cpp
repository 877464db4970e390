// The wake the running dog leaves on the beach water: a ring every
// 7.5 / speed steps, lasting speed x 5 steps.
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "runtime/compare.hpp"
#include "runtime/world.hpp"
#include "world/decor.hpp"

namespace {
constexpr int kept_rings = 34;
}  // namespace

void scr_player_wake_ready() {
  if (rt::num_flag(global.is_beach)) rt::world().reserve(rt::type_of<obj_wave>(), kept_rings);
}

void scr_player_wake(obj_player& p) {
  if (!rt::num_flag(global.is_beach)) return;
  const double v = p.phy_speed();
  if (rt::num_gt(v, 0) && rt::num_le(p.water_ripple, 0)) {
    // About v * v / 1.5 rings are out at once: room for them up to a speed
    // of 7, made on entering the room (scr_player_wake_ready) and kept.
    rt::world().reserve(rt::type_of<obj_wave>(), kept_rings);
    auto* w = rt::instance_create<obj_wave>(p.x, p.y);
    w->life = v * 5;
    p.water_ripple = 7.5 / v;
  }
  p.water_ripple -= 1;
}
