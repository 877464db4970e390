// Queries: masks that scale and turn, overlaps at a position, against a
// circle, a rectangle and a point, box gaps, by-type counts and nearest,
// and activation by every route. Each query is checked against a brute
// force answer over a crowded room so that the grid cannot drift from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/loop.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace {

struct obj_block_test : rt::Entity {};
struct obj_small_block_test : obj_block_test {};
struct obj_ghost_test : rt::Entity {};  // no mask
struct obj_probe_test : rt::Entity {};
RT_TYPE(obj_block_test, rt::Entity, {.mask = rt::Mask::sized(32, 32)});
RT_TYPE(obj_small_block_test, obj_block_test, {.mask = rt::Mask::sized(8, 8, 4, 4)});
RT_TYPE(obj_ghost_test, rt::Entity);
RT_TYPE(obj_probe_test, rt::Entity, {.mask = rt::Mask::sized(10, 10, 5, 5)});

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::game_shutdown();
    rt::rooms_reset();
    rt::game_begin();
  }
  void TearDown() override { rt::game_shutdown(); }
};

TEST_F(QueryTest, MaskScalesAndTurns) {
  auto* b = rt::instance_create<obj_block_test>(100, 100);
  EXPECT_TRUE(rt::collision_point<obj_block_test>(100, 100));  // the top-left corner belongs
  EXPECT_TRUE(rt::collision_point<obj_block_test>(131.9, 131.9));
  EXPECT_FALSE(rt::collision_point<obj_block_test>(132, 120));  // the far edge does not
  b->image_xscale = 2;
  rt::world().touch(b);
  EXPECT_TRUE(rt::collision_point<obj_block_test>(160, 120));
  // A negative scale mirrors the box about its origin.
  b->image_xscale = -1;
  rt::world().touch(b);
  EXPECT_TRUE(rt::collision_point<obj_block_test>(80, 110));
  EXPECT_FALSE(rt::collision_point<obj_block_test>(110, 110));
  // Turned 90 degrees counter-clockwise on screen: +x turns to -y.
  b->image_xscale = 1;
  b->image_angle = 90;
  rt::world().touch(b);
  EXPECT_TRUE(rt::collision_point<obj_block_test>(110, 80));
  EXPECT_FALSE(rt::collision_point<obj_block_test>(110, 110));
  // Turned 45 degrees the corner pokes out past the unturned box.
  b->image_angle = 45;
  rt::world().touch(b);
  rt::Box box = b->bbox();
  EXPECT_NEAR(box.right - box.left, 32 * std::sqrt(2.0), 1e-9);
  EXPECT_TRUE(rt::collision_circle<obj_block_test>(100 + 32 * std::sqrt(2.0) + 1, 100, 1.5));
  EXPECT_FALSE(rt::collision_circle<obj_block_test>(100 + 32 * std::sqrt(2.0) + 1, 100 - 20, 1.5));
}

TEST_F(QueryTest, OverlapsAtPositionAndOffsetTouchingIsNotOverlap) {
  auto* wall = rt::instance_create<obj_block_test>(0, 0);
  auto* p = rt::instance_create<obj_probe_test>(50, 16);
  EXPECT_FALSE(rt::place_meeting<obj_block_test>(*p, p->x, p->y));
  EXPECT_TRUE(rt::place_meeting<obj_block_test>(*p, 36, 16));   // 31..41 overlaps 0..32
  EXPECT_FALSE(rt::place_meeting<obj_block_test>(*p, 37, 16));  // 32..42 only touches
  EXPECT_EQ(rt::instance_place<obj_block_test>(*p, 30, 16), wall);
  // An instance never meets itself; a maskless one meets nothing.
  auto* w2 = rt::instance_create<obj_block_test>(200, 0);
  EXPECT_FALSE(rt::place_meeting<obj_block_test>(*w2, w2->x, w2->y));
  auto* g = rt::instance_create<obj_ghost_test>(10, 10);
  EXPECT_FALSE(rt::place_meeting<obj_block_test>(*g, 10, 10));
  EXPECT_EQ(rt::collision_rectangle<obj_ghost_test>(0, 0, 100, 100), nullptr);
  // Gap between boxes.
  EXPECT_DOUBLE_EQ(rt::distance_to_object(*p, *wall), 45 - 32);
  EXPECT_DOUBLE_EQ(rt::distance_to_object(*wall, *w2), 200 - 32);
  p->y = 16 + 40;  // probe box 51..61 in y: gap (13, 19)
  EXPECT_DOUBLE_EQ(rt::distance_to_object(*p, *wall), std::hypot(13, 19));
  EXPECT_DOUBLE_EQ(rt::distance_to_object<obj_block_test>(*p), std::hypot(13, 19));
}

