// Ocean Beach's levels on their real rooms and the real game loop: what
// their records promise that only a layout can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "levels/level_records.hpp"
#include "runtime/loop.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/level_room.hpp"
#include "world/collectable.hpp"
#include "world/decor.hpp"
#include "world/gate.hpp"
#include "world/movers.hpp"
#include "world/switch.hpp"

namespace {

class World5Levels : public testsupport::LevelRoomTest {
 protected:
  void leave() {
    global.trailer = 0;
    rt::room_goto(rm_profile_select);
    rt::apply_pending();
  }
};

// Level 31: in the trailer its hot dog is a second portion of fries, the
// play-only shark off the pier's steps is gone and the trailer-only star
// fish lies there instead; in play one of each food.
TEST_F(World5Levels, Level31FoodsAndVariantsInPlayAndInTheTrailer) {
  struct Case {
    bool trailer;
    std::array<int, 4> foods;  // apples, hot dogs, sandwiches, fries
    std::size_t sharks, star_fish;
  };
  const Case cases[] = {{false, {1, 1, 1, 1}, 5, 7}, {true, {1, 0, 1, 2}, 4, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trailer ? "trailer" : "play");
    goto_level(31, c.trailer);
    std::array<int, 4> foods{};
    for (obj_collectable* f : every<obj_collectable>()) ++foods.at(static_cast<int>(f->food));
    EXPECT_EQ(foods, c.foods);
    EXPECT_EQ(every<obj_shark>().size(), c.sharks);
    EXPECT_EQ(every<obj_star_fish>().size(), c.star_fish);
    leave();
  }
}

// Levels 33 and 34: every switch sinks the gates of its own id and no other
// (34's id 0 included, set there on one switch and one gate).
TEST_F(World5Levels, EachSwitchSinksOnlyTheGateOfItsId) {
  struct Case {
    int level;
    std::size_t pairs;
  };
  for (const Case& c : {Case{33, 22}, Case{34, 11}}) {
    play(c.level);
    const std::size_t switches = every<obj_switch>().size();
    ASSERT_EQ(switches, c.pairs);
    ASSERT_EQ(every<obj_gate>().size(), c.pairs);
    const double home_x = player()->phy_x(), home_y = player()->phy_y();
    leave();
    for (std::size_t i = 0; i < switches; ++i) {
      play(c.level);
      obj_switch& s = *every<obj_switch>()[i];
      SCOPED_TRACE("level " + std::to_string(c.level) + ", switch of id " +
                   std::to_string(static_cast<int>(s.gate_id)));
      hold_dog(s.x, s.y);
      rt::game_step();
      ASSERT_EQ(s.activated, 1);
      hold_dog(home_x, home_y);
      for (int k = 0; k < 5; ++k) rt::game_step();
      int sinking = 0;
      for (obj_gate* g : every<obj_gate>()) {
        if (g->gate_id == s.gate_id) {
          EXPECT_LT(g->opened, 0) << "gate at " << g->x << "," << g->y;
          ++sinking;
        } else {
          EXPECT_EQ(g->opened, 0) << "gate of id " << g->gate_id << " at " << g->x << "," << g->y;
        }
      }
      EXPECT_EQ(sinking, 1);
      leave();
    }
  }
}

// Level 34: a gate set down without an id has id 0 and joins the room's
// pair of id 0: its switch sinks both.
TEST_F(World5Levels, Level34GateWithoutAnIdJoinsIdZero) {
  play(34);
  obj_switch* zero = nullptr;
  for (obj_switch* s : every<obj_switch>())
    if (s->gate_id == 0) zero = s;
  ASSERT_NE(zero, nullptr);
  // Off in the first cove's corner, clear of the way.
  auto* extra = rt::instance_create<obj_gate>(160, 540);
  extra->room_start();
  EXPECT_EQ(extra->gate_id, 0);
  const double home_x = player()->phy_x(), home_y = player()->phy_y();
  hold_dog(zero->x, zero->y);
  rt::game_step();
  hold_dog(home_x, home_y);
  for (int k = 0; k < 5; ++k) rt::game_step();
  int sinking = 0;
  for (obj_gate* g : every<obj_gate>()) {
    if (g->gate_id == 0) {
      EXPECT_LT(g->opened, 0) << "gate at " << g->x << "," << g->y;
      ++sinking;
    } else {
      EXPECT_EQ(g->opened, 0) << "gate of id " << g->gate_id;
    }
  }
  EXPECT_EQ(sinking, 2);
}

// Level 32: the first crab runs left and down at 2.5 units a step on each
// axis and, meeting the rocks, turns back along the same line.
TEST_F(World5Levels, Level32FirstCrabTurnsBackAlongItsLine) {
  play(32);
  std::vector<obj_spike_ball*> balls = every<obj_spike_ball>();
  ASSERT_EQ(balls.size(), 5u);
  obj_spike_ball& crab = *balls.front();
  EXPECT_EQ(crab.x_speed, -2.5);
  EXPECT_EQ(crab.y_speed, 2.5);
  const double line = crab.x + crab.y;  // it moves along x + y = const
  const double home_x = player()->phy_x(), home_y = player()->phy_y();
  int turns = 0;
  double last_vx = crab.x_speed;
  for (int s = 0; s < 600; ++s) {
    hold_dog(home_x, home_y);
    rt::game_step();
    ASSERT_NEAR(crab.x + crab.y, line, 1e-9) << "step " << s;
    ASSERT_EQ(crab.x_speed, -crab.y_speed) << "step " << s;
    ASSERT_EQ(std::abs(crab.x_speed), 2.5) << "step " << s;
    if (crab.x_speed != last_vx) ++turns;
    last_vx = crab.x_speed;
  }
  EXPECT_GE(turns, 2) << "it turns at both ends of its line";
}

// Level 34: the hot dog lies in the palms' shade: drawn with the gray
// texture and, being dark, left out of the blob shadows.
TEST_F(World5Levels, Level34HotDogLiesInShade) {
  play(34);
  int hot_dogs = 0;
  for (obj_collectable* f : every<obj_collectable>()) {
    const bool hot_dog = f->food == food_hot_dog;
    hot_dogs += hot_dog;
    EXPECT_EQ(f->dark, hot_dog) << "food " << f->food;
    if (hot_dog)
      EXPECT_EQ(f->my_texture, global.txt_gray);
    else
      EXPECT_NE(f->my_texture, global.txt_gray) << "food " << f->food;
  }
  EXPECT_EQ(hot_dogs, 1);
}

}  // namespace
