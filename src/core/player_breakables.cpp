// The dog breaks the vase it is about to hit at full run: the nearest vase,
// when the dog was faster than the break speed at the end of the previous
// step and its shape, moved ahead by its velocity, meets that vase. At most
// one vase breaks per step.
#include "core/player.hpp"
#include "runtime/compare.hpp"
#include "runtime/world.hpp"
#include "world/breakables.hpp"

void scr_player_breakables(obj_player& p) {
  obj_vase* v = rt::instance_nearest<obj_vase>(p.x, p.y);
  if (!v || rt::num_le(p.speed_prev, vase_break_speed)) return;
  const rt::OrientedBox ahead = p.shape_at(p.phy_x() + p.phy_vx(), p.phy_y() + p.phy_vy());
  if (ahead.valid && ahead.overlaps(v->shape())) scr_destroy_vase(*v);
}
