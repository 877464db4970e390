// Decor and effects in real rooms: heights by the ground under them, the
// random turns and sizes, the pond's water copy, fish on their path, the
// rings on the beach water, the dog's wake and the pointer arrow.
#include "world/decor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "levels/room_data.hpp"
#include "levels/rooms_install.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/script.hpp"
#include "runtime/loop.hpp"
#include "runtime/path_files.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

namespace {

// Builds small rooms from room-file text, starts the game in them and checks the decor entities
// that result. A test calls enter, collects entities with all, then advances them with whole game
// steps or calls a single routine directly. The game, the physics world, the input state and
// `global` are shared by the whole process, so SetUp and TearDown both reset them, and a test that
// enters a second room shuts the first one down itself. The fish tests also load the path files
// before entering a room, while the last test parses path text with no room.
class Decor : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::game_shutdown();
    rt::rooms_reset();
    rt::phys::world().clear();
    rt::phys::world().setup(0, 0, 5, 30);
    rt::phys::world().set_paused(false);
    ASSERT_TRUE(rt::input::init());
    rt::input::reset();
    rt::input::pump_events();
    // Starts from default globals, so flags such as pause or is_beach from an earlier test cannot
    // leak in. The intro flag has to be set after this line or it would be overwritten.
    global = Global{};
    global.show_intro = 0;
    // A fixed seed makes the random turns and sizes the same on every run of a test.
    rt::random_set_seed(11);
  }
  void TearDown() override {
    rt::game_shutdown();
    rt::rooms_reset();
    rt::phys::world().clear();
    rt::input::reset();
    global = Global{};
  }
  // Enters a room written in the room-file form.
  void enter(const std::string& body) {
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(levels::parse_room("room rm_decor_test\nsize 1024 768\n" + body, "decor", d, error))
        << error;
    levels::install_room(0, std::move(d));
    // The room goes in at index 0, where game_begin starts, and the entities are ready when it
    // returns; several tests check them without taking a step.
    rt::game_begin();
  }
  // The tests index the result by the order of placement in the room text. The pointers last as
  // long as the entities do, so after a restart or a removal the list has to be fetched again.
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    rt::with<T>([&](T& e) { out.push_back(&e); });
    return out;
  }
  void script(const std::string& lines) {
    std::vector<rt::input::ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(rt::input::parse_script(lines, events, error)) << error;
    // The step number at the head of each script line is not used here: the events are applied at
    // once, in order, and the pump afterwards makes them count before the next draw.
    for (const auto& e : events) rt::input::apply_script_event(e);
    rt::input::pump_events();
  }
};

double height_of(const rt::render::Mat4& m) {
  // In this 4 by 4 layout the elements 12 to 14 hold the translation, so 14 is the height.
  return m.m[14];
}

// A grass square covers (0, 0) to (128, 128); decor stands on it or off it,
// in a beach room or not.
TEST_F(Decor, HeightsFollowTheGroundUnderThem) {
  struct Case {
    bool beach;
    double lily, cattail_on, cattail_off, lily_off;
  };
  for (const Case c : {Case{false, 6, 3, 0, 3}, Case{true, 24, 3, 0, 24}}) {
    SCOPED_TRACE(c.beach ? "beach" : "grass");
    // The second round would otherwise start on top of the first round's room and entities; SetUp
    // runs once per test, not once per case.
    rt::game_shutdown();
    enter(std::string(c.beach ? "obj_beach 0 0\n" : "obj_grass 0 0\n") +
          "obj_grass_square 0 0 scale=2\n"
          "obj_lily_pad 64 64\n"
          "obj_lily_pad 400 400\n"
          "obj_cattail 64 64\n"
          "obj_cattail 400 400\n"
          "obj_patch_of_plants 64 64\n"
          "obj_patch_of_plants 400 400\n"
          "obj_flower_patch 64 64\n"
          "obj_pond 64 64\n"
          "obj_pond 600 400\n");
    auto lilies = all<obj_lily_pad>();
    ASSERT_EQ(lilies.size(), 2u);
    EXPECT_EQ(lilies[0]->z, c.lily);
    EXPECT_EQ(lilies[1]->z, c.lily_off);
    // The matrix is checked as well as z, because a matrix built before z was settled would keep
    // the old height.
    EXPECT_EQ(height_of(lilies[0]->my_matrix), c.lily);
    auto cattails = all<obj_cattail>();
    EXPECT_EQ(cattails[0]->z, c.cattail_on);
    EXPECT_EQ(cattails[1]->z, c.cattail_off);
    auto patches = all<obj_patch_of_plants>();
    EXPECT_EQ(patches[0]->z, 3);
    EXPECT_EQ(patches[1]->z, 0);
    // The matrix lifts the patch 1.75 above its z: 3 + 1.75 = 4.75.
    EXPECT_FLOAT_EQ(height_of(patches[0]->my_matrix), 4.75f);
    EXPECT_EQ(all<obj_flower_patch>()[0]->z, 3);
    auto ponds = all<obj_pond>();
    ASSERT_EQ(ponds.size(), 4u);  // two placed and their water
    // The placed ponds come first in the list and their water copies after them, so 0 and 1 are
    // the two from the room text.
    EXPECT_EQ(ponds[0]->z, 3);
    EXPECT_EQ(ponds[1]->z, 0);
  }
}

