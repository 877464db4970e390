/*
 * Each end step moves the hit box onto the dog, turns it to the dog's heading and tests it against
 * the hazards. One test against the hazards' parent type ends the common case early. After that
 * the order decides: hole, whirlpool, explosion, then game over for whatever else was touched. The
 * first kind that overlaps settles the step, even when it does no harm. The wall switch at the end
 * stands apart from this path.
 */
#include "core/player_hit_box.hpp"

#include <cmath>

#include "core/controller.hpp"
#include "core/culling.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "runtime/compare.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/world.hpp"
#include "world/parents.hpp"

// A little smaller than the body: the dog's nose and flanks, not its fur.
RT_TYPE(obj_player_hit_box, rt::Entity, {.mask = rt::Mask::sized(24, 16, 12, 8)});

namespace {

struct HazardTypes {
  const rt::TypeInfo* hole = dog_type_named("obj_hole");
  const rt::TypeInfo* whirlpool = dog_type_named("obj_whirlpool");
  const rt::TypeInfo* explosion = dog_type_named("obj_explotion");
};

// The pull, shrink and stop of a dog inside a hole's or whirlpool's zone.
void capture(obj_player& dog, double dx, double dy) {
  // Each step covers a fourteenth of the remaining way, so the dog glides in ever more slowly;
  // with both offsets under 2 it stays put.
  if (std::fabs(dx) >= 2 || std::fabs(dy) >= 2)
    dog.set_phy_position(dog.phy_x() + dx / 14, dog.phy_y() + dy / 14);
  dog.depth = 2;
  // Only the x scale is tested and y follows it. From 1 the shrinking takes 38 steps and ends at
  // 0.088.
  if (dog.image_xscale > 0.1) {
    dog.image_xscale -= 0.024;
    dog.image_yscale -= 0.024;
  }
  dog.set_phy_velocity(0, 0);
  dog.falling_in_hole = 1;
}

// Hole and whirlpool: the nearest one decides; its rim is harmless.
bool swallow_rule(obj_player_hit_box& self, const rt::TypeInfo* type) {
  // True means that this kind was touched and the step is settled, not that the dog was caught;
  // end_step then skips the final scr_gameover.
  if (!type) return false;
  rt::World& w = rt::world();
  if (!w.any_overlap_shape(self.shape(), type, &self)) return false;
  rt::Entity* h = w.nearest(type, self.x, self.y, &self);
  obj_player* dog = player();
  if (!h || !dog) return true;
  double dx = h->x - self.x, dy = h->y - self.y;
  // The zone is a box about the centre: at scale 1 both offsets must be under 12.
  if (std::fabs(dx) < 16 * h->image_xscale - 4 && std::fabs(dy) < 16 * h->image_yscale - 4)
    capture(*dog, dx, dy);
  return true;
}

}  // namespace

void obj_player_hit_box::end_step() {
  if (global.pause == 1) return;
  if (obj_player* dog = player()) {
    x = dog->x;
    y = dog->y;
  }
  image_angle = global.player_direction;
  rt::world().touch(this);
  rt::World& w = rt::world();
  if (!w.any_overlap_shape(shape(), &rt::type_of<obj_par_hazerd>(), this)) return;
  if (global.cheat_invincible == 1) return;
  const HazardTypes t;
  if (swallow_rule(*this, t.hole)) return;
  if (swallow_rule(*this, t.whirlpool)) return;
  if (t.explosion && w.any_overlap_shape(shape(), t.explosion, this)) {
    rt::Entity* e = w.nearest(t.explosion, x, y, this);
    if (e) {
      // The deadly radius grows with the scaled mask: a mask 64 wide at scale 1 gives 25.6 + 16 =
      // 41.6.
      double width = (e->mask.right - e->mask.left) * e->image_xscale;
      if (std::hypot(e->x - x, e->y - y) < 0.4 * width + 16) scr_gameover(1);
    }
    return;
  }
  scr_gameover(1);
}

void scr_toggle_wall_phy_active(double active) {
  static const char* const kTypes[] = {"obj_invisible_wall", "obj_wall",      "obj_big_rock",
                                       "obj_fire_wood_pile", "obj_vase",      "obj_barn",
                                       "obj_small_shed",     "obj_wind_mill", "obj_hay_bale",
                                       "obj_wood_pile"};
  bool on = rt::num_flag(active);
  for (const char* name : kTypes) {
    const rt::TypeInfo* t = dog_type_named(name);
    if (!t) continue;
    rt::world().each(t, [on](rt::Entity& e) {
      if (rt::phys::has_body(e)) rt::phys::world().set_active(e.body, on);
    });
  }
}
