// Central City's levels on their real rooms and the real game loop: what
// their records promise that only a layout can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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
#include "world/bombs.hpp"
#include "world/collectable.hpp"
#include "world/fire.hpp"
#include "world/gate.hpp"
#include "world/plants.hpp"
#include "world/switch.hpp"
#include "world/walls.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

class World4Levels : public testsupport::LevelRoomTest {};

// Level 22: in the trailer its sandwich is a second apple and its two
// trailer-only bushes stand by the way; in play one of each food, no extras.
TEST_F(World4Levels, Level22FoodsAndExtrasInPlayAndInTheTrailer) {
  struct Case {
    bool trailer;
    std::array<int, 4> foods;
    std::size_t bushes;
  };
  const Case cases[] = {{false, {1, 1, 1, 1}, 3}, {true, {2, 1, 0, 1}, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trailer ? "trailer" : "play");
    goto_level(22, c.trailer);
    std::array<int, 4> foods{};
    for (obj_collectable* f : every<obj_collectable>()) ++foods.at(static_cast<int>(f->food));
    EXPECT_EQ(foods, c.foods);
    EXPECT_EQ(every<obj_bush>().size(), c.bushes);
    global.trailer = 0;
    rt::room_goto(rm_profile_select);
    rt::apply_pending();
  }
}

// Level 28: a bomb from each pile slides out along that pile's own fixed
// direction, whichever way the dog ran into it.
TEST_F(World4Levels, Level28BombsSlideTheirPilesWay) {
  struct Case {
    double point;
    double from_x, from_y;  // where the dog starts its run at the pile
  };
  const Case cases[] = {{330, 64, 24}, {225, -64, 24}, {225, -64, -24}, {270, 24, 64}};
  play(28);
  std::vector<obj_bomb_pile*> piles = every<obj_bomb_pile>();
  ASSERT_EQ(piles.size(), 4u);
  for (std::size_t i = 0; i < piles.size(); ++i) {
    const Case& c = cases[i];
    obj_bomb_pile& pile = *piles[i];
    SCOPED_TRACE("pile " + std::to_string(i));
    ASSERT_EQ(pile.point, c.point);
    for (obj_bomb* b : every<obj_bomb>()) rt::instance_destroy(b);
    const double len = std::hypot(c.from_x, c.from_y);
    // Fast enough that the pile throws (the body's damping takes its share).
    const double vx = -c.from_x / len * 11, vy = -c.from_y / len * 11;
    hold_dog(pile.phy_x() + c.from_x, pile.phy_y() + c.from_y, vx, vy);
    ASSERT_TRUE(until(
        [&] {
          if (!every<obj_bomb>().empty()) return true;
          player()->set_phy_velocity(vx, vy);
          return false;
        },
        30));
    const obj_bomb& bomb = *every<obj_bomb>().front();
    const double a = c.point * kPi / 180;
    EXPECT_NEAR(bomb.move_to_x, pile.phy_x() + 45 * std::cos(a), 1e-6);
    EXPECT_NEAR(bomb.move_to_y, pile.phy_y() - 45 * std::sin(a), 1e-6);
    hold_dog(80, 528);
    for (int s = 0; s < 20; ++s) rt::game_step();
  }
}

// Level 26: ids 2, 3 and 4 stand on two switches and two gates each; either
// switch of an id sinks both its gates and no other.
TEST_F(World4Levels, Level26EitherSwitchOfASharedIdSinksBothItsGates) {
  for (int id : {2, 3, 4}) {
    for (int which : {0, 1}) {
      SCOPED_TRACE("id " + std::to_string(id) + ", switch " + std::to_string(which));
      play(26);
      std::vector<obj_switch*> switches;
      for (obj_switch* s : every<obj_switch>())
        if (s->gate_id == id) switches.push_back(s);
      std::vector<obj_gate*> gates = every<obj_gate>();
      ASSERT_EQ(switches.size(), 2u);
      ASSERT_EQ(std::count_if(gates.begin(), gates.end(), [&](obj_gate* g) { return g->gate_id == id; }), 2);
      hold_dog(switches[which]->x, switches[which]->y);
      rt::game_step();
      ASSERT_EQ(switches[which]->activated, 1);
      hold_dog(80, 80);
      for (int s = 0; s < 5; ++s) rt::game_step();
      for (obj_gate* g : gates) {
        if (g->gate_id == id)
          EXPECT_LT(g->opened, 0) << "gate at " << g->x << "," << g->y;
        else
          EXPECT_EQ(g->opened, 0) << "gate of id " << g->gate_id;
      }
      rt::room_goto(rm_profile_select);
      rt::apply_pending();
    }
  }
}