TEST_F(Decor, ShadowedRocksAndStarFishLiftAboveTheShadowLayer) {
  enter(
      "obj_beach 0 0\n"
      "obj_star_fish 100 100\n"
      "obj_star_fish 200 100 : dark=1\n"
      "obj_small_rocks 300 100\n"
      "obj_small_rocks 400 100 : dark=1\n");
  auto fish = all<obj_star_fish>();
  EXPECT_EQ(height_of(fish[0]->my_matrix), 0);
  // The lift is in the matrix and depends on the `dark` setting: the plain fish above stays at 0,
  // the dark one rises by 3.15.
  EXPECT_FLOAT_EQ(height_of(fish[1]->my_matrix), 3.15f);
  auto rocks = all<obj_small_rocks>();
  EXPECT_EQ(height_of(rocks[0]->my_matrix), 0);
  EXPECT_FLOAT_EQ(height_of(rocks[1]->my_matrix), 3.15f);
  // Star fish keep their shape; rocks stretch on each axis on their own.
  for (auto* s : fish) {
    EXPECT_EQ(s->image_xscale, s->image_yscale);
    EXPECT_GE(s->image_xscale, 0.9);
    EXPECT_LT(s->image_xscale, 1.1);
  }
  bool stretched = false;
  for (int i = 0; i < 20; ++i) {
    auto* r = rt::instance_create<obj_small_rocks>(0, 0);
    EXPECT_GE(r->image_yscale, 0.9);
    EXPECT_LT(r->image_yscale, 1.1);
    // One rock with unequal axes is enough; twenty are made so that the result does not hang on a
    // single draw.
    stretched |= r->image_xscale != r->image_yscale;
  }
  EXPECT_TRUE(stretched);
}

TEST_F(Decor, UnturnedPatchesTakeARandomTurnAndTurnedOnesKeepIt) {
  enter(
      "obj_grass 0 0\n"
      "obj_patch_of_plants 100 100\n"
      "obj_patch_of_plants 200 100 angle=30\n"
      "obj_flower_patch 300 100\n"
      "obj_flower_patch 400 100 angle=30\n");
  auto patches = all<obj_patch_of_plants>();
  auto flowers = all<obj_flower_patch>();
  for (rt::Entity* e :
       {static_cast<rt::Entity*>(patches[0]), static_cast<rt::Entity*>(flowers[0])}) {
    // A random turn could in principle be exactly 0; the fixed seed keeps this check from failing
    // by chance.
    EXPECT_NE(e->image_angle, 0);
    EXPECT_GE(e->image_angle, 0);
    EXPECT_LT(e->image_angle, 360);
  }
  EXPECT_EQ(patches[1]->image_angle, 30);
  EXPECT_EQ(flowers[1]->image_angle, 30);
}

