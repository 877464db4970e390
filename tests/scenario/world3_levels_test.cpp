// The Northern Monastery's levels on their real rooms and the real game
// loop: what their records promise that only a layout can show.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "levels/level_records.hpp"
#include "runtime/loop.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "support/menu_session.hpp"
#include "world/collectable.hpp"
#include "world/gate.hpp"
#include "world/movers.hpp"
#include "world/obstacles.hpp"
#include "world/switch.hpp"
#include "world/walls.hpp"

namespace {

class World3Levels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.start("pobbel-world3"));
    rt::game_begin();
    ASSERT_TRUE(run_until([] { return rt::room() == rm_profile_select; }, 20));
    global.user = 1;
    global.show_intro = 0;
  }
  void TearDown() override { game_.stop(); }
  template <class F>
  bool run_until(F&& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      rt::game_step();
    }
    return done();
  }
  // Enters level n and closes its start card.
  void enter(int n) {
    const int room = n + levels::level_room_offset;
    room_goto_2(room);
    ASSERT_TRUE(run_until([&] { return rt::room() == room; }, 3));
    ASSERT_TRUE(run_until([] { return global.pause == 1; }, 3));
    controller()->selected_btn = pause_btn_resume;
    scr_go_back(1);
    ASSERT_EQ(global.pause, 0);
  }
  // Foods by index, counted at room start.
  std::array<int, 4> foods() {
    std::array<int, 4> n{};
    rt::with<obj_collectable>([&](obj_collectable& f) { ++n.at(static_cast<int>(f.food)); });
    return n;
  }

  testsupport::MenuSession game_;
};

// Level 16's second food is a sandwich while the trailer runs.
TEST_F(World3Levels, Level16HoldsTwoSandwichesOnlyInTheTrailer) {
  struct Case {
    double trailer;
    std::array<int, 4> foods;
  };
  const Case cases[] = {{0, {1, 1, 1, 1}}, {1, {1, 0, 2, 1}}};
  for (const Case& c : cases) {
    if (c.trailer == 0) {
      enter(16);
    } else {
      // The trailer shows no start card.
      global.trailer = 1;
      room_goto_2(16 + levels::level_room_offset);
      ASSERT_TRUE(run_until([] { return rt::room() == 16 + levels::level_room_offset; }, 3));
    }
    EXPECT_EQ(foods(), c.foods) << "trailer " << c.trailer;
    global.trailer = 0;
    room_goto_2(rm_profile_select);
    ASSERT_TRUE(run_until([] { return rt::room() == rm_profile_select; }, 3));
  }
}

// The two balls of level 15's north lane: the east one comes back off the
// wall and they meet in the open; each turns when it finds itself on the
// other, and they part the way they came.
TEST_F(World3Levels, Level15BallsThatMeetBothTurnBack) {
  enter(15);
  std::vector<obj_spike_ball*> lane;
  rt::with<obj_spike_ball>([&](obj_spike_ball& b) {
    if (b.y == 320) lane.push_back(&b);
  });
  ASSERT_EQ(lane.size(), 2u);
  obj_spike_ball& west = *lane[0];
  obj_spike_ball& east = *lane[1];
  ASSERT_LT(west.x, east.x);
  // Closing in: the west ball still going east, the east one back off its wall.
  ASSERT_TRUE(run_until([&] { return west.x_speed > 0 && east.x_speed < 0; }, 200));
  ASSERT_TRUE(run_until([&] { return east.x - west.x < 32; }, 300));
  // Far from either wall: only the other ball turns them.
  EXPECT_GT(west.x, 200);
  EXPECT_LT(east.x, 1000);
  for (int i = 0; i < 4; ++i) rt::game_step();
  EXPECT_EQ(west.x_speed, -2.5);
  EXPECT_EQ(east.x_speed, 2.5);
  const double gap = east.x - west.x;
  for (int i = 0; i < 20; ++i) rt::game_step();
  EXPECT_NEAR(east.x - west.x, gap + 100, 1e-9);
}

// Level 19's walls take new heights from 32 up to 128 on every entry.
TEST_F(World3Levels, Level19WallHeightsAreDrawnAnewOnEachEntry) {
  auto heights = [&] {
    std::vector<double> h;
    // Walls belong to the wall family, which the culling keeps active.
    rt::with<obj_wall>([&](obj_wall& w) { h.push_back(w.z2); });
    return h;
  };
  enter(19);
  const std::vector<double> first = heights();
  room_goto_2(rm_profile_select);
  ASSERT_TRUE(run_until([] { return rt::room() == rm_profile_select; }, 3));
  enter(19);
  const std::vector<double> second = heights();
  ASSERT_EQ(first.size(), second.size());
  ASSERT_GT(first.size(), 50u);
  std::set<double> distinct;
  int same_place = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    for (double h : {first[i], second[i]}) {
      EXPECT_GE(h, 32);
      EXPECT_LT(h, 128);
    }
    distinct.insert(first[i]);
    same_place += first[i] == second[i];
  }
  EXPECT_GT(distinct.size(), first.size() / 2);
  EXPECT_LT(same_place, 3);
}

// Level 21: each switch sinks the gate of its own id and no other.
TEST_F(World3Levels, Level21EachSwitchSinksOnlyItsOwnGate) {
  for (int id = 0; id <= 9; ++id) {
    SCOPED_TRACE(id);
    enter(21);
    obj_switch* sw = nullptr;
    rt::with<obj_switch>([&](obj_switch& s) {
      if (s.gate_id == id) sw = &s;
    });
    ASSERT_NE(sw, nullptr);
    obj_player* dog = player();
    ASSERT_NE(dog, nullptr);
    dog->set_phy_position(sw->x, sw->y);
    dog->set_phy_velocity(0, 0);
    for (int i = 0; i < 3; ++i) rt::game_step();
    EXPECT_EQ(sw->activated, 1);
    int gates = 0;
    // Gates belong to the wall family, which the culling keeps active.
    rt::with<obj_gate>([&](obj_gate& g) {
      ++gates;
      if (g.gate_id == id)
        EXPECT_LT(g.opened, 0);
      else
        EXPECT_EQ(g.opened, 0) << "gate " << g.gate_id;
    });
    EXPECT_EQ(gates, 10);
    room_goto_2(rm_profile_select);
    ASSERT_TRUE(run_until([] { return rt::room() == rm_profile_select; }, 3));
  }
}

// Level 18: every big rock shows from 170 units further per unit of its x
// scale, the ones placed with a range of their own too.
TEST_F(World3Levels, Level18RockRangesFollowTheirScale) {
  enter(18);
  int rocks = 0;
  std::set<double> scales;
  rt::with<obj_big_rock>([&](obj_big_rock& r) {
    ++rocks;
    scales.insert(r.image_xscale);
    EXPECT_DOUBLE_EQ(r.extended_range, 170 * r.image_xscale) << r.x << " " << r.y;
  });
  EXPECT_EQ(rocks, 9);
  EXPECT_GT(scales.size(), 4u);
}

}  // namespace