// The grid against brute force, with moves between queries that the grid
// must follow (positions written directly, as game code does).
TEST_F(QueryTest, GridAgreesWithBruteForceWhileInstancesMove) {
  rt::random_set_seed(7);
  std::vector<rt::Entity*> all;
  for (int i = 0; i < 400; ++i) {
    rt::Entity* e = i % 3 ? static_cast<rt::Entity*>(rt::instance_create<obj_block_test>(0, 0))
                          : rt::instance_create<obj_small_block_test>(0, 0);
    e->x = rt::random_range(-200, 3000);
    e->y = rt::random_range(-200, 3000);
    e->image_angle = rt::irandom_below(4) == 0 ? rt::random(360) : 0;
    e->image_xscale = rt::irandom_below(10) == 0 ? 60 : 1;  // a few huge ones
    all.push_back(e);
  }
  auto* probe = rt::instance_create<obj_probe_test>(0, 0);
  for (int round = 0; round < 300; ++round) {
    // Move some through plain field writes, then let a phase pass.
    for (int k = 0; k < 5; ++k) {
      rt::Entity* e = all[rt::irandom_below(static_cast<int>(all.size()))];
      e->x += rt::random_range(-300, 300);
      e->y += rt::random_range(-300, 300);
    }
    rt::game_step();
    double qx = rt::random_range(-200, 3000), qy = rt::random_range(-200, 3000);
    double r = rt::random_range(0, 80);
    probe->x = qx, probe->y = qy;
    rt::OrientedBox ps = probe->shape();
    rt::Entity* want_shape = nullptr;
    rt::Entity* want_circle = nullptr;
    rt::Entity* want_point = nullptr;
    rt::Entity* want_rect = nullptr;
    rt::Box rect{qx, qy, qx + r, qy + r / 2};
    for (rt::Entity* e : all) {
      rt::OrientedBox s = e->shape();
      if (!want_shape && ps.overlaps(s)) want_shape = e;
      if (!want_circle && s.overlaps_circle(qx, qy, r)) want_circle = e;
      if (!want_point && s.contains(qx, qy)) want_point = e;
      if (!want_rect && s.overlaps_box(rect)) want_rect = e;
    }
    ASSERT_EQ(rt::instance_place<obj_block_test>(*probe, qx, qy), want_shape) << round;
    ASSERT_EQ(rt::collision_circle<obj_block_test>(qx, qy, r), want_circle) << round;
    ASSERT_EQ(rt::collision_point<obj_block_test>(qx, qy), want_point) << round;
    ASSERT_EQ(rt::collision_rectangle<obj_block_test>(qx, qy, qx + r, qy + r / 2), want_rect)
        << round;
  }
}

TEST_F(QueryTest, ByTypeQueriesIncludeDescendantsInCreationOrder) {
  auto* a = rt::instance_create<obj_small_block_test>(100, 0);
  auto* b = rt::instance_create<obj_block_test>(10, 0);
  auto* c = rt::instance_create<obj_small_block_test>(10, 0);  // as near as b, made later
  EXPECT_EQ(rt::instance_number<obj_block_test>(), 3);
  EXPECT_EQ(rt::instance_number<obj_small_block_test>(), 2);
  EXPECT_EQ(rt::instance_nearest<obj_block_test>(0, 0), b);
  EXPECT_EQ(rt::instance_nearest<obj_small_block_test>(0, 0), c);
  EXPECT_EQ(rt::instance_furthest<obj_block_test>(0, 0), a);
  std::vector<int> seen;
  rt::with<obj_block_test>([&](obj_block_test& e) {
    seen.push_back(e.id);
    // Made during the walk: not visited by it.
    if (seen.size() == 1) rt::instance_create<obj_block_test>(0, 0);
  });
  EXPECT_EQ(seen, (std::vector<int>{a->id, b->id, c->id}));
  EXPECT_FALSE(rt::instance_exists<obj_ghost_test>());
  EXPECT_EQ(rt::instance_nearest<obj_ghost_test>(0, 0), nullptr);
}