TEST_F(Decor, EachPlacedPondMakesOneWaterCopy) {
  enter(
      "obj_grass 0 0\n"
      "obj_pond 100 100 scale=2,1.5 angle=40\n"
      "obj_pond 500 300\n");
  rt::game_step();
  rt::game_step();
  auto ponds = all<obj_pond>();
  ASSERT_EQ(ponds.size(), 4u);
  int copies = 0;
  for (obj_pond* p : ponds) {
    // water_only tells the two kinds apart: a placed pond holds the id of its copy in water_copy,
    // and the copy is marked with 1.
    if (p->water_only < 0.5) {
      auto* w = rt::find<obj_pond>(p->water_copy);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->water_only, 1);
      EXPECT_EQ(w->depth, pond_water_depth);
      EXPECT_EQ(w->x, p->x);
      EXPECT_EQ(w->image_angle, p->image_angle);
      EXPECT_EQ(w->image_xscale, p->image_xscale);
      // The whole matrix is compared because the first pond has unequal scales and a turn; a copy
      // that missed its y scale would pass the single checks above and fail here.
      for (int i = 0; i < 16; ++i) EXPECT_EQ(w->my_matrix.m[i], p->my_matrix.m[i]);
      // A copy has no copy of its own, or each one would make another without end.
      EXPECT_EQ(w->water_copy, rt::noone);
      EXPECT_GT(p->depth, fish_pond_depth);
    } else {
      ++copies;
    }
  }
  EXPECT_EQ(copies, 2);
  // Room start again on every pond, copies too, makes no further water.
  for (obj_pond* p : ponds) p->room_start();
  EXPECT_EQ(all<obj_pond>().size(), 4u);
  // A room restart builds them afresh, still one copy each.
  rt::room_restart();
  // The restart is carried out by the step, not by the call before it. The pointers in `ponds` are
  // stale after that, so the count fetches a new list.
  rt::game_step();
  EXPECT_EQ(all<obj_pond>().size(), 4u);
}

class FishDecor : public Decor {
 protected:
  void SetUp() override {
    Decor::SetUp();
    std::string errors;
    // The paths must be installed before a room is entered, since the fish in it swim along
    // pth_fish.
    ASSERT_TRUE(rt::paths_install(std::string(POBBEL_SOURCE_ROOT) + "/data/paths", errors))
        << errors;
    ASSERT_GE(rt::path_find("pth_fish"), 0);
  }
};

TEST_F(FishDecor, SwimsItsLoopAtOneUnitAStepAndStopsInAPause) {
  enter(
      "obj_grass 0 0\n"
      "obj_fish 300 300 : path_scale=0.1\n"
      "obj_fish 600 300\n");
  auto fish = all<obj_fish>();
  ASSERT_EQ(fish.size(), 2u);
  obj_fish& pond_fish = *fish[0];
  EXPECT_EQ(pond_fish.z, -4);
  EXPECT_EQ(pond_fish.depth, fish_pond_depth);
  // Path lengths are stored unscaled, so the fish's path_scale of 0.1 has to be applied by hand.
  const double loop = rt::path_get_length(rt::path_find("pth_fish")) * 0.1;
  double prev_x = pond_fish.x, prev_y = pond_fish.y;
  double far = 0;
  for (int i = 0; i < 10; ++i) {
    rt::game_step();
    const double d = std::hypot(pond_fish.x - prev_x, pond_fish.y - prev_y);
    // The path speed is one unit a step. A straight line between two points on a bend is shorter
    // than the bend itself, so the distance may fall below 1 but not exceed it.
    EXPECT_LE(d, 1 + 1e-9);
    EXPECT_GT(d, 0.8);  // the loop's corners cut a little
    // It faces where it swims.
    EXPECT_NEAR(pond_fish.direction, rt::point_direction(prev_x, prev_y, pond_fish.x, pond_fish.y),
                1e-6);
    prev_x = pond_fish.x, prev_y = pond_fish.y;
  }
  global.pause = 1;
  for (int i = 0; i < 5; ++i) rt::game_step();
  // Exact equality is meant: a paused fish does not move at all, not even by a rounding error.
  EXPECT_EQ(pond_fish.x, prev_x);
  EXPECT_EQ(pond_fish.y, prev_y);
  global.pause = 0;
  // Round the loop and on: it comes back by its start and keeps going.
  const int round = static_cast<int>(std::ceil(loop));
  // Starts at 10 because ten moving steps are already done; the paused ones do not count. Running
  // to three rounds shows that the fish does not stop at the end of its path.
  for (int i = 10; i < 3 * round; ++i) {
    rt::game_step();
    far = std::max(far, std::hypot(pond_fish.x - 300, pond_fish.y - 300));
    if (i == round || i == 2 * round) {
      // After index i the fish has swum i + 1 units. Rounding the length up adds less than 1 per
      // loop, so at the second check it is less than 2 + 1 = 3 units past its start. With a length
      // of 70.4, say, round is 71 and at i = 142 it has swum 143 units, 2.2 beyond two loops.
      EXPECT_LT(std::hypot(pond_fish.x - 300, pond_fish.y - 300), 3);
    }
  }
  EXPECT_GT(far, 25);  // the loop is about 32 units long at this scale
  EXPECT_LT(far, 40);
  // The unscaled fish swims ten times as wide.
  EXPECT_GT(std::hypot(fish[1]->x - 600, fish[1]->y - 300), 0);
}

