// Holes and whirlpools in a running room with real Box2D: a hole's height
// on a grass square and its swallowing square by scale, the whirlpool's
// spin, the later of two overlapping whirlpools drawn higher, the pull from
// 70 units that adds up over two whirlpools and that the invincibility
// cheat leaves on, and in a real level the whirlpool's sound under the
// cards and at the room's end.
#include "world/holes.hpp"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "core/player_hit_box.hpp"
#include "engine/audio_layer.hpp"
#include "levels/room_data.hpp"
#include "runtime/audio/audio.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/options.hpp"
#include "runtime/render/matrix.hpp"
#include "runtime/sim.hpp"
#include "scenario/dog_test_room.hpp"
#include "support/sim_save_dir.hpp"

namespace dogtest {
namespace {

class Holes : public DogRoom {
 protected:
  void place(const std::string& lines) {
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(levels::parse_room("room rm_holes_test\n" + lines, "test", d, error)) << error;
    ASSERT_TRUE(rt::room_validate(d.record, error)) << error;
    levels::attach_placement_code(d);
    for (auto& p : d.record.placements) extra.push_back(p);
  }
  void end_room() {
    rt::game_shutdown();
    rt::phys::world().clear();
    extra.clear();
  }
  template <class T>
  T& nth(int n = 0) {
    T* e = rt::instance_find<T>(n);
    EXPECT_NE(e, nullptr);
    return *e;
  }
  // One end step of the hit box with the dog put at (x, y).
  void hit_box_at(double x, double y) {
    dog().set_phy_position(x, y);
    rt::instance_find<obj_player_hit_box>(0)->end_step();
  }
  // The dog's velocity after one step from rest at (x, y).
  double pull_x(double x, double y) {
    dog().set_phy_position(x, y);
    dog().set_phy_velocity(0, 0);
    step();
    return dog().phy_vx();
  }
};

TEST_F(Holes, AHoleOnAGrassSquareStandsThreeHigher) {
  place(
      "obj_grass_square 100 100\n"
      "obj_hole 132 132 scale=1.5,2\n"
      "obj_hole 400 132\n");
  begin();
  const obj_hole& raised = nth<obj_hole>(0);
  const obj_hole& plain = nth<obj_hole>(1);
  EXPECT_EQ(raised.z, 3);
  EXPECT_EQ(plain.z, 0);
  // Built at room start: at the hole, lifted, its size by the placed scale.
  const rt::render::Vec3f c = rt::render::transform_point(raised.my_matrix, {0, 0, 0});
  EXPECT_NEAR(c.x, 132, 1e-4);
  EXPECT_NEAR(c.y, 132, 1e-4);
  EXPECT_NEAR(c.z, 3, 1e-4);
  const rt::render::Vec3f rim = rt::render::transform_point(raised.my_matrix, {10, 0, 1});
  const double out = std::hypot(rim.x - 132, rim.y - 132);
  EXPECT_GE(out, 15 - 1e-4);
  EXPECT_LE(out, 20 + 1e-4);
  EXPECT_NEAR(rim.z, 4, 1e-4);
}

TEST_F(Holes, TheSwallowingSquareGrowsWithTheScale) {
  struct Case {
    double scale, offset;
    bool swallowed;
  };
  const Case cases[] = {{1, 11.9, true}, {1, 12.1, false}, {2, 27.9, true}, {2, 28.1, false}};
  for (const char* type : {"obj_hole", "obj_whirlpool"}) {
    for (const Case& k : cases) {
      place(std::string(type) + " 300 300 scale=" + std::to_string(k.scale) + "\n");
      begin();
      hit_box_at(300 + k.offset, 300 - k.offset);
      EXPECT_EQ(dog().falling_in_hole, k.swallowed ? 1 : 0)
          << type << " " << k.scale << " " << k.offset;
      end_room();
    }
  }
}

TEST_F(Holes, WhirlpoolsSpinWhileNotPausedAndTheLaterOfTwoOverlappingDrawsHigher) {
  place(
      "obj_whirlpool 300 300\n"
      "obj_whirlpool 320 300\n"
      "obj_whirlpool 700 300\n");
  begin();
  EXPECT_EQ(nth<obj_whirlpool>(0).z, 0);
  EXPECT_EQ(nth<obj_whirlpool>(1).z, 3);
  EXPECT_EQ(nth<obj_whirlpool>(2).z, 0);
  obj_whirlpool& w = nth<obj_whirlpool>(0);
  EXPECT_GE(w.turn, 0);
  EXPECT_LT(w.turn, 365);
  const double t0 = w.turn;
  steps(3);
  EXPECT_DOUBLE_EQ(w.turn, t0 + 15);
  global.pause = 1;
  steps(3);
  EXPECT_DOUBLE_EQ(w.turn, t0 + 15);
}

TEST_F(Holes, AWhirlpoolPullsFromSeventyUnitsAndTwoPullsAddUp) {
  place("obj_whirlpool 300 300\n");
  begin();
  // The boxes' gap: the dog's half width 12 and the whirlpool's 16 apart.
  const double near = pull_x(300 + 28 + 69, 300);
  const double beyond = pull_x(300 + 28 + 71, 300);
  EXPECT_LT(near, 0);
  EXPECT_EQ(beyond, 0);
  // Harder the farther off-centre: (1 + d) x 5 with d the offset / 70.
  const double at35 = pull_x(335, 300);
  const double at70 = pull_x(370, 300);
  EXPECT_NEAR(at70 / at35, (1 + 1.0) / (1 + 0.5), 1e-3);
  // 35 units off: a force of 7.5, about 0.59 units a step in one step.
  EXPECT_NEAR(at35, -7.5 * 0.0784, 0.02);
  // Straight below the centre: pulled up only.
  dog().set_phy_position(300, 335);
  dog().set_phy_velocity(0, 0);
  step();
  EXPECT_EQ(dog().phy_vx(), 0);
  EXPECT_NEAR(dog().phy_vy(), at35, 1e-9);
  // Across the centre the pull turns round.
  EXPECT_GT(pull_x(265, 300), 0);
  end_room();

  place("obj_whirlpool 300 300\nobj_whirlpool 300 300\n");
  begin();
  EXPECT_NEAR(pull_x(335, 300), 2 * at35, 1e-6);
  // The cheat keeps the dog out of the whirlpool, not out of its pull.
  global.cheat_invincible = 1;
  EXPECT_NEAR(pull_x(335, 300), 2 * at35, 1e-6);
  global.pause = 1;
  dog().set_phy_position(335, 300);
  dog().set_phy_velocity(0, 0);
  rt::phys::world().set_paused(true);
  step();
  EXPECT_EQ(dog().phy_vx(), 0);
}

// ---- in a real level, through the controller and its cards ----

constexpr int kLevelRoom = 12;  // level 1

void place_whirlpool_level() {
  rt::RoomRecord& r = rt::rooms()[kLevelRoom];
  r.hook = nullptr;
  auto put = [&](const char* type, double x, double y, std::vector<rt::Setting> s = {}) {
    rt::Placement p;
    p.type = type;
    p.x = x;
    p.y = y;
    p.settings = std::move(s);
    r.placements.push_back(std::move(p));
  };
  r.placements.clear();
  put("obj_beach", 0, 0);
  put("obj_couch", 400, 100, {{"level", 1}});
  put("obj_player", 200, 400);
  put("obj_whirlpool", 600, 400);
}

class WhirlpoolUnderCards : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rt::add_game_setup(place_whirlpool_level); }
  void SetUp() override {
    rt::rooms_reset();
    ASSERT_TRUE(save_.start("pobbel_holes"));
  }
  void TearDown() override { save_.stop(); }
  // The game from its start into the level; the whirlpool's sound, -1 when
  // there is no whirlpool.
  int run(long steps, const std::string& script) {
    save_.run_room(kLevelRoom, steps, script);
    obj_whirlpool* w = rt::instance_find<obj_whirlpool>(0);
    return w ? w->my_sound : -1;
  }
  static std::string tap_key(int step, int code) { return testsupport::tap_key(step, code); }
  static bool swirl_playing() { return rt::audio::is_playing(rt::audio::find("snd_whirlpool")); }
  testsupport::SimSaveDir save_;
};

