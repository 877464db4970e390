// The Minnesota Ranch's levels on their real rooms and the real game loop:
// what their records promise that only a layout can show.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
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
#include "world/fire.hpp"
#include "world/plants.hpp"
#include "world/walls.hpp"

namespace {

class World7Levels : public testsupport::LevelRoomTest {
 protected:
  // One unpaused step with the dog parked at the safe start.
  void step_parked() {
    hold_dog(80, 80);
    rt::game_step();
    ASSERT_EQ(global.pause, 0);
  }
};

// Level 49: the ten blinking pipes go out together on the first step and
// stay in step, 90 steps out and 90 burning; the three turners never pause.
TEST_F(World7Levels, Level49BlinkersGoOutTogetherAndTurnersNeverPause) {
  play(49);
  std::vector<obj_fire_pipe*> blinkers, turners;
  for (obj_fire_pipe* p : every<obj_fire_pipe>()) (p->turn == 0 ? blinkers : turners).push_back(p);
  ASSERT_EQ(blinkers.size(), 10u);
  ASSERT_EQ(turners.size(), 3u);
  std::vector<int> runs;
  double last = -1;
  for (int s = 0; s < 720; ++s) {
    std::vector<double> before;
    for (obj_fire_pipe* p : turners) before.push_back(p->image_angle);
    step_parked();
    if (s == 0) ASSERT_EQ(blinkers.front()->toggled, 1) << "the blinkers burn on the first step";
    for (obj_fire_pipe* p : blinkers)
      ASSERT_EQ(p->toggled, blinkers.front()->toggled) << "pipe at " << p->x << "," << p->y << ", step " << s;
    for (std::size_t i = 0; i < turners.size(); ++i) {
      ASSERT_EQ(turners[i]->toggled, 0) << "step " << s;
      double moved = turners[i]->image_angle - before[i];
      if (moved < 0) moved += 360;
      ASSERT_NEAR(moved, 3, 1e-9) << "step " << s;
    }
    if (blinkers.front()->toggled != last) runs.push_back(0);
    ++runs.back();
    last = blinkers.front()->toggled;
  }
  ASSERT_GE(runs.size(), 7u);
  // The off phase set from the on timer's handler loses one counted step.
  for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
    if (i % 2 == 1)
      EXPECT_EQ(runs[i], 90) << "burning phase " << i;
    else
      EXPECT_NEAR(runs[i], 90, 1) << "dark phase " << i;
  }
}

// Level 44: the gateway pipe started half a phase late goes out 44 steps
// after its two blinking neighbours, and keeps that distance.
TEST_F(World7Levels, Level44LateGatewayStaysFortyFourStepsBehind) {
  play(44);
  std::vector<obj_fire_pipe*> blinkers;
  for (obj_fire_pipe* p : every<obj_fire_pipe>())
    if (p->turn == 0) blinkers.push_back(p);
  ASSERT_EQ(blinkers.size(), 3u);
  // The gateways in the file's order, west to east: in step, late, in step.
  std::map<obj_fire_pipe*, std::vector<int>> outs;
  std::map<obj_fire_pipe*, double> last;
  // The room's first step, run before the start card, already put the
  // early pipes out: that is their step 0.
  for (obj_fire_pipe* p : blinkers) {
    if (p->toggled == 1) outs[p].push_back(0);
    last[p] = p->toggled;
  }
  for (int s = 1; s <= 800; ++s) {
    step_parked();
    for (obj_fire_pipe* p : blinkers) {
      if (p->toggled == 1 && last[p] != 1) outs[p].push_back(s);
      last[p] = p->toggled;
    }
  }
  const std::vector<int>& first = outs[blinkers[0]];
  const std::vector<int>& late = outs[blinkers[1]];
  ASSERT_GE(first.size(), 4u);
  ASSERT_EQ(outs[blinkers[2]], first);
  ASSERT_GE(late.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(late[i] - first[i], 44) << "dark phase " << i;
}

// Level 48 in the promo trailer lacks its play-only bush; every other
// placement makes its instance in both.
TEST_F(World7Levels, Level48TrailerLacksOnlyItsPlayOnlyEntity) {
  std::map<bool, std::set<int>> made;
  std::map<bool, std::size_t> bushes;
  for (bool trailer : {false, true}) {
    goto_level(48, trailer);
    for (rt::Entity* e : rt::world().instances())
      if (e && e->alive() && e->placement >= 0) made[trailer].insert(e->placement);
    bushes[trailer] = every<obj_bush>().size();
    global.trailer = 0;
    rt::room_goto(rm_profile_select);
    rt::apply_pending();
  }
  const rt::RoomRecord& r = rt::rooms()[48 + levels::level_room_offset];
  std::set<int> play_only;
  for (std::size_t i = 0; i < r.placements.size(); ++i)
    if (r.placements[i].play_only) play_only.insert(static_cast<int>(i));
  ASSERT_EQ(play_only.size(), 1u);
  EXPECT_EQ(r.placements[*play_only.begin()].type, "obj_bush");
  std::set<int> missing;
  for (int i : made[false])
    if (!made[true].count(i)) missing.insert(i);
  EXPECT_EQ(missing, play_only);
  EXPECT_EQ(made[true].size() + 1, made[false].size());
  EXPECT_EQ(bushes[true] + 1, bushes[false]);
}

// Level 43: the paddock's bare wire is an invisible wall that paints no
// shadow, and it stops the dog running north through it.
TEST_F(World7Levels, Level43WireBlocksTheDogAndCastsNoShadow) {
  play(43);
  std::vector<obj_invisible_wall*> walls = every<obj_invisible_wall>();
  ASSERT_EQ(walls.size(), 1u);
  const obj_invisible_wall& wire = *walls.front();
  EXPECT_EQ(wire.shadows, 0);
  const double bottom = wire.y + 32 * wire.image_yscale;
  const double mid_x = wire.x + 16 * wire.image_xscale;
  hold_dog(mid_x, bottom + 40, 0, -7.5);
  for (int s = 0; s < 40; ++s) {
    player()->set_phy_velocity(0, -7.5);
    rt::game_step();
  }
  EXPECT_GE(player()->phy_y(), bottom + 12 - 1) << "the dog ran through the wire";
  EXPECT_NEAR(player()->phy_x(), mid_x, 4);
}

}  // namespace