TEST_F(FishDecor, SwimsUnderTheSeaSurfaceOnTheBeach) {
  enter(
      "obj_beach 0 0\n"
      "obj_fish 300 300\n");
  obj_fish& f = *all<obj_fish>()[0];
  // The kind of room decides: in a grass room the same entity sits at -4 with the pond depth. On
  // the beach 13.5 keeps it below the lily pads, which float at 24.
  EXPECT_EQ(f.z, 13.5);
  EXPECT_EQ(f.depth, 0);
}

TEST_F(Decor, RipplesSpreadAndFadeOutInAHundredSteps) {
  enter("obj_beach 0 0\n");
  auto* r = rt::instance_create<obj_water_ripple>(100, 100);
  EXPECT_EQ(r->scale, 0.8);
  // The id is kept because `r` must not be read once the ring has been removed, while
  // instance_exists can still be asked about the number.
  const int id = r->id;
  int steps = 0;
  global.pause = 1;
  rt::game_step();
  EXPECT_EQ(r->alpha, 1);
  global.pause = 0;
  while (rt::instance_exists(id) && steps < 200) {
    rt::game_step();
    ++steps;
  }
  // At 100 steps the scale is 0.8 + 0.05 * 100 = 5.8, which makes 32 * 5.8 = 185.6 units. One step
  // changes that by 1.6, so 99 to 101 steps pass both this check and the next.
  EXPECT_NEAR(steps, 100, 1);
  // About 186 units across when it goes: 0.8 + 0.05 per step on a 32 quad.
  EXPECT_NEAR(32 * (0.8 + 0.05 * steps), 186, 3);
}

TEST_F(Decor, WakeRingsFadeOverTheirLife) {
  enter("obj_beach 0 0\n");
  for (double life : {50.0, 10.0}) {
    auto* w = rt::instance_create<obj_wave>(100, 100);
    // The life is set after creation, so the fade has to be worked out from it during the steps
    // and not when the ring is made.
    w->life = life;
    EXPECT_GE(w->image_angle, 0);
    EXPECT_LT(w->image_angle, 360);
    const int id = w->id;
    int steps = 0;
    while (rt::instance_exists(id) && steps < 100) {
      EXPECT_NEAR(w->z, 0.01 * steps, 1e-9);
      rt::game_step();
      ++steps;
    }
    // The count is exact: a ring of life 10 is seen at heights 0.00 to 0.09 and is gone after its
    // tenth step.
    EXPECT_EQ(steps, static_cast<int>(life)) << life;
  }
  // A pause holds a ring as it is.
  auto* w = rt::instance_create<obj_wave>(100, 100);
  w->life = 10;
  global.pause = 1;
  // Twenty steps are twice the ring's life, so a ring that aged during a pause would be gone by
  // now.
  for (int i = 0; i < 20; ++i) rt::game_step();
  EXPECT_EQ(w->alpha, 1);
  EXPECT_EQ(w->scale, 0.8);
}

