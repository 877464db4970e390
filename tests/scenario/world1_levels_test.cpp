// The Hedge's levels as they are laid out in data/rooms: the behaviours
// their records name, played in the real rooms through the whole game.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "levels/level_records.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/script.hpp"
#include "runtime/loop.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/level_room.hpp"
#include "world/bombs.hpp"
#include "world/coin.hpp"
#include "world/fire.hpp"
#include "world/gate.hpp"
#include "world/plants.hpp"
#include "world/sparkle.hpp"
#include "world/switch.hpp"

namespace {

constexpr int key_enter = 13;

class World1Levels : public testsupport::LevelRoomTest {
 protected:
  // Each entry begins the game anew, so every case sees a fresh first visit.
  void goto_level(int n) {
    rt::game_begin();
    begun_ = true;
    LevelRoomTest::goto_level(n);
  }
};

// ---- level 6: each switch sinks its own gate only ----

TEST_F(World1Levels, LevelSixSwitchSinksOnlyTheGateOfItsIdAndPutsOutItsOwnSparkle) {
  for (int id : {17, 0, 18, 23}) {
    SCOPED_TRACE("gate id " + std::to_string(id));
    goto_level(6);
    start_playing();
    obj_switch* sw = nullptr;
    for (obj_switch* s : every<obj_switch>())
      if (s->gate_id == id) sw = s;
    ASSERT_NE(sw, nullptr);
    auto sparkles_of = [&](int want) {
      int n = 0;
      for (obj_sparkle* s : every<obj_sparkle>()) n += s->gate_id == want;
      return n;
    };
    ASSERT_EQ(sparkles_of(id), 1);
    const int other = id == 0 ? 1 : 0;
    ASSERT_EQ(sparkles_of(other), 1);

    player()->set_phy_position(sw->x, sw->y);
    player()->set_phy_velocity(0, 0);
    rt::game_step();
    EXPECT_EQ(sw->activated, 1);
    for (int i = 0; i < 5; ++i) rt::game_step();
    int sinking = 0;
    for (obj_gate* g : every<obj_gate>()) {
      if (g->gate_id == id) {
        EXPECT_LT(g->opened, 0);
        ++sinking;
      } else {
        EXPECT_EQ(g->opened, 0) << "gate " << g->gate_id;
      }
    }
    EXPECT_EQ(sinking, 1);
    EXPECT_EQ(sparkles_of(id), 0);
    EXPECT_EQ(sparkles_of(other), 1);
    // Sunk through in 25 steps, gone on the 26th.
    EXPECT_TRUE(until(
        [&] {
          for (obj_gate* g : every<obj_gate>())
            if (g->gate_id == id) return false;
          return true;
        },
        30));
    EXPECT_EQ(static_cast<int>(every<obj_gate>().size()), 23);
    rt::game_shutdown();
  }
}

// ---- level 5: the far gate's pipe blinks from the first step ----

TEST_F(World1Levels, LevelFivePipeGoesOutAtOnceThenBlinksEveryNinetyStepsAndTheCardHoldsIt) {
  goto_level(5);
  ASSERT_EQ(static_cast<int>(every<obj_fire_pipe>().size()), 1);
  obj_fire_pipe& pipe = *every<obj_fire_pipe>()[0];
  EXPECT_EQ(pipe.toggled, 0);
  rt::game_step();
  EXPECT_EQ(pipe.toggled, 1) << "out on the first step after the room starts";
  // The start card opens: the count stands while it is open.
  ASSERT_TRUE(until([] { return global.pause == 1; }, 10));
  const double held = pipe.toggled;
  for (int i = 0; i < 200; ++i) rt::game_step();
  EXPECT_EQ(pipe.toggled, held);
  press(key_enter);
  ASSERT_TRUE(until([] { return global.pause == 0; }, 30));
  // From here on count the unpaused steps of each phase.
  auto phase = [&](double state) {
    int n = 0;
    while (pipe.toggled == state && n < 400) {
      rt::game_step();
      ++n;
    }
    return n;
  };
  // A timer armed within the timer pass counts from the next step: a dark
  // phase shows 90 steps and a lit one 90 (as the fire tests hold).
  const int rest_left = phase(1);
  EXPECT_GT(rest_left, 0);
  EXPECT_LE(rest_left, 90);
  EXPECT_EQ(phase(0), 90) << "burns 90 steps";
  EXPECT_EQ(phase(1), 90) << "rests";
  EXPECT_EQ(phase(0), 90);
}

// ---- level 2: the pile throws its bombs up and to the left ----

TEST_F(World1Levels, LevelTwoPileSendsEveryBombTowardAHundredAndThirtyFiveDegrees) {
  goto_level(2);
  start_playing();
  ASSERT_EQ(static_cast<int>(every<obj_bomb_pile>().size()), 1);
  obj_bomb_pile& pile = *every<obj_bomb_pile>()[0];
  obj_player& dog = *player();
  std::set<int> seen;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    // At the pile from its right, fast, as the bodies meet.
    dog.set_phy_position(pile.x + 32, pile.y);
    dog.set_phy_velocity(-4, 0);
    dog.speed_prev = 8;
    obj_bomb* bomb = nullptr;
    ASSERT_TRUE(until(
        [&] {
          for (obj_bomb* b : every<obj_bomb>())
            if (!seen.count(b->id)) bomb = b;
          return bomb != nullptr;
        },
        20));
    seen.insert(bomb->id);
    const double x0 = bomb->x, y0 = bomb->y;
    EXPECT_NEAR(bomb->move_to_x - x0, 45 * std::cos(135 * M_PI / 180), 1e-6);
    EXPECT_NEAR(bomb->move_to_y - y0, -45 * std::sin(135 * M_PI / 180), 1e-6);
    // It slides there: up and to the left on the screen.
    const int id = bomb->id;
    dog.set_phy_position(pile.x + 200, pile.y + 40);
    dog.set_phy_velocity(0, 0);
    rt::game_step();
    ASSERT_TRUE(rt::instance_exists(id));
    EXPECT_LT(bomb->x, x0);
    EXPECT_LT(bomb->y, y0);
    EXPECT_NEAR(std::atan2(y0 - bomb->y, bomb->x - x0) * 180 / M_PI, 135, 1);
    // The pile's cooldown.
    for (int i = 0; i < 16; ++i) rt::game_step();
  }
}

