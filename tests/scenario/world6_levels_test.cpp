// The Forest of Dawn's levels on their real rooms and the real game loop:
// what their records promise that only a layout can show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "levels/level_records.hpp"
#include "presentation/shadows.hpp"
#include "runtime/input/script.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/level_room.hpp"
#include "world/collectable.hpp"
#include "world/movers.hpp"
#include "world/obstacles.hpp"
#include "world/plants.hpp"
#include "world/scroll.hpp"

namespace {

constexpr int key_enter = 13;

class World6Levels : public testsupport::LevelRoomTest {
 protected:
  static bool body_active(const rt::Entity& e) {
    return e.body >= 0 && rt::phys::world().exists(e.body) && rt::phys::world().active(e.body);
  }
};

// ---- level 37: the fact in the open shed ----

// Fact 10 lies unseen inside the glade's open shed: never drawn, no blob,
// yet the dog takes it and its card opens; then the dog runs on through
// the shed, whose door is drawn open and whose body never stops it.
TEST_F(World6Levels, Level37HiddenFactInTheOpenShedIsTakenAndTheDogRunsThrough) {
  goto_level(37);
  start_playing();
  ASSERT_EQ(every<obj_scroll>().size(), 1u);
  obj_scroll& scroll = *every<obj_scroll>()[0];
  EXPECT_EQ(scroll.number, 10);
  EXPECT_FALSE(scroll.visible) << "nothing marks the spot";
  EXPECT_TRUE(scroll.dark) << "so it casts no blob either";
  const int with_scroll = blob_draws();
  ASSERT_GE(with_scroll, 0);

  ASSERT_EQ(every<obj_small_shed>().size(), 1u);
  obj_small_shed& shed = *every<obj_small_shed>()[0];
  EXPECT_EQ(shed.opened, 1);
  EXPECT_EQ(shed.obstacle_model(), global.mod_small_shed_opened);
  EXPECT_FALSE(body_active(shed));
  EXPECT_LT(std::fabs(shed.x - scroll.x), 36);
  EXPECT_LT(std::fabs(shed.y - scroll.y), 36);

  obj_player* dog = player();
  ASSERT_NE(dog, nullptr);
  const double sx = scroll.x, sy = scroll.y;
  rt::instance_destroy(&scroll);
  EXPECT_EQ(blob_draws(), with_scroll) << "the hidden scroll drew no blob";
  goto_level(37);
  start_playing();
  dog = player();
  dog->set_phy_position(sx, sy);
  ASSERT_TRUE(until([] { return global.pause == 1; }, 10));
  EXPECT_EQ(controller()->pause_type, pause_message);
  EXPECT_TRUE(every<obj_scroll>().empty());
  press(key_enter);
  ASSERT_TRUE(until([] { return global.pause == 0; }, 30));

  // West of the shed, pushed east: out the far side.
  const obj_small_shed& s = *every<obj_small_shed>()[0];
  dog->set_phy_position(s.x - 80, s.y);
  for (int i = 0; i < 60; ++i) {
    dog->set_phy_velocity(4, 0);
    rt::game_step();
  }
  EXPECT_GT(dog->phy_x(), s.x + 36 + 12);
}

// ---- levels 36 and 37: the trailer's rooms ----

// The trailer's forest rooms hold the same entities, settings and foods in
// and out of it.
TEST_F(World6Levels, TrailerForestRoomsAreTheSameInAndOutOfTheTrailer) {
  using Thing = std::tuple<std::string, double, double, double, bool, bool>;
  auto snapshot = [&] {
    std::vector<Thing> out;
    for (rt::Entity* e : rt::world().instances()) {
      if (!e || !e->alive()) continue;
      const auto* f = e->is(rt::type_of<obj_collectable>()) ? static_cast<obj_collectable*>(e)
                                                              : nullptr;
      out.emplace_back(e->type_name(), e->xstart, e->ystart, f ? f->food : -1, e->visible,
                       body_active(*e));
    }
    return out;
  };
  for (int level : {36, 37}) {
    goto_level(level, false);
    const auto play = snapshot();
    goto_level(level, true);
    const auto trailer = snapshot();
    EXPECT_EQ(play, trailer) << "level " << level;
    EXPECT_GT(play.size(), 40u) << "level " << level;
  }
  global.trailer = 0;
}

// ---- level 42: the sunken fries and the nearly level ball ----

// The fries lie sunk in the ridge's shade: drawn 3 units lower than the
// other foods, with the shaded texture and no blob; the others cast theirs.
TEST_F(World6Levels, Level42SunkenFriesFloatLowerShadedAndCastNoBlob) {
  struct Food {
    int index;
    double centre;
    bool shaded;
  };
  const Food foods[] = {{food_apple, 16, false},
                        {food_hot_dog, 16, false},
                        {food_sandwich, 16, false},
                        {food_french_fries, 13, true}};
  goto_level(42);
  start_playing();
  rt::game_step();
  for (const Food& f : foods) {
    obj_collectable* e = food(f.index);
    ASSERT_NE(e, nullptr) << "food " << f.index;
    EXPECT_EQ(e->z + 16, f.centre) << "food " << f.index;
    const int usual = f.index == food_french_fries ? global.txt_french_fries : global.txt_white;
    const int shade = f.index == food_french_fries ? global.txt_drk_french_fries : global.txt_gray;
    EXPECT_EQ(e->my_texture, f.shaded ? shade : usual) << "food " << f.index;
    const int before = blob_draws();
    ASSERT_GE(before, 0);
    rt::instance_destroy(e);
    EXPECT_EQ(before - blob_draws(), f.shaded ? 0 : 1) << "food " << f.index;
  }
}

// The ball placed at (3, -0.5) rolls right and a little up until the wall,
// then comes back down the very same line.
TEST_F(World6Levels, Level42NearlyLevelBallTurnsBackAlongItsOwnLine) {
  goto_level(42);
  start_playing();
  obj_spike_ball* ball = nullptr;
  for (obj_spike_ball* b : every<obj_spike_ball>())
    if (b->x_speed == 3 && b->y_speed == -0.5) ball = b;
  ASSERT_NE(ball, nullptr);
  const double x0 = ball->x, y0 = ball->y;
  auto off_line = [&] { return std::fabs((ball->y - y0) + (ball->x - x0) / 6); };
  ASSERT_TRUE(until([&] { return ball->x_speed < 0; }, 400));
  EXPECT_GT(ball->x, x0 + 300) << "it went well to the right";
  EXPECT_LT(ball->y, y0 - 50) << "and somewhat up";
  EXPECT_EQ(ball->y_speed, 0.5);
  EXPECT_LT(off_line(), 1.0);
  for (int i = 0; i < 60; ++i) {
    rt::game_step();
    EXPECT_LT(off_line(), 1.0) << "step " << i;
  }
  EXPECT_EQ(ball->x_speed, -3);
}

// ---- level 41: patrols from the walls ----

// A ball between two stubs, 32 above and 32 below, patrols its lane to the
// right; a ball in the open sweeps downward. Every ball is one or the other.
TEST_F(World6Levels, Level41BallsTakeTheirBeatFromTheWalls) {
  struct Ball {
    double x, y, h, v;
  };
  const Ball balls[] = {{400, 144, 0, 3},  {720, 144, 0, 3}, {1104, 144, 3, 0},
                        {1040, 400, 0, 3}, {752, 400, 0, 3}, {464, 400, 3, 0},
                        {400, 656, 0, 3},  {720, 656, 0, 3}, {1040, 656, 3, 0}};
  goto_level(41);
  const auto found = every<obj_spike_ball>();
  ASSERT_EQ(found.size(), std::size(balls));
  for (const Ball& b : balls) {
    const obj_spike_ball* hit = nullptr;
    for (const obj_spike_ball* f : found)
      if (f->xstart == b.x && f->ystart == b.y) hit = f;
    ASSERT_NE(hit, nullptr) << b.x << "," << b.y;
    EXPECT_EQ(hit->x_speed, b.h) << b.x << "," << b.y;
    EXPECT_EQ(hit->y_speed, b.v) << b.x << "," << b.y;
  }
}

// ---- levels 38 and 39: berries by the hook ----

// Level 38 gives every bush berries; level 39 all or none, on each entry.
TEST_F(World6Levels, BerryHooksGiveEveryBushOrNone) {
  struct Case {
    int level;
    bool may_be_bare;
  };
  const Case cases[] = {{38, false}, {39, true}};
  for (const Case& c : cases) {
    for (int entry = 0; entry < 6; ++entry) {
      goto_level(c.level);
      const auto bushes = every<obj_bush>();
      ASSERT_GT(bushes.size(), 10u) << "level " << c.level;
      int with = 0;
      for (const obj_bush* b : bushes) with += b->berries == 1;
      if (c.may_be_bare)
        EXPECT_TRUE(with == 0 || with == static_cast<int>(bushes.size())) << "level " << c.level;
      else
        EXPECT_EQ(with, static_cast<int>(bushes.size())) << "level " << c.level;
    }
  }
}

}  // namespace