TEST_F(Decor, TheRunningDogLeavesAWakeOnTheBeachOnly) {
  for (bool beach : {true, false}) {
    SCOPED_TRACE(beach);
    rt::game_shutdown();
    rt::phys::world().clear();
    rt::phys::world().setup(0, 0, 5, 30);
    enter(std::string(beach ? "obj_beach 0 0\n" : "obj_grass 0 0\n") + "obj_player 200 300\n");
    global.is_beach = beach ? 1 : 0;
    obj_player& dog = *player();
    std::vector<int> made_at;
    std::vector<double> lives;
    std::set<int> seen;
    for (int i = 0; i < 24; ++i) {
      // The ground takes a quarter off every step: this leaves speed 2 for the wake.
      dog.set_phy_velocity(8.0 / 3.0, 0);
      rt::game_step();
      for (obj_wave* w : all<obj_wave>()) {
        // A ring lives for several steps and shows up in the list each time; the set of ids lets
        // it be counted in the step it first appears.
        if (!seen.insert(w->id).second) continue;
        made_at.push_back(i);
        lives.push_back(w->life);
      }
    }
    if (!beach) {
      EXPECT_TRUE(made_at.empty());
      continue;
    }
    ASSERT_GE(made_at.size(), 5u);
    // At speed 2 a ring is due every 7.5 / 2 = 3.75 steps, which whole steps turn into 4. The 24
    // steps have room for six rings, and at least five are asked for.
    for (std::size_t k = 1; k < made_at.size(); ++k) EXPECT_EQ(made_at[k] - made_at[k - 1], 4);
    for (double l : lives) EXPECT_NEAR(l, 10, 1e-9);
    // Standing still makes none.
    dog.set_phy_velocity(0, 0);
    const int before = static_cast<int>(all<obj_wave>().size());
    rt::game_step();
    rt::game_step();
    // The count may fall while old rings die out, so it is compared with "at most" and not with
    // equality.
    EXPECT_LE(static_cast<int>(all<obj_wave>().size()), before);
  }
}

// A ring every 7.5 / speed steps: at the top speed, which the physics
// gives as a hair under 7.5, that is one ring a step.
TEST_F(Decor, AtTopSpeedTheWakeLeavesARingEveryStep) {
  struct Case {
    double speed;
    int every;
  };
  // The second case is the delicate one: 7.5 / 7.4999987 is slightly above 1, and simply rounding
  // up would give a ring every second step instead of every step. The last gives 3.75, so 4.
  for (const Case c : {Case{7.5, 1}, Case{7.4999987, 1}, Case{3.75, 2}, Case{2, 4}}) {
    SCOPED_TRACE(c.speed);
    rt::game_shutdown();
    rt::phys::world().clear();
    rt::phys::world().setup(0, 0, 5, 30);
    enter("obj_beach 0 0\nobj_player 200 300\n");
    global.is_beach = 1;
    obj_player& dog = *player();
    std::vector<int> made_at;
    for (int i = 0; i < 12; ++i) {
      dog.set_phy_velocity(c.speed, 0);
      const std::size_t before = all<obj_wave>().size();
      // The wake routine is called directly and no game step runs, so the ground takes nothing off
      // the speed and no ring ages away. A larger count therefore means a new ring.
      scr_player_wake(dog);
      if (all<obj_wave>().size() > before) made_at.push_back(i);
    }
    // The slowest case, one ring in 4 calls, yields three rings in 12 calls, so this is the
    // highest minimum that suits all cases.
    ASSERT_GE(made_at.size(), 3u);
    for (std::size_t k = 1; k < made_at.size(); ++k) EXPECT_EQ(made_at[k] - made_at[k - 1], c.every);
  }
}

