#include "core/culling.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/player.hpp"
#include "engine/globals.hpp"
#include "presentation/shadows.hpp"
#include "runtime/compare.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/obstacles.hpp"
#include "world/parents.hpp"

namespace {

enum class Rule {
  large,       // scr_deactivate_large_graphics
  graphics,    // scr_deactivate_graphics with a fixed margin
  brick_road,  // scr_deactivate_graphics, 220 + 40 x its x scale
  mansion,     // scr_deactivate_graphics, 180 + its extended_range
  hide,        // scr_hide_distent_objects with a fixed margin
  wall         // drawn only near the dog
};

struct RuleRow {
  const char* type;
  Rule rule;
  double margin;
};

// In the order they are applied.
const RuleRow kRules[] = {
    {"obj_feild", Rule::large, 0},        {"obj_brick_road", Rule::brick_road, 0},
    {"obj_pond", Rule::graphics, 200},    {"obj_patch_of_plants", Rule::graphics, 100},
    {"obj_mansion", Rule::mansion, 0},    {"obj_ice_patch", Rule::graphics, 200},
    {"obj_water_ripple", Rule::hide, 0},  {"obj_spike_ball", Rule::hide, 0},
    {"obj_fire", Rule::hide, 0},          {"obj_fire_pipe", Rule::hide, 100},
    {"obj_wave", Rule::hide, 0},          {"obj_wind", Rule::hide, 0},
    {"obj_collectable", Rule::hide, 0},   {"obj_couch", Rule::hide, 0},
    {"obj_explotion", Rule::hide, 0},     {"obj_tile", Rule::large, 0},
    {"obj_grass_square", Rule::large, 0}, {"obj_side_walk", Rule::large, 0},
    {"obj_par_wall", Rule::wall, 0},
};

// Kept active wherever the dog is.
const char* const kAlwaysActive[] = {"obj_par_wall",     "obj_tile",
                                     "obj_grass_square", "obj_side_walk",
                                     "obj_couch",        "obj_collectable",
                                     "obj_wind",         "obj_wave",
                                     "obj_brick_road",   "obj_patch_of_plants",
                                     "obj_feild",        "obj_ice_patch",
                                     "obj_spike_ball",   "obj_fire_pipe",
                                     "obj_fire",         "obj_water_ripple",
                                     "obj_explotion",    "obj_bomb",
                                     "obj_par_contr",    "obj_mansion",
                                     "obj_wind_block",   "obj_pond"};

struct Plan {
  bool always = false;
  std::vector<const RuleRow*> rules;
};

// Looked up by any text without making a string of it.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using AliasMap = std::unordered_map<std::string, const rt::TypeInfo*, NameHash, std::equal_to<>>;

AliasMap& aliases() {
  static AliasMap a;
  return a;
}
// Rooms hold a few dozen types, and instances of one type mostly come in
// runs: a short list with the last hit in front beats hashing.
struct PlanCache {
  std::vector<std::pair<const rt::TypeInfo*, Plan>> list;
  std::size_t last = 0;
  // The kept types as they resolve now.
  std::vector<const rt::TypeInfo*> kept;
  bool kept_ready = false;
  void clear() {
    list.clear();
    last = 0;
    kept.clear();
    kept_ready = false;
  }
};
PlanCache& plans() {
  static PlanCache p;
  return p;
}

// What the pass does with each type, worked out once per type.
const Plan& plan_for(const rt::TypeInfo* t) {
  PlanCache& cache = plans();
  if (cache.last < cache.list.size() && cache.list[cache.last].first == t)
    return cache.list[cache.last].second;
  for (std::size_t i = 0; i < cache.list.size(); ++i)
    if (cache.list[i].first == t) {
      cache.last = i;
      return cache.list[i].second;
    }
  Plan p;
  for (const char* name : kAlwaysActive)
    if (const rt::TypeInfo* a = dog_type_named(name); a && t->is(*a)) p.always = true;
  for (const RuleRow& r : kRules)
    if (const rt::TypeInfo* a = dog_type_named(r.type); a && t->is(*a)) p.rules.push_back(&r);
  cache.list.emplace_back(t, std::move(p));
  cache.last = cache.list.size() - 1;
  return cache.list.back().second;
}

const std::vector<const rt::TypeInfo*>& kept_types() {
  PlanCache& cache = plans();
  if (!cache.kept_ready) {
    for (const char* name : kAlwaysActive)
      if (const rt::TypeInfo* a = dog_type_named(name)) cache.kept.push_back(a);
    cache.kept_ready = true;
  }
  return cache.kept;
}

// The entity's rectangle: its mask's box, or its position when it has none.
rt::Box rect_of(const rt::Entity& e) {
  if (e.mask.none) return {e.x, e.y, e.x, e.y};
  return e.bbox();
}

bool near_rect(const rt::Box& b, const obj_player& dog, double reach_x, double reach_y) {
  return rt::num_le(b.left - dog.x, reach_x) && rt::num_le(b.top - dog.y, reach_y) &&
         rt::num_le(dog.x - b.right, reach_x) && rt::num_le(dog.y - b.bottom, reach_y);
}

void apply_rule(rt::Entity& e, const RuleRow& r, const obj_player& dog) {
  switch (r.rule) {
    case Rule::large:
      scr_deactivate_large_graphics(e, dog);
      break;
    case Rule::graphics:
      scr_deactivate_graphics(e, dog, r.margin);
      break;
    case Rule::brick_road:
      scr_deactivate_graphics(e, dog, 220 + 40 * e.image_xscale);
      break;
    case Rule::mansion: {
      const double ext = rt::is_a<obj_mansion>(e) ? static_cast<obj_mansion&>(e).extended_range : 0;
      scr_deactivate_graphics(e, dog, 180 + ext);
      break;
    }
    case Rule::hide:
      scr_hide_distent_objects(e, dog, r.margin);
      break;
    case Rule::wall: {
      double ext = static_cast<obj_par_wall&>(e).extended_range;
      e.visible = near_rect(rect_of(e), dog, (450 + ext) * dog.radioL, (450 + ext) * dog.radioP);
      break;
    }
  }
}

void set_surface_made_zero() {
  rt::with<obj_shadows>([](obj_shadows& s) { s.surface_made = 0; });
}

}  // namespace

