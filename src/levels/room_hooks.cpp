/*
 * Varies a level's placed entities on entry: level_hook maps a level number to a function, which
 * the caller keeps and runs once the instances exist. The hooks walk instances by type name and
 * write fields by name, so a type or field this build lacks changes nothing. Types are looked up
 * as a hook runs, not when it is handed out. Scale changes go through set_scale, which also
 * reports them to the world.
 */
#include "levels/room_hooks.hpp"

#include "runtime/random.hpp"
#include "runtime/world.hpp"

namespace levels {
namespace {

const rt::TypeInfo* type(const char* name) {
  return rt::type_by_name(name);
}

// Every instance of the named type in creation order; nothing when the
// type does not exist in this build.
void each(const char* name, const std::function<void(rt::Entity&)>& f) {
  if (const rt::TypeInfo* t = type(name)) rt::world().each(t, f);
}

// The touch follows both writes, so the world is told of the finished size.
void set_scale(rt::Entity& e, double s) {
  e.image_xscale = s;
  e.image_yscale = s;
  rt::world().touch(&e);
}

void berries_flip_each() {
  each("obj_bush", [](rt::Entity& e) { set_field(e, "berries", rt::random_coin() ? 1 : 0); });
}
void berries_all(double v) {
  each("obj_bush", [v](rt::Entity& e) { set_field(e, "berries", v); });
}
void no_invisible_shadows() {
  each("obj_invisible_wall", [](rt::Entity& e) { set_field(e, "shadows", 0); });
}
// Draws a new size for each instance: base 0.95 with spread 0.1 gives 0.95 to 1.05.
void scale_each(const char* name, double base, double spread) {
  each(name, [=](rt::Entity& e) { set_scale(e, base + rt::random(spread)); });
}

void spike_patrols() {
  const rt::TypeInfo* wall = type("obj_wall");
  each("obj_spike_ball", [wall](rt::Entity& e) {
    // With wall 32 units off on both sides along y, the ball patrols along x; with either side
    // open, or no wall type, it patrols along y.
    const bool corridor = wall &&
                          rt::world().any_overlap_shape(e.shape_at(e.x, e.y - 32), wall, &e) &&
                          rt::world().any_overlap_shape(e.shape_at(e.x, e.y + 32), wall, &e);
    if (corridor)
      e.hspeed = 3;
    else
      e.vspeed = 3;
  });
}

}  // namespace

bool set_field(rt::Entity& e, const char* field, double v) {
  return rt::field_set(e, field, rt::FieldValue(v));
}

void bush_carpet(const CarpetTypes& t) {
  rt::World& w = rt::world();
  if (t.bush) {
    for (int i = 2; i <= 41; ++i) {
      for (int j = 2; j <= 41; ++j) {
        rt::Entity* b = w.create(*t.bush, 32.0 * i, 32.0 * j);
        if (!b || !b->alive()) continue;
        const rt::OrientedBox s = b->shape();
        // Tested at the size the bush was created with, before the random scale below, and leaving
        // out the bush itself.
        if ((t.wall && w.any_overlap_shape(s, t.wall, b)) ||
            (t.wall_hole && w.any_overlap_shape(s, t.wall_hole, b))) {
          w.destroy(b);
          continue;
        }
        set_scale(*b, 0.9 + rt::random(0.2));
        if (rt::random(20) <= 1) set_field(*b, "berries", 1);
      }
    }
  }
  // Runs once the whole carpet is down, since a coin's size depends on the bushes that stayed.
  if (t.coin && t.bush) {
    w.each(t.coin, [&](rt::Entity& c) {
      if (w.any_overlap_shape(c.shape(), t.bush, &c)) set_scale(c, 2.5);
    });
  }
}

std::function<void()> level_hook(int n) {
  switch (n) {
    case 3:
      return [] {
        each("obj_bush", [](rt::Entity& e) {
          if (e.id % 2 == 0) set_field(e, "berries", 1);
        });
      };
    case 5:
    case 10:
    case 40:
    case 47:
      return no_invisible_shadows;
    case 7:
      return [] {
        bush_carpet({type("obj_bush"), type("obj_wall"), type("obj_wall_hole"), type("obj_coin")});
      };
    case 17:
    case 43:
    case 45:
      return berries_flip_each;
    case 18:
      return [] {
        // The range grows with the rock: a scale of 1.5 gives 255.
        each("obj_big_rock",
             [](rt::Entity& e) { set_field(e, "extended_range", 170 * e.image_xscale); });
      };
    case 19:
      return
          [] { each("obj_wall", [](rt::Entity& e) { set_field(e, "z2", 32 + rt::random(96)); }); };
    case 20:
      return [] {
        scale_each("obj_pine_tree", 1, 0.25);
        scale_each("obj_bush", 1, 0.25);
        scale_each("obj_rock_round", 1, 0.25);
        berries_flip_each();
      };
    case 21:
      return [] {
        scale_each("obj_pine_tree", 1, 0.2);
        berries_all(1);
      };
    case 27:
      return [] { each("obj_fan", [](rt::Entity& e) { set_field(e, "check_collide", 0); }); };
    case 33:
      return [] {
        // Drawn once, outside the walk, so the palms share one size; scale_each would give each
        // its own.
        const double s = 1 + rt::random(0.3);
        each("obj_palm_tree", [s](rt::Entity& e) { set_scale(e, s); });
      };
    case 38:
      return [] { berries_all(1); };
    case 39:
      // One flip settles all bushes together, where berries_flip_each flips for each bush.
      return [] { berries_all(rt::random_coin() ? 1 : 0); };
    case 41:
      return [] {
        spike_patrols();
        berries_flip_each();
      };
    case 48:
      return [] {
        scale_each("obj_birch_tree", 1, 0.2);
        scale_each("obj_pine_tree", 0.95, 0.1);
        scale_each("obj_bush", 1, 0.2);
      };
    default:
      return {};
  }
}

bool level_shades_invisible_footprints(int n) {
  return n == 40 || n == 47;
}

}  // namespace levels