TEST_F(QueryTest, DeactivatedInstancesRunNothingAndNoQueryFindsThem) {
  auto* keep = rt::instance_create<obj_probe_test>(0, 0);
  auto* near = rt::instance_create<obj_block_test>(100, 100);
  auto* far = rt::instance_create<obj_block_test>(2000, 100);
  auto* small = rt::instance_create<obj_small_block_test>(130, 100);
  int far_id = far->id;
  // Everything but one, then a region back.
  rt::instance_deactivate_all(keep);
  EXPECT_TRUE(keep->active());
  EXPECT_EQ(rt::instance_number<obj_block_test>(), 0);
  EXPECT_EQ(rt::collision_point<obj_block_test>(110, 110), nullptr);
  EXPECT_EQ(rt::find(far_id), nullptr);
  EXPECT_FALSE(rt::instance_exists(far_id));
  // Partly inside counts: small spans 126..134, the region ends at 128.
  rt::instance_activate_region(0, 0, 128, 200, true);
  EXPECT_TRUE(near->active());
  EXPECT_TRUE(small->active());
  EXPECT_FALSE(far->active());
  EXPECT_EQ(rt::instance_number<obj_block_test>(), 2);
  // By type, descendants included.
  rt::instance_deactivate_object<obj_block_test>();
  EXPECT_FALSE(small->active());
  rt::instance_activate_object<obj_small_block_test>();
  EXPECT_TRUE(small->active());
  EXPECT_FALSE(near->active());
  // One instance by id.
  rt::instance_activate_object(far_id);
  EXPECT_EQ(rt::find(far_id), far);
  // Wholly outside a region.
  rt::instance_activate_all();
  rt::instance_deactivate_region(0, 0, 500, 500, false, nullptr);
  EXPECT_FALSE(far->active());
  EXPECT_TRUE(near->active());
  EXPECT_TRUE(keep->active());
  // An inactive instance's moves are followed once it is back.
  far->x = 100;
  rt::instance_activate_all();
  EXPECT_EQ(rt::collision_point<obj_block_test>(101, 101), near);
  rt::instance_destroy(near);
  EXPECT_EQ(rt::collision_point<obj_block_test>(101, 101), far);
}

// Each walk sees activity as it is when it reaches an instance: one woken
// further on is visited, one put to sleep is not, one made is not, and one
// changed into the walk's type further on is visited as it.
TEST_F(QueryTest, WalksSeeActivityAsItIsAtEachInstance) {
  std::vector<obj_block_test*> v;
  for (int i = 0; i < 5; ++i) v.push_back(rt::instance_create<obj_block_test>(40.0 * i, 0));
  rt::world().deactivate(v[3]);
  std::vector<int> seen;
  int small_id = 0;
  rt::with<obj_block_test>([&](obj_block_test& e) {
    seen.push_back(e.id);
    if (&e == v[0]) {
      rt::world().activate(v[3]);
      rt::world().deactivate(v[1]);
      small_id = rt::instance_create<obj_small_block_test>(0, 0)->id;
    }
  });
  EXPECT_EQ(seen, (std::vector<int>{v[0]->id, v[2]->id, v[3]->id, v[4]->id}));
  const int id = rt::instance_create<obj_block_test>(0, 0)->id;
  seen.clear();
  rt::with<obj_small_block_test>([&](obj_small_block_test& e) {
    seen.push_back(e.id);
    if (seen.size() == 1) rt::instance_change<obj_small_block_test>(rt::find(id), false);
  });
  EXPECT_EQ(seen, (std::vector<int>{small_id, id}));
  EXPECT_EQ(rt::instance_number<obj_small_block_test>(), 2);
  EXPECT_EQ(rt::instance_number<obj_block_test>(), 6);  // the one asleep is not counted
}