// Level 25: the five pipes never pause and turn 1.5 to 3 degrees a step;
// level 24's one-sided pipe stands still and blinks from the first step:
// out 90 steps, on 90, out again.
TEST_F(World4Levels, Level25PipesNeverPauseAndLevel24sBlinks) {
  play(25);
  std::vector<obj_fire_pipe*> pipes = every<obj_fire_pipe>();
  ASSERT_EQ(pipes.size(), 5u);
  std::vector<double> turns;
  for (obj_fire_pipe* p : pipes) turns.push_back(p->turn);
  std::sort(turns.begin(), turns.end());
  EXPECT_EQ(turns, (std::vector<double>{1.5, 1.5, 1.5, 2, 3}));
  for (int s = 0; s < 400; ++s) {
    std::vector<double> before;
    for (obj_fire_pipe* p : pipes) before.push_back(p->image_angle);
    hold_dog(80, 80);
    rt::game_step();
    for (std::size_t i = 0; i < pipes.size(); ++i) {
      ASSERT_EQ(pipes[i]->toggled, 0) << "step " << s;
      double moved = pipes[i]->image_angle - before[i];
      if (moved < 0) moved += 360;
      ASSERT_NEAR(moved, pipes[i]->turn, 1e-9) << "step " << s;
    }
  }

  goto_level(24);
  std::vector<obj_fire_pipe*> blink = every<obj_fire_pipe>();
  ASSERT_EQ(blink.size(), 1u);
  obj_fire_pipe& pipe = *blink.front();
  EXPECT_EQ(pipe.one_sided, 1);
  const double angle = pipe.image_angle;
  // Count the phases over the steps the game runs unpaused.
  std::vector<int> runs;
  double last = -1;
  int unpaused = 0;
  for (int s = 0; s < 800 && unpaused < 720; ++s) {
    if (global.pause == 1 && controller()) {
      controller()->selected_btn = pause_btn_resume;
      scr_go_back(1);
    }
    const bool running = global.pause == 0;
    rt::game_step();
    if (!running) continue;
    ++unpaused;
    if (pipe.toggled != last) runs.push_back(0);
    ++runs.back();
    last = pipe.toggled;
    EXPECT_EQ(pipe.image_angle, angle);
  }
  ASSERT_GE(runs.size(), 6u);
  // Dark from the first step, then on and off by turns. An off phase set
  // from the on timer's handler loses the step in which the frame timers
  // are being counted down, so it lasts 89 or 90 steps; an on phase 90.
  for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
    if (i % 2 == 1)
      EXPECT_EQ(runs[i], 90) << "on phase " << i;
    else
      EXPECT_NEAR(runs[i], 90, 1) << "off phase " << i;
  }
  for (obj_fire* f : every<obj_fire>()) {
    const double dx = f->x - pipe.x, dy = f->y - pipe.y;
    const double a = pipe.image_angle * kPi / 180;
    EXPECT_GT(dx * std::cos(a) - dy * std::sin(a), 0) << "a flame behind the one-sided pipe";
  }
}

// Level 27: the tall pillar with the extra range is shown from 500 units
// further than a wall without one.
TEST_F(World4Levels, Level27PillarIsShownFromFurther) {
  play(27);
  obj_wall* pillar = nullptr;
  obj_wall* plain = nullptr;
  for (obj_wall* w : every<obj_wall>()) {
    if (w->z2 == 180 && w->extended_range == 500) pillar = w;
    if (w->z2 == 180 && w->extended_range == 0) plain = w;
  }
  ASSERT_NE(pillar, nullptr);
  ASSERT_NE(plain, nullptr);
  // The dog at the start, far west of both; their boxes begin east of it.
  hold_dog(80, 144);
  for (int s = 0; s < 10; ++s) {
    hold_dog(80, 144);
    rt::game_step();
  }
  const double reach = 450 * player()->radioL;
  const double to_pillar = pillar->x - player()->x;
  const double to_plain = plain->x - player()->x;
  ASSERT_GT(to_pillar, reach);
  ASSERT_LT(to_pillar, reach + 500 * player()->radioL);
  ASSERT_GT(to_plain, reach);
  EXPECT_TRUE(pillar->visible);
  EXPECT_FALSE(plain->visible);
}

}  // namespace