// The level start card leaves the swirl on, the pause menu pauses it,
// resuming play brings it back, and leaving the level stops it.
TEST_F(WhirlpoolUnderCards, OnlyThePauseMenuPausesItAndTheRoomEndStopsIt) {
  int swirl = run(3, "");
  ASSERT_EQ(global.pause, 1);
  ASSERT_GE(swirl, 0);
  EXPECT_EQ(rt::audio::instance_sound(swirl), rt::audio::find(sound_name(snd_whirlpool)));
  EXPECT_TRUE(rt::audio::instance_playing(swirl));
  EXPECT_FALSE(rt::audio::instance_paused(swirl));

  std::string script = tap_key(14, 13);  // Enter starts play
  script += tap_key(20, 80);             // P: the pause menu
  swirl = run(30, script);
  ASSERT_EQ(global.pause, 1);
  EXPECT_TRUE(rt::audio::instance_paused(swirl));

  script += tap_key(34, 13);  // Resume
  swirl = run(40, script);
  EXPECT_EQ(global.pause, 0);
  EXPECT_TRUE(rt::audio::instance_playing(swirl));
  EXPECT_FALSE(rt::audio::instance_paused(swirl));

  // The pause menu, down to "Exit Level", Enter: off to the level select.
  script += tap_key(44, 80) + tap_key(60, 40) + tap_key(63, 40) + tap_key(74, 13);
  run(80, script);
  EXPECT_EQ(rt::room(), rm_level_select);
  EXPECT_FALSE(swirl_playing());
}

}  // namespace
}  // namespace dogtest