// The store keeps the awake apart from the asleep: through sleep, waking,
// moves while asleep, type changes, deaths and reclaims, its counts, walks
// and region wake-ups agree with a plain look over every instance.
TEST_F(QueryTest, StoreAgreesWithBruteForceThroughSleepAndDeath) {
  rt::random_set_seed(11);
  for (int i = 0; i < 300; ++i) {
    const double x = rt::random(3000), y = rt::random(3000);
    if (i % 3 == 0)
      rt::instance_create<obj_block_test>(x, y);
    else if (i % 3 == 1)
      rt::instance_create<obj_small_block_test>(x, y);
    else
      rt::instance_create<obj_ghost_test>(x, y);
  }
  rt::World& w = rt::world();
  auto live = [&] {
    std::vector<rt::Entity*> out;
    for (rt::Entity* e : w.instances())
      if (e->alive()) out.push_back(e);
    return out;
  };
  auto pick = [&]() -> rt::Entity* {
    auto all = live();
    return all.empty() ? nullptr : all[rt::irandom_below(static_cast<int>(all.size()))];
  };
  auto meets = [](const rt::Box& b, const rt::Box& r) {
    return b.left <= r.right && r.left <= b.right && b.top <= r.bottom && r.top <= b.bottom;
  };
  const rt::TypeInfo* kinds[] = {nullptr, &rt::type_of<obj_block_test>(),
                                 &rt::type_of<obj_small_block_test>(),
                                 &rt::type_of<obj_ghost_test>()};
  for (int round = 0; round < 400; ++round) {
    for (int k = 0; k < 10; ++k) {
      rt::Entity* e = pick();
      if (!e) break;
      switch (rt::irandom_below(7)) {
        case 0: w.deactivate(e); break;
        case 1: w.activate(e); break;
        case 2: rt::instance_destroy(e); break;
        case 3: rt::instance_create<obj_ghost_test>(rt::random(3000), rt::random(3000)); break;
        case 4:
          // Moved while asleep, then told.
          e->x = rt::random(3000);
          e->y = rt::random(3000);
          w.touch(e);
          break;
        case 5:
          if (e->is(rt::type_of<obj_block_test>()))
            rt::instance_change<obj_ghost_test>(e, false);
          else
            rt::instance_change<obj_small_block_test>(e, false);
          break;
        default: w.reclaim(); break;
      }
    }
    for (const rt::TypeInfo* t : kinds) {
      std::vector<rt::Entity*> want, got, want_asleep, got_asleep;
      for (rt::Entity* e : live())
        if (!t || e->is(*t)) (e->active() ? want : want_asleep).push_back(e);
      w.each(t, [&](rt::Entity& e) { got.push_back(&e); });
      w.each_asleep(t, [&](rt::Entity& e) { got_asleep.push_back(&e); });
      ASSERT_EQ(got, want) << round;
      ASSERT_EQ(got_asleep, want_asleep) << round;
      ASSERT_EQ(w.count(t), static_cast<int>(want.size())) << round;
      if (!want.empty()) ASSERT_EQ(w.nth(t, static_cast<int>(want.size()) - 1), want.back());
    }
    const double rx = rt::random(2500), ry = rt::random(2500);
    const rt::Box r{rx, ry, rx + 500, ry + 400};
    std::vector<rt::Entity*> want, got;
    for (rt::Entity* e : live())
      if (!e->active() && meets(e->bbox(), r)) want.push_back(e);
    w.asleep_meeting(r, got);
    ASSERT_EQ(got, want) << round;
    if (round % 5 == 0) {
      rt::instance_activate_region(r.left, r.top, 500, 400, true);
      for (rt::Entity* e : want) ASSERT_TRUE(e->active()) << round;
    }
  }
}

}  // namespace
