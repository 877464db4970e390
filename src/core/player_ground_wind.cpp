// Ground and wind effects on the dog's body: the damping and velocity factor
// of the ground it runs on, the stop threshold, the plants it runs through
// (bushes shake, corn stalks lean, both rustle and are counted once per
// profile for the challenges), and the push of the wind puff it stands in.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/culling.hpp"
#include "core/player.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "engine/stats.hpp"
#include "runtime/compare.hpp"
#include "runtime/paths.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/random.hpp"
#include "runtime/world.hpp"
#include "world/couch.hpp"
#include "world/fans.hpp"
#include "world/plants.hpp"

namespace {

constexpr double plant_damping = 3;
constexpr double bush_bounce_max = 16;
constexpr double corn_reach = 32;
// Longest wait before the next rustle may sound, in steps.
constexpr double rustle_gap_max = 20;

// One rustle per timer period, however many plants the dog meets.
void rustle(obj_player& p, double speed) {
  if (p.bush_sound_can_play != 1 || rt::num_le(speed, 1)) return;
  p.bush_sound_can_play = 0;
  // A fractional wait rounds up, so the gap is never shorter than asked.
  p.alarm[alarm_bush_sound] = static_cast<int>(std::ceil(std::min(rustle_gap_max, 90 / speed)));
  if (global.audio_volume > 0)
    audio_play_sound_2(rt::random_coin() ? snd_bush_1 : snd_bush_2, 1, false);
}

// The first run through a plant in this room visit opens the profile's file
// once; later runs cost nothing, as the id is used up either way. Rooms
// without a couch have no level to file the plant under and record nothing.
void record_first_contact(double& id, const char* section, int challenge) {
  if (id == -1) return;
  if (obj_couch* couch = rt::instance_find<obj_couch>(0)) {
    scr_open_savefile(save_profile_file_name(global.user));
    const std::string key = level_item_key(couch->level, id);
    if (global.cheat_ghost != 1 && ini_read_real(section, key, 0) == 0) {
      ini_write_real2(section, key, 1);
      challenge_raise(challenge);
    }
    scr_close_savefile(1);
  }
  id = -1;
}

// Bushes first; corn only when no bush is met. True when either slowed the dog.
bool plants(obj_player& p, const rt::OrientedBox& me, double speed) {
  rt::World& w = rt::world();
  if (w.any_overlap_shape(me, &rt::type_of<obj_bush>(), &p)) {
    p.set_phy_damping(plant_damping);
    obj_bush* b = rt::instance_nearest<obj_bush>(p.phy_x(), p.phy_y());
    if (!b) return true;
    b->bounce = std::min(speed, bush_bounce_max);
    rustle(p, speed);
    record_first_contact(b->bush_id, "Bushes", challenge_bushes);
    return true;
  }
  if (!w.any_overlap_shape(me, &rt::type_of<obj_corn>(), &p)) return false;
  p.set_phy_damping(plant_damping);
  const double px = p.phy_x(), py = p.phy_y();
  // Every stalk whose origin is that near has its area in this square; the
  // list keeps the creation order.
  const rt::OrientedBox reach =
      rt::Mask::rect(-corn_reach, -corn_reach, corn_reach, corn_reach).place(px, py, 1, 1, 0);
  for (rt::Entity* e : w.overlap_list_shape(reach, &rt::type_of<obj_corn>(), &p)) {
    obj_corn& c = static_cast<obj_corn&>(*e);
    const double d = rt::point_distance(c.x, c.y, px, py);
    if (d >= corn_reach) continue;
    rustle(p, speed);
    c.angle = -rt::point_direction(c.x, c.y, px, py);
    c.push = (corn_reach - d) * 1.5;
    c.event_user(0);
    record_first_contact(c.corn_id, "Corn", challenge_corn);
  }
  return true;
}

}  // namespace

void scr_player_ground_effects(obj_player& p) {
  double vx = p.phy_vx(), vy = p.phy_vy();
  const rt::OrientedBox me = p.shape_at(p.phy_x(), p.phy_y());
  const rt::TypeInfo* ice = dog_type_named("obj_ice_patch");
  bool on_ice = ice && rt::world().any_overlap_shape(me, ice, &p);
  // The factors come on top of the world's damping, in every step.
  if (on_ice) {
    p.set_phy_damping(0.01);
    double f = rt::num_gt(p.phy_speed(), 6) ? 0.75 : 0.9;
    vx *= f;
    vy *= f;
  } else {
    p.set_phy_damping(0.5);
    vx *= 0.75;
    vy *= 0.75;
  }
  if (rt::num_le(std::fabs(vx), 0.02)) vx = 0;
  if (rt::num_le(std::fabs(vy), 0.02)) vy = 0;
  p.set_phy_velocity(vx, vy);
  plants(p, me, std::hypot(vx, vy));
}

void scr_player_wind(obj_player& p) {
  const rt::OrientedBox me = p.shape_at(p.phy_x(), p.phy_y());
  if (!rt::world().any_overlap_shape(me, &rt::type_of<obj_wind>(), &p)) return;
  const obj_wind* w = rt::instance_nearest<obj_wind>(p.phy_x(), p.phy_y());
  if (!w || !rt::phys::has_body(p)) return;
  const double wx = w->vel_x(), wy = w->vel_y();
  rt::phys::world().apply_force(p.body, p.phy_x(), p.phy_y(), wx / 4, wy / 4);
  // A fresh or full puff also carries the dog downwind, whatever its steering.
  if (rt::num_le(w->alpha, 0.25) || wx == 0) return;
  const double vx = p.phy_vx();
  const double held = wx < 0 ? std::min(vx, -1.9) : std::max(vx, 1.9);
  if (held != vx) p.set_phy_velocity(held, p.phy_vy());
}