TEST_F(Decor, TheArrowShowsOnlyAtAReleasedPointerTargetInPlay) {
  enter("obj_grass 0 0\nobj_arrow 0 0\n");
  // The room text places no controller, and the arrow takes its target from one, so it is made by
  // hand.
  auto* c = rt::instance_create<obj_controller>(0, 0);
  auto* a = all<obj_arrow>()[0];
  auto drawn = [&] {
    // The log is cleared first so that the model count belongs to this one draw call.
    rt::render::draw_log_clear();
    const double before = a->arrow_rotate;
    a->draw();
    const bool shown = rt::render::draw_log().model_draws > 0;
    EXPECT_EQ(shown, a->arrow_rotate != before);  // it spins only while drawn
    return shown;
  };
  // The arrow's mesh is built before the first check, so that nothing being drawn there is due to
  // the missing target and not to a missing model.
  find_model_script("scr_mod_arrow")->run({});
  ASSERT_GE(global.mod_arrow, 0);
  EXPECT_FALSE(drawn());  // no target yet
  c->mouse_x_in_room = 320;
  c->mouse_y_in_room = 200;
  EXPECT_TRUE(drawn());
  // Each draw that shows the arrow turns it by 15 degrees, and this was the first.
  EXPECT_EQ(a->arrow_rotate, 15);
  struct Case {
    const char* what;
    std::string down, up;
    double pause, trailer;
  };
  const Case hidden[] = {
      {"left held", "0 mouse_down left", "0 mouse_up left", 0, 0},
      {"right held", "0 mouse_down right", "0 mouse_up right", 0, 0},
      {"finger held", "0 touch_down 0 100 100", "0 touch_up 0", 0, 0},
      {"paused", "", "", 1, 0},
      {"trailer", "", "", 0, 1},
  };
  for (const Case& k : hidden) {
    SCOPED_TRACE(k.what);
    if (!k.down.empty()) script(k.down);
    global.pause = k.pause;
    global.trailer = k.trailer;
    EXPECT_FALSE(drawn());
    if (!k.up.empty()) script(k.up);
    global.pause = 0;
    global.trailer = 0;
    // Showing again after the release proves that the one condition had hidden the arrow, and
    // hands the next case a clean state.
    EXPECT_TRUE(drawn());
  }
  // The spin wraps past a full turn.
  for (int i = 0; i < 30; ++i) drawn();
  // Six shown draws before the loop and thirty in it make 36 * 15 = 540 degrees, which wraps to
  // 180; the hidden draws added nothing.
  EXPECT_GT(a->arrow_rotate, 0);
  EXPECT_LE(a->arrow_rotate, 360);
  // It is one of the entities the culling never switches off.
  EXPECT_TRUE(a->is(rt::type_of<obj_par_contr>()));
  // The mesh was built by this test, and TearDown overwrites `global` and with it the handle, so
  // it has to be freed here.
  d3d_model_destroy_2(global.mod_arrow);
}

TEST(PathText, ReadsPointsInOrderAndReportsBadLines) {
  rt::PathText t;
  std::string error;
  // Covers what the form allows: comments on their own line or after a point, a blank line,
  // leading spaces, and a tab between the numbers.
  ASSERT_TRUE(rt::path_parse("# loop\nclosed\n0 0\n 10 -2.5 # corner\n\n20\t4\n", t, error));
  EXPECT_TRUE(t.closed);
  ASSERT_EQ(t.points.size(), 3u);
  EXPECT_EQ(t.points[1].x, 10);
  EXPECT_EQ(t.points[1].y, -2.5);
  EXPECT_EQ(t.points[2].y, 4);
  struct Bad {
    const char* text;
    const char* error;
  };
  for (const Bad& b :
       {Bad{"0 0\nclosed\n", "line 2:"}, Bad{"0 0\n1\n", "line 2:"}, Bad{"1 x\n", "line 1:"},
        Bad{"1 2 3\n", "line 1:"}, Bad{"nan 1\n", "line 1:"}, Bad{"# nothing\n", "line 1:"}}) {
    EXPECT_FALSE(rt::path_parse(b.text, t, error)) << b.text;
    // rfind from position 0 can match at the very start alone, so this asks that the message begin
    // with the line number and leaves the rest open.
    EXPECT_EQ(error.rfind(b.error, 0), 0u) << error;
  }
}

}  // namespace