const rt::TypeInfo* dog_type_named(std::string_view name) {
  auto it = aliases().find(name);
  if (it != aliases().end()) return it->second;
  return rt::type_by_name(name);
}

void dog_type_alias(const std::string& name, const rt::TypeInfo* type) {
  if (type)
    aliases()[name] = type;
  else
    aliases().erase(name);
  plans().clear();
}

void dog_type_aliases_clear() {
  aliases().clear();
  plans().clear();
}

bool shadow_map_exists() {
  return global.shadows >= 0 && rt::render::target_exists(global.shadows);
}

void scr_hide_distent_objects(rt::Entity& self, const obj_player& dog, double margin) {
  self.visible = rt::num_le(std::fabs(self.x - dog.x), 450 * dog.radioL + margin) &&
                 rt::num_le(std::fabs(self.y - dog.y), 450 * dog.radioP + margin);
}

void scr_deactivate_graphics(rt::Entity& self, const obj_player& dog, double margin) {
  if (rt::num_gt(std::fabs(self.x - dog.x), (450 + margin) * dog.radioL) ||
      rt::num_gt(std::fabs(self.y - dog.y), (450 + margin) * dog.radioP))
    rt::world().deactivate(&self);
}

void scr_deactivate_large_graphics(rt::Entity& self, const obj_player& dog) {
  if (!near_rect(rect_of(self), dog, 450 * dog.radioL, 450 * dog.radioP))
    rt::world().deactivate(&self);
}

void scr_player_culling(obj_player& dog) {
  rt::World& w = rt::world();
  if (!shadow_map_exists()) {
    // Everything wakes so the shadow entity paints every caster; then again next step.
    w.activate_all();
    set_surface_made_zero();
    dog.alarm[alarm_culling] = 1;
    return;
  }
  dog.alarm[alarm_culling] = 3;
  dog.radioP = std::min(1 / global.ratio, 1.0);
  dog.radioL = std::min(global.ratio, 1.0);
  double hw = 450 * dog.radioL, hh = 450 * dog.radioP;
  const rt::Box box{dog.x - hw, dog.y - hh, dog.x + hw, dog.y + hh};
  // Everything off, the box and the kept types on again, then each one's
  // rule. Only the net change is made: an instance switched off and straight
  // back on would see nothing of it. A rule touches only its own instance,
  // so one walk in creation order does it all. The walk need not see an
  // asleep instance that is neither of a kept type nor near the box: it
  // stays as it is.
  static std::vector<rt::Entity*> awake, asleep, walk;
  awake.clear();
  asleep.clear();
  walk.clear();
  const std::vector<rt::Entity*>& all = w.instances();
  const std::size_t n = all.size();
  for (std::size_t i = w.next_active(0); i < n; i = w.next_active(i + 1)) awake.push_back(all[i]);
  w.asleep_meeting(box, asleep);
  for (const rt::TypeInfo* t : kept_types())
    w.each_asleep(t, [](rt::Entity& e) { asleep.push_back(&e); });
  auto by_slot = [](const rt::Entity* a, const rt::Entity* b) {
    return rt::World::slot_of(*a) < rt::World::slot_of(*b);
  };
  std::sort(asleep.begin(), asleep.end(), by_slot);
  std::merge(awake.begin(), awake.end(), asleep.begin(), asleep.end(), std::back_inserter(walk),
             by_slot);
  walk.erase(std::unique(walk.begin(), walk.end()), walk.end());
  for (rt::Entity* e : walk) {
    if (!e->alive() || e == &dog) continue;
    const Plan& p = plan_for(e->object_index);
    bool on = p.always;
    if (!on) {
      // Touching the box's edge counts as partly inside; maskless by position.
      rt::Box b = e->bbox();
      on = b.left <= box.right && box.left <= b.right && b.top <= box.bottom && box.top <= b.bottom;
    }
    if (on != e->active()) {
      if (on)
        w.activate(e);
      else
        w.deactivate(e);
    }
    for (const RuleRow* r : p.rules) {
      if (!e->active()) break;
      apply_rule(*e, *r, dog);
    }
  }
  // In the profile rooms every floor button stays awake.
  if (const rt::TypeInfo* ps = dog_type_named("obj_profile_select"); ps && w.count(ps) > 0)
    if (const rt::TypeInfo* b = dog_type_named("obj_button")) w.activate_type(*b);
}
