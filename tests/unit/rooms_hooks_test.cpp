// The room hooks: the bush carpet's fixed serial numbers, its free cells
// and enlarged coins, random wall heights and shadowless invisible walls.
#include <gtest/gtest.h>

#include <set>

#include "levels/room_hooks.hpp"
#include "runtime/random.hpp"
#include "runtime/world.hpp"
#include "world/walls.hpp"

namespace {

int next_serial = 0;

// Stand-ins with the parts the carpet reads: a bush takes the next serial
// number and a random turn in its create handler, as bushes do.
struct hook_test_bush : rt::Entity {
  double berries = 0;
  int serial = -1;
  void create() override {
    serial = next_serial++;
    image_angle = rt::random(360);
  }
};
struct hook_test_coin : rt::Entity {
  void create() override { image_xscale = image_yscale = 1.5; }
};
RT_TYPE(hook_test_bush, rt::Entity,
        {.mask = rt::Mask::sized(24, 24, 12, 12),
         .fields = {rt::field("berries", &hook_test_bush::berries)}});
RT_TYPE(hook_test_coin, rt::Entity, {.mask = rt::Mask::sized(10, 10, 5, 5)});

class Hooks : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::world().clear_all();
    rt::random_set_seed(7);
    next_serial = 0;
  }
  void TearDown() override { rt::world().clear_all(); }
};

TEST_F(Hooks, BushCarpetKeepsSerialNumbersWhateverIsBlocked) {
  rt::World& w = rt::world();
  // Two bushes placed before the hook; a wall block and a wall hole on the carpet.
  w.create(rt::type_of<hook_test_bush>(), 10, 10);
  w.create(rt::type_of<hook_test_bush>(), 20, 10);
  rt::Entity* wall = w.make(rt::type_of<obj_wall>(), 320, 320);
  wall->image_xscale = 4;
  wall->create();
  w.create(rt::type_of<obj_wall_hole>(), 640, 640);
  rt::Entity* in_bush = w.create(rt::type_of<hook_test_coin>(), 32 * 10 + 4, 32 * 12);
  rt::Entity* clear = w.create(rt::type_of<hook_test_coin>(), 1500, 1500);
  levels::bush_carpet({&rt::type_of<hook_test_bush>(), &rt::type_of<obj_wall>(),
                       &rt::type_of<obj_wall_hole>(), &rt::type_of<hook_test_coin>()});
  const int P = 2;
  EXPECT_EQ(next_serial, P + 1600);
  int grown = 0, berries = 0;
  std::set<std::pair<int, int>> cells;
  w.each(&rt::type_of<hook_test_bush>(), [&](rt::Entity& e) {
    auto& b = static_cast<hook_test_bush&>(e);
    if (b.serial < P) return;
    ++grown;
    berries += b.berries >= 0.5;
    const int i = static_cast<int>(b.x / 32), j = static_cast<int>(b.y / 32);
    cells.insert({i, j});
    EXPECT_EQ(b.serial, P + 40 * (i - 2) + (j - 2));
    EXPECT_GE(b.image_xscale, 0.9);
    EXPECT_LT(b.image_xscale, 1.1);
    EXPECT_EQ(b.image_xscale, b.image_yscale);
  });
  // The wall covers cells 10..13 of row 10 and the bushes that reach into it.
  EXPECT_FALSE(cells.count({11, 10}));
  EXPECT_FALSE(cells.count({20, 20}));  // under the wall hole
  EXPECT_TRUE(cells.count({2, 2}));
  EXPECT_TRUE(cells.count({41, 41}));
  EXPECT_LT(grown, 1600);
  EXPECT_GT(grown, 1500);
  EXPECT_GT(berries, grown / 50);
  EXPECT_LT(berries, grown / 10);
  EXPECT_EQ(in_bush->image_xscale, 2.5);
  EXPECT_EQ(clear->image_xscale, 1.5);
}

TEST_F(Hooks, RandomWallHeightsAndShadowlessInvisibleWalls) {
  for (int i = 0; i < 20; ++i) rt::world().create(rt::type_of<obj_wall>(), 64.0 * i, 0);
  auto* inv = static_cast<obj_invisible_wall*>(
      rt::world().create(rt::type_of<obj_invisible_wall>(), 0, 64));
  levels::level_hook(19)();
  std::set<double> heights;
  rt::with<obj_wall>([&](obj_wall& w) {
    EXPECT_GE(w.z2, 32);
    EXPECT_LT(w.z2, 128);
    heights.insert(w.z2);
  });
  EXPECT_GT(heights.size(), 15u);
  EXPECT_EQ(inv->shadows, 1);
  levels::level_hook(5)();
  EXPECT_EQ(inv->shadows, 0);
}

TEST_F(Hooks, OnlyTheNineteenLevelsHaveHooks) {
  const std::set<int> with = {3,  5,  7,  10, 17, 18, 19, 20, 21, 27,
                              33, 38, 39, 40, 41, 43, 45, 47, 48};
  for (int n = 1; n <= 49; ++n)
    EXPECT_EQ(static_cast<bool>(levels::level_hook(n)), with.count(n) == 1) << n;
  EXPECT_TRUE(levels::level_shades_invisible_footprints(40));
  EXPECT_TRUE(levels::level_shades_invisible_footprints(47));
  EXPECT_FALSE(levels::level_shades_invisible_footprints(5));
}

}  // namespace
