// Vases, fence posts and round rocks in a running room with the dog, real
// Box2D and a real profile file in a temporary folder.
#include "world/breakables.hpp"

#include <cmath>
#include <string>

#include "core/player_hit_box.hpp"
#include "engine/save_store.hpp"
#include "scenario/dog_test_room.hpp"
#include "world/couch.hpp"

namespace dogtest {
namespace {

// Stand-ins for the hole and the flame, which live elsewhere: a hole's
// 32-unit square and a flame's small one.
struct obj_hole_brktest : rt::Entity {};
struct obj_fire_brktest : rt::Entity {};
const bool registered = [] {
  rt::register_type<obj_hole_brktest, rt::Entity>("obj_hole_brktest",
                                                  {.mask = rt::Mask::sized(32, 32, 16, 16)});
  rt::register_type<obj_fire_brktest, rt::Entity>("obj_fire_brktest",
                                                  {.mask = rt::Mask::sized(8, 8, 4, 4)});
  return true;
}();

constexpr double kLevel = 12;

class Breakables : public DogRoom {
 protected:
  void SetUp() override {
    DogRoom::SetUp();
    global.user = 1;
    global.audio_volume = 0;  // no device here
    dog_type_alias("obj_hole", &rt::type_of<obj_hole_brktest>());
    dog_type_alias("obj_fire", &rt::type_of<obj_fire_brktest>());
  }
  void place(const char* type, double x, double y, std::vector<rt::Setting> s = {},
             double scale = 1) {
    rt::Placement p;
    p.type = type;
    p.x = x;
    p.y = y;
    p.xscale = p.yscale = scale;
    p.settings = std::move(s);
    extra.push_back(p);
  }
  void place_couch() { place("obj_couch", 900, 700, {{"level", kLevel}}); }
  // A fresh visit of the same room, with the counters the controller
  // clears at every room end.
  void again() {
    rt::game_shutdown();
    rt::phys::world().clear();
    global.level_vase = 0;
    global.level_boulders = 0;
    begin();
  }
  double stored(const char* section, const std::string& key) {
    scr_open_savefile(save_profile_file_name(1));
    const double v = ini_read_real(section, key, 0);
    scr_close_savefile(0);
    return v;
  }
  // The dog running at (vx, vy) now and `prev` at the end of the last step.
  void run_dog(double vx, double vy, double prev) {
    dog().set_phy_velocity(vx, vy);
    dog().speed_prev = prev;
  }
  template <class T>
  T* first() {
    return rt::instance_find<T>(0);
  }
  rt::phys::World& phys() { return rt::phys::world(); }
};

// ---- vases ----

TEST_F(Breakables, AVaseBreaksOnlyAboveTheBreakSpeed) {
  struct Case {
    double prev, v;
    bool breaks;
  };
  // The dog's square moved by its velocity meets the vase in every case;
  // only the speed at the end of the previous step decides.
  // A hair over the break speed is the break speed itself.
  const Case cases[] = {{7, 7, false},    {7.0000001, 7, false}, {6.9999999, 7, false},
                        {7.01, 7, true},  {9, 7, true},          {6.5, 9, false}};
  for (const Case& c : cases) {
    extra.clear();
    place("obj_vase", dog_x + 24, dog_y);
    begin();
    run_dog(c.v, 0, c.prev);
    step();
    EXPECT_EQ(rt::instance_number<obj_vase>(), c.breaks ? 0 : 1) << c.prev;
    EXPECT_EQ(rt::instance_number<obj_broken_vase>(), c.breaks ? 1 : 0) << c.prev;
    rt::game_shutdown();
    rt::phys::world().clear();
  }
}

TEST_F(Breakables, OnlyTheNearestVaseCanBreakInAStep) {
  // The nearer one lies beside the path, out of reach; the one ahead is
  // farther, so nothing breaks.
  place("obj_vase", dog_x - 6, dog_y + 22);
  place("obj_vase", dog_x + 24, dog_y);
  begin();
  run_dog(8, 0, 8);
  step();
  EXPECT_EQ(rt::instance_number<obj_vase>(), 2);

  // Two within reach: the nearer breaks, the other stands this step.
  extra.clear();
  place("obj_vase", dog_x + 24, dog_y);
  place("obj_vase", dog_x + 20, dog_y + 10);
  again();
  const int far_id = rt::instance_find<obj_vase>(0)->id;
  run_dog(8, 0, 8);
  step();
  ASSERT_EQ(rt::instance_number<obj_vase>(), 1);
  EXPECT_EQ(first<obj_vase>()->id, far_id);
}

TEST_F(Breakables, VaseSerialsFollowCreationOrder) {
  global.level_vase = 0;
  place("obj_vase", 100, 100);
  place("obj_vase", 200, 100);
  place("obj_vase", 300, 100);
  begin();
  double expect = 0;
  rt::with<obj_vase>([&](obj_vase& v) { EXPECT_EQ(v.vase_id, expect++); });
  EXPECT_EQ(global.level_vase, 3);
}

TEST_F(Breakables, ShardsKeepTheVaseAndLoseItsBody) {
  place("obj_vase", dog_x + 24, dog_y, {{"dark", 1}});
  begin();
  obj_vase* v = first<obj_vase>();
  const int id = v->id;
  const rt::render::Mat4 stood = v->my_matrix;
  run_dog(8, 0, 8);
  step();
  auto* s = first<obj_broken_vase>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->id, id) << "the same instance, changed";
  EXPECT_EQ(s->dark, 1);
  EXPECT_EQ(s->vase_id, 0);
  EXPECT_EQ(s->body, -1);
  EXPECT_EQ(s->z, 0);
  // One step with the vase's transform, then its own at the random turn.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s->my_matrix.m[i], stood.m[i]);
  step();
  const auto placed =
      rt::render::mat_translation(s->x, s->y, 0) * rt::render::mat_rotation_z(s->image_angle);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(s->my_matrix.m[i], placed.m[i]);
  // The dog runs on through the shards.
  for (int i = 0; i < 6; ++i) {
    dog().set_phy_velocity(6, 0);
    step();
  }
  EXPECT_GT(dog().phy_x(), s->x + 10);
}

TEST_F(Breakables, BreaksCountEveryTimeButAVaseIsUniqueOnce) {
  place_couch();
  place("obj_vase", 200, 200);  // serial 0, never broken
  place("obj_vase", dog_x + 24, dog_y);
  begin();
  run_dog(8, 0, 8);
  step();
  EXPECT_EQ(stored("Challenges", "0"), 1);
  EXPECT_EQ(stored("Challenges", "4"), 1);
  EXPECT_EQ(stored("Vase", "12,1"), 1);
  EXPECT_EQ(stored("Vase", "12,0"), 0);

  again();
  run_dog(8, 0, 8);
  step();
  EXPECT_EQ(stored("Challenges", "0"), 2);
  EXPECT_EQ(stored("Challenges", "4"), 1) << "the same vase again";
}

TEST_F(Breakables, TheBreakCounterStopsAtItsCap) {
  scr_open_savefile(save_profile_file_name(1));
  ini_write_real2("Challenges", "0", 99999);
  ini_write_real2("Challenges", "4", 123456);
  scr_close_savefile(1);
  place_couch();
  place("obj_vase", dog_x + 24, dog_y);
  begin();
  run_dog(8, 0, 8);
  step();
  EXPECT_EQ(stored("Challenges", "0"), 99999);
  EXPECT_EQ(stored("Challenges", "4"), 99999);
}

TEST_F(Breakables, UnderTheGhostCheatVasesLetTheDogThroughAndCountNothing) {
  global.cheat_ghost = 1;
  place_couch();
  place("obj_vase", dog_x + 24, dog_y);
  begin();
  obj_vase* v = first<obj_vase>();
  EXPECT_FALSE(phys().active(v->body));
  scr_toggle_wall_phy_active(1);
  EXPECT_TRUE(phys().active(v->body)) << "the cheat's switch reaches vases";
  scr_toggle_wall_phy_active(0);
  EXPECT_FALSE(phys().active(v->body));
  run_dog(8, 0, 8);
  step();
  EXPECT_EQ(rt::instance_number<obj_broken_vase>(), 1) << "it still breaks";
  EXPECT_EQ(stored("Challenges", "0"), 0);
  EXPECT_EQ(stored("Challenges", "4"), 0);
  EXPECT_EQ(stored("Vase", "12,0"), 0);
  // Off again: the vase counts as new, as the ghost broke it unseen.
  global.cheat_ghost = 0;
  again();
  run_dog(8, 0, 8);
  step();
  EXPECT_EQ(stored("Vase", "12,0"), 1);
  EXPECT_EQ(stored("Challenges", "4"), 1);
}

TEST_F(Breakables, ARoomWithoutACouchCountsBreaksButNoVaseKeys) {
  place("obj_vase", dog_x + 24, dog_y);
  begin();
  run_dog(8, 0, 8);
  step();
  EXPECT_EQ(rt::instance_number<obj_broken_vase>(), 1);
  EXPECT_EQ(stored("Challenges", "0"), 1);
  EXPECT_EQ(stored("Challenges", "4"), 0);
}

TEST_F(Breakables, ABlastBreaksVasesThroughTheSameScript) {
  place_couch();
  place("obj_vase", 200, 200);
  place("obj_vase", 260, 200);
  begin();
  rt::with<obj_vase>([](obj_vase& v) { scr_destroy_vase(v); });
  EXPECT_EQ(rt::instance_number<obj_vase>(), 0);
  EXPECT_EQ(rt::instance_number<obj_broken_vase>(), 2);
  EXPECT_EQ(stored("Challenges", "0"), 2);
  EXPECT_EQ(stored("Challenges", "4"), 2);
}

// ---- fence posts ----

TEST_F(Breakables, BoardsRunToNeighboursAndGoWithThem) {
  // An L of posts: a corner, one to its right, one below it.
  place("obj_fence_post", 200, 200);
  place("obj_fence_post", 200 + fence_board_reach, 200);
  place("obj_fence_post", 200, 200 + fence_board_reach);
  place("obj_fence_post", 400, 200);  // a lone post
  begin();
  auto* corner = rt::instance_find<obj_fence_post>(0);
  auto* right = rt::instance_find<obj_fence_post>(1);
  auto* below = rt::instance_find<obj_fence_post>(2);
  auto* lone = rt::instance_find<obj_fence_post>(3);
  EXPECT_EQ(corner->side_board, 1);
  EXPECT_EQ(corner->bottom_board, 1);
  EXPECT_EQ(right->side_board, 0);
  EXPECT_EQ(right->bottom_board, 0);
  EXPECT_EQ(below->side_board, 0);
  EXPECT_EQ(lone->side_board + lone->bottom_board, 0);

  // A blast takes the right-hand post; the corner's board goes two steps on.
  rt::instance_destroy(right);
  step();
  EXPECT_EQ(corner->side_board, 1);
  step();
  EXPECT_EQ(corner->side_board, 0);
  EXPECT_EQ(corner->bottom_board, 1);
}

TEST_F(Breakables, TheLowerBoardPointsDownTheRoom) {
  place("obj_fence_post", 200, 200);
  begin();
  auto* p = first<obj_fence_post>();
  // The board model runs along +x; the lower one must reach +y.
  const auto tip = rt::render::transform_point(p->my_matrix_bottom_board, {28, 0, 0});
  EXPECT_NEAR(tip.x, 200, 1e-3);
  EXPECT_NEAR(tip.y, 228, 1e-3);
  const auto side = rt::render::transform_point(p->my_matrix_side_board, {28, 0, 0});
  EXPECT_NEAR(side.x, 228, 1e-3);
  EXPECT_NEAR(side.y, 200, 1e-3);
}

TEST_F(Breakables, APostIsSolidOnlyNearTheDog) {
  struct Case {
    double gap;
    bool ghost, active;
  };
  const Case cases[] = {
      {29.9, false, true}, {30, false, false}, {200, false, false}, {29.9, true, false}};
  for (const Case& c : cases) {
    extra.clear();
    global.cheat_ghost = c.ghost ? 1 : 0;
    place("obj_fence_post", dog_x + c.gap, dog_y);
    begin();
    step();
    auto* p = first<obj_fence_post>();
    EXPECT_EQ(phys().active(p->body), c.active) << c.gap << " " << c.ghost;
    rt::game_shutdown();
    rt::phys::world().clear();
  }
  global.cheat_ghost = 0;
}

TEST_F(Breakables, RunningIntoAPostWobblesItAndTheWobbleDiesDown) {
  place("obj_fence_post", dog_x + 26, dog_y);
  begin();
  auto* p = first<obj_fence_post>();
  dog().set_phy_velocity(6, 0);
  step();
  // Met 1.5 steps early: the wobble starts at half the dog's speed (6 less
  // the ground's quarter), less this step's decay.
  EXPECT_NEAR(p->bounce, 6 * 0.75 / 2 - 0.2, 1e-9);
  EXPECT_LE(std::fabs(p->bounce_x), p->bounce / 2 + 1e-9);
  EXPECT_LE(std::fabs(p->bounce_y), p->bounce / 2 + 1e-9);
  const auto at = rt::render::transform_point(p->my_matrix, {0, 0, 0});
  EXPECT_NEAR(at.x, p->x + p->bounce_x, 1e-3);
  EXPECT_NEAR(at.y, p->y + p->bounce_y, 1e-3);
  // The post stops the dog; it is not pushed.
  for (int i = 0; i < 40; ++i) step();
  EXPECT_LT(dog().phy_x(), p->x - 19);
  EXPECT_EQ(p->x, dog_x + 26);
  dog().set_phy_position(dog_x - 200, dog_y);
  for (int i = 0; i < 20; ++i) step();
  EXPECT_EQ(p->bounce, 0);
  EXPECT_EQ(p->bounce_x, 0);
  EXPECT_EQ(p->bounce_y, 0);
}

TEST_F(Breakables, APostInTheSeaRipplesWhenBumped) {
  const rt::TypeInfo* ripple = rt::type_by_name("obj_water_ripple");
  ASSERT_NE(ripple, nullptr);
  place("obj_fence_post", dog_x + 26, dog_y);
  begin();
  global.is_beach = 1;  // as a beach room's start leaves it
  auto* p = first<obj_fence_post>();
  dog().set_phy_velocity(6, 0);
  step();
  // The first bump: a ripple and an extra one, then a pause for extras.
  EXPECT_EQ(rt::world().count(ripple), 2);
  EXPECT_EQ(p->water_ripple, 29);
  dog().set_phy_position(dog_x - 60, dog_y);
  dog().set_phy_velocity(0, 0);
  steps(3);
  EXPECT_EQ(rt::world().count(ripple), 2);
  dog().set_phy_position(dog_x, dog_y);
  dog().set_phy_velocity(6, 0);
  step();
  EXPECT_EQ(rt::world().count(ripple), 3) << "no extra within 30 steps";
  global.is_beach = 0;
}

TEST_F(Breakables, WhilePausedAPostNeitherWobblesNorSwitches) {
  place("obj_fence_post", dog_x + 100, dog_y);
  begin();
  auto* p = first<obj_fence_post>();
  p->bounce = 2;
  step();
  const double b = p->bounce;
  global.pause = 1;
  const bool active = phys().active(p->body);
  dog().set_phy_position(dog_x + 90, dog_y);
  step();
  EXPECT_EQ(p->bounce, b);
  EXPECT_EQ(phys().active(p->body), active);
  global.pause = 0;
}

// ---- round rocks ----

TEST_F(Breakables, TheDogRollsARockAndItsFirstRollCountsOnce) {
  place_couch();
  place("obj_rock_round", 100, 100);  // serial 0, never moved
  place("obj_rock_round", dog_x + 30, dog_y);
  begin();
  auto* rock = rt::instance_find<obj_rock_round>(1);
  ASSERT_EQ(rock->rock_id, 1);
  step();
  EXPECT_EQ(rock->rock_id, 1) << "a rock at rest is not counted";
  for (int i = 0; i < 10; ++i) {
    dog().set_phy_velocity(6, 0);
    step();
  }
  EXPECT_GT(rock->x, dog_x + 35) << "pushed along";
  EXPECT_NE(rock->yangle, 0) << "rolling about y as it goes along x";
  EXPECT_NEAR(rock->xangle, 0, 1e-6);
  EXPECT_EQ(rock->rock_id, -1);
  EXPECT_EQ(stored("Rocks", "12,1"), 1);
  EXPECT_EQ(stored("Rocks", "12,0"), 0);
  EXPECT_EQ(stored("Challenges", "8"), 1);

  // Another visit: the roll is handled but the rock was counted before.
  again();
  rock = rt::instance_find<obj_rock_round>(1);
  phys().set_velocity(rock->body, 0, 3);
  step();
  EXPECT_EQ(rock->rock_id, -1);
  EXPECT_EQ(stored("Challenges", "8"), 1);
}

TEST_F(Breakables, UnderTheGhostCheatARollUsesTheRockUpUnrecorded) {
  global.cheat_ghost = 1;
  place_couch();
  place("obj_rock_round", 200, 200);
  begin();
  auto* rock = first<obj_rock_round>();
  EXPECT_TRUE(phys().active(rock->body)) << "rocks keep their bodies";
  phys().set_velocity(rock->body, 2, 0);
  step();
  EXPECT_EQ(rock->rock_id, -1);
  global.cheat_ghost = 0;
  phys().set_velocity(rock->body, 2, 0);
  step();
  EXPECT_EQ(stored("Rocks", "12,0"), 0);
  EXPECT_EQ(stored("Challenges", "8"), 0);
}

TEST_F(Breakables, ASlowRockStopsDead) {
  place("obj_rock_round", 200, 200);
  begin();
  auto* rock = first<obj_rock_round>();
  phys().set_velocity(rock->body, 0.021, 0.015);
  step();
  EXPECT_EQ(phys().vy(rock->body), 0);
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(phys().speed(rock->body), 0);
}

TEST_F(Breakables, ARollingRockPutsOutFlames) {
  place("obj_rock_round", 200, 200);
  place("obj_fire_brktest", 240, 200);
  place("obj_fire_brktest", 240, 260);  // off its line
  begin();
  auto* rock = first<obj_rock_round>();
  for (int i = 0; i < 30 && rt::instance_number<obj_fire_brktest>() == 2; ++i) {
    phys().set_velocity(rock->body, 4, 0);
    step();
  }
  EXPECT_EQ(rt::instance_number<obj_fire_brktest>(), 1);
  EXPECT_EQ(first<obj_fire_brktest>()->y, 260);
  EXPECT_EQ(rt::instance_number<obj_rock_round>(), 1) << "the flame does not harm it";
}

TEST_F(Breakables, ARockFallsIntoAHoleWideEnough) {
  place("obj_hole_brktest", 300, 300);
  place("obj_rock_round", 305, 300);
  begin();
  auto* rock = first<obj_rock_round>();
  const int id = rock->id;
  int odd = 0;
  for (int i = 0; i < 200 && rt::instance_exists(id); ++i) {
    step();
    if (global.odd_step == 1) ++odd;
    if (odd == 10 && rt::instance_exists(id)) {
      EXPECT_EQ(rock->depth, 2);
      EXPECT_FALSE(phys().active(rock->body));
      EXPECT_NEAR(rock->image_xscale, 1 - 10 * 0.024, 1e-9);
      EXPECT_EQ(rock->z, -10);
      EXPECT_LT(std::fabs(rock->phy_x() - 300), 5);
    }
  }
  EXPECT_FALSE(rt::instance_exists(id));
  EXPECT_EQ(odd, 40) << "gone on its fortieth odd step";
}

TEST_F(Breakables, ARockTooBigStaysInTheMouth) {
  place("obj_hole_brktest", 300, 300, {}, 0.75);
  place("obj_rock_round", 306, 300, {}, 1.25);
  begin();
  auto* rock = first<obj_rock_round>();
  for (int i = 0; i < 120; ++i) step();
  ASSERT_TRUE(rt::instance_exists(rock->id));
  EXPECT_EQ(rock->z, 0);
  EXPECT_EQ(rock->image_xscale, 1.25);
  EXPECT_EQ(rock->initual_size, 1.25);
  EXPECT_TRUE(phys().active(rock->body));
  EXPECT_LT(std::fabs(rock->phy_x() - 300), 2.01) << "drawn back to the centre";
  EXPECT_EQ(rock->depth, 2);
}

TEST_F(Breakables, TheWorldsHolesTakeRocksToo) {
  dog_type_alias("obj_hole", nullptr);
  ASSERT_NE(rt::type_by_name("obj_hole"), nullptr);
  place("obj_hole", 300, 300);
  place("obj_rock_round", 304, 302);
  begin();
  const int id = first<obj_rock_round>()->id;
  for (int i = 0; i < 90; ++i) step();
  EXPECT_FALSE(rt::instance_exists(id));
}

TEST_F(Breakables, ARockBesideAHoleOnlyOverlapsItsRim) {
  // Over the hole's square but outside its swallowing square (12 units).
  place("obj_hole_brktest", 300, 300);
  place("obj_rock_round", 325, 300);
  begin();
  auto* rock = first<obj_rock_round>();
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(rock->depth, 0);
  EXPECT_EQ(rock->z, 0);
  EXPECT_EQ(rock->initual_size, 0);
  EXPECT_EQ(rock->phy_x(), 325);
}

TEST_F(Breakables, AScaledRockRollsTheBallItDraws) {
  place("obj_rock_round", 200, 200, {}, 1.25);
  place("obj_rock_round", 300, 200);
  begin();
  auto* big = rt::instance_find<obj_rock_round>(0);
  auto* small = rt::instance_find<obj_rock_round>(1);
  EXPECT_GT(phys().mass(big->body), 1.5 * phys().mass(small->body));
  // The room's code may size a rock after making it.
  big->image_xscale = big->image_yscale = 1.5;
  big->room_start();
  EXPECT_NEAR(phys().mass(big->body), 2.25 * phys().mass(small->body), 1e-6);
}

}  // namespace
}  // namespace dogtest