// ---- level 7: the carpet, its clearings and its coins ----

TEST_F(World1Levels, LevelSevenCarpetKeepsItsSerialsTheStartClearAndTheCoinsItGrewOverEnlarged) {
  std::vector<std::pair<double, double>> first_ids;
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    goto_level(7);
    // Before any step: every carpet cell's serial is P + 40 (i - 2) + (j - 2).
    std::vector<obj_bush*> bushes = every<obj_bush>();
    ASSERT_GT(bushes.size(), 600u);
    std::vector<std::pair<double, double>> ids;
    for (obj_bush* b : bushes) {
      const int i = static_cast<int>(std::lround(b->x / 32)),
                j = static_cast<int>(std::lround(b->y / 32));
      ASSERT_EQ(b->x, 32 * i);
      ASSERT_EQ(b->y, 32 * j);
      EXPECT_EQ(b->bush_id, 40 * (i - 2) + (j - 2)) << b->x << "," << b->y;
      ids.emplace_back(b->x * 10000 + b->y, b->bush_id);
    }
    if (entry == 0)
      first_ids = ids;
    else
      EXPECT_EQ(ids, first_ids) << "the same cells grow on every entry";

    // Every coin grew over: all enlarged, also where a clearing takes the bush.
    std::vector<obj_coin*> coins = every<obj_coin>();
    ASSERT_EQ(coins.size(), 21u);
    for (obj_coin* c : coins) EXPECT_EQ(c->image_xscale, 2.5) << c->x << "," << c->y;
    start_playing();
    int cleared = 0, hidden = 0;
    for (obj_coin* c : every<obj_coin>()) {
      EXPECT_EQ(c->image_xscale, 2.5);
      bool in_bush = false;
      for (obj_bush* b : every<obj_bush>())
        in_bush |= std::fabs(b->x - c->x) < 16 + 10 && std::fabs(b->y - c->y) < 16 + 10;
      (in_bush ? hidden : cleared) += 1;
      if (in_bush) {
        EXPECT_FALSE(c->visible) << "the coins left in the bushes lie hidden";
      }
    }
    EXPECT_EQ(hidden, 8);
    EXPECT_EQ(cleared, 13);
    // The dog starts on clear ground.
    const obj_player& dog = *player();
    for (obj_bush* b : every<obj_bush>())
      EXPECT_FALSE(std::fabs(b->x - dog.phy_x()) < 64 && std::fabs(b->y - dog.phy_y()) < 64)
          << b->x << "," << b->y;
    rt::game_shutdown();
  }
}

}  // namespace
