// Plants against the real dog, real Box2D and a real save file: tree bodies
// that exist only near the dog, the shake and its rustle, the palm's
// ripples, the corn's lean, the bush clearing, and in a running level the
// slowing in bushes, the first-contact records and the serials that start
// again with every room entry.
#include "world/plants.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "runtime/audio/audio.hpp"
#include "runtime/files/files.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/script.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/platform.hpp"
#include "runtime/random.hpp"
#include "runtime/render/matrix.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "scenario/dog_test_room.hpp"
#include "support/game_session.hpp"


namespace {

rt::phys::World& phys() {
  return rt::phys::world();
}

// How far a stalk's top leans from upright, in degrees, and toward which
// side along x (-1, 0 or +1).
double lean_of(const obj_corn& c, int* side = nullptr) {
  // The model point 41.5 up the stalk is carried through its matrix. For an upright stalk it stays
  // over (c.x, c.y), so h is 0 and the angle comes out as 0.
  const rt::render::Vec3f top = rt::render::transform_point(c.my_matrix, {0, 0, 41.5f});
  const double h = std::hypot(top.x - c.x, top.y - c.y);
  // The margin of 1e-3 keeps single-precision noise in the matrix from counting as a lean to one
  // side.
  if (side) *side = top.x < c.x - 1e-3 ? -1 : top.x > c.x + 1e-3 ? 1 : 0;
  return std::atan2(h, top.z) * 180 / M_PI;
}

bool rustling() {
  return audio_is_playing_2(snd_bush_1) || audio_is_playing_2(snd_bush_2);
}

// ---- plants around the dog, in a bare room --------------------------------

class Plants : public dogtest::DogRoom {
 protected:
  // The base room is set up first and torn down last, so the sounds are loaded and dropped while
  // it stands. The fixed seed makes the random choices repeat from run to run.
  void SetUp() override {
    DogRoom::SetUp();
    rt::audio::init();  // no device here: the silent clock still times the sounds
    audio_load_game_sounds(POBBEL_SOURCE_ROOT);
    global.audio_volume = 1;
    global.user = 1;
    rt::random_set_seed(11);
  }
  void TearDown() override {
    rt::audio::unload_all();
    rt::audio::shutdown();
    DogRoom::TearDown();
  }
  // Only appends to extra, so the tests call it before begin(). The list outlasts a shutdown: a
  // test that calls begin() twice gets the same plants again from one call here.
  void place(const char* type, double x, double y, double sx = 1, double sy = 1) {
    rt::Placement p;
    p.type = type;
    p.x = x;
    p.y = y;
    p.xscale = sx;
    p.yscale = sy;
    extra.push_back(p);
  }
  // The index follows rt::instance_find, and the tests count on that being the order of their
  // place() calls.
  template <class T>
  T& nth(int n) {
    T* e = rt::instance_find<T>(n);
    EXPECT_NE(e, nullptr);
    return *e;
  }
  // The dog standing still at (x, y).
  void dog_at(double x, double y, double vx = 0, double vy = 0) {
    // Sets position and velocity on the dog directly, without a step, so a test can call a plant's
    // step or the ground effects with exactly this speed.
    dog().set_phy_position(x, y);
    dog().set_phy_velocity(vx, vy);
  }
};

// The limit is a strict distance, not a box: 30 away is off, and on the diagonal (21.2, 21.2) is
// 29.98 away and on, while (21.3, 21.3) is 30.12 away and off.
TEST_F(Plants, ATreeIsSolidOnlyWithinThirtyUnitsOfTheDog) {
  place("obj_tree", 600, 300);
  begin();
  obj_tree& t = nth<obj_tree>(0);
  ASSERT_GE(t.body, 0);
  EXPECT_FALSE(phys().active(t.body)) << "off from its creation";
  struct Case {
    double dx, dy;
    bool on;
  };
  // The order makes the body switch on, off, on, stay on, then go off and stay off, so both
  // directions of the change are covered, each within one step.
  const Case cases[] = {{-29.9, 0, true},   {-30, 0, false},     {0, 29.9, true},
                        {21.2, 21.2, true}, {21.3, 21.3, false}, {-200, 0, false}};
  for (const Case& k : cases) {
    dog_at(600 + k.dx, 300 + k.dy);
    step();
    EXPECT_EQ(phys().active(t.body), k.on) << k.dx << ", " << k.dy;
  }
}

// The same run twice, from 60 units left of the trunk. Without the cheat the body must stop the
// dog; with it the body must not even be switched on as the dog passes.
TEST_F(Plants, TheDogStopsAtATreeButRunsThroughItAsAGhost) {
  place("obj_pine_tree", 600, 384);
  for (int ghost : {0, 1}) {
    global.cheat_ghost = ghost;
    dog_x = 540;
    begin();
    obj_pine_tree& t = nth<obj_pine_tree>(0);
    step("0 key_down 39\n");
    // Noted in every step, because at the end the ghost is more than 40 units past the trunk,
    // where the body would be off in either case.
    bool ever_on = false;
    for (int i = 0; i < 40; ++i) {
      step();
      ever_on = ever_on || phys().active(t.body);
    }
    if (ghost) {
      EXPECT_FALSE(ever_on);
      EXPECT_GT(dog().phy_x(), 640) << "through the trunk";
    } else {
      EXPECT_TRUE(phys().active(t.body));
      // Trunk radius 10 and dog radius 12 put the dog's centre at 578 when they touch; the extra 1
      // leaves room for the solver.
      EXPECT_LT(dog().phy_x(), 600 - 10 - 12 + 1) << "held at the trunk";
    }
    step("0 key_up 39\n");
    // The second pass calls begin() again, so the first pass's game and its bodies have to go
    // first, and the cheat must not leak into later tests.
    rt::game_shutdown();
    phys().clear();
    global.cheat_ghost = 0;
  }
}

TEST_F(Plants, ATreeHitAtSpeedEightShakesForTwentyStepsAndSettlesInPlace) {
  place("obj_tree", 600, 300);
  begin();
  obj_tree& t = nth<obj_tree>(0);
  // Against the trunk (10 + 12), with the probes reaching over it.
  dog_at(575, 300, 8, 0);
  // The tree's own step is called instead of a game step, so the dog's speed is still exactly 8
  // when the tree reads it.
  t.step();
  EXPECT_NEAR(t.bounce, 4 - 0.2, 1e-6) << "half the dog's speed, and this step's decay";
  EXPECT_TRUE(rustling());
  dog_at(100, 100);
  // Starts at 1 because the hit's own step already took its 0.2: 8 / 2 = 4, then 3.8 is left, and
  // 3.8 / 0.2 = 19 more steps make 20. Moving the dog away first prevents a second hit.
  int shaking = 1;
  while (t.bounce > 0 && shaking < 100) {
    // The offset on each axis stays within half the remaining bounce, so the shake narrows as it
    // fades and ends at exactly 0.
    EXPECT_LE(std::fabs(t.bounce_x), t.bounce / 2 + 1e-9);
    EXPECT_LE(std::fabs(t.bounce_y), t.bounce / 2 + 1e-9);
    t.step();
    ++shaking;
  }
  EXPECT_EQ(shaking, 20);
  EXPECT_EQ(t.bounce_x, 0);
  EXPECT_EQ(t.bounce_y, 0);
}

// Shaking and sound have separate conditions. At speed 3.5 the bounce is 3.5 / 2 - 0.2 = 1.55, yet
// nothing is heard, since the sound needs more than 3.5.
TEST_F(Plants, TheTreesRustleOnlyAboveThreeAndAHalfAndNotOverAnotherRustle) {
  place("obj_birch_tree", 600, 300);
  begin();
  obj_birch_tree& t = nth<obj_birch_tree>(0);
  dog_at(580, 300, 3.5, 0);
  t.step();
  EXPECT_GT(t.bounce, 1.5) << "it shakes";
  EXPECT_FALSE(rustling()) << "but silently";

  audio_play_sound_2(snd_bush_2, 1, false);
  // A second rustle would take another voice, so an unchanged count shows that none was started on
  // top of the one playing.
  const int voices = rt::audio::voices_in_use();
  dog_at(580, 300, 8, 0);
  t.step();
  EXPECT_EQ(rt::audio::voices_in_use(), voices) << "the playing rustle is enough";

  // The dog still touches the tree at speed 8 and no rustle is left playing, so the silence that
  // follows comes from the volume of 0.
  rt::audio::stop_all();
  global.audio_volume = 0;
  t.step();
  EXPECT_FALSE(rustling()) << "effects off";
}

TEST_F(Plants, APalmTouchedOnTheBeachMakesARippleEveryThirtySteps) {
  place("obj_palm_tree", 600, 300);
  for (int beach : {1, 0}) {
    begin();
    global.is_beach = beach;
    obj_palm_tree& palm = nth<obj_palm_tree>(0);
    EXPECT_EQ(palm.extended_range, 30);
    // Looked up by name, so the test also runs when no such type is registered; then only the
    // palm's own counter is checked.
    const rt::TypeInfo* ripple = rt::type_by_name("obj_water_ripple");
    // Off the trunk (8 + 12) by 3, so only the probes meet it.
    dog_at(577, 300);
    int starts = 0, made = 0;
    for (int i = 0; i < 90; ++i) {
      const int before = ripple ? rt::world().count(ripple) : 0;
      step();
      // The counter reads 29 at the end of a step that starts a new ripple, so counting that value
      // counts the starts: 90 steps at one per 30 give 3.
      if (palm.water_ripple == 29) ++starts;
      if (ripple && rt::world().count(ripple) > before) ++made;
    }
    EXPECT_EQ(starts, beach ? 3 : 0);
    if (ripple) EXPECT_EQ(made, starts);
    EXPECT_EQ(palm.image_xscale, palm.image_yscale);
    rt::game_shutdown();
    phys().clear();
  }
}

// The lean is 1.5 degrees for each unit the dog is nearer than 32. At 31 away that is 1.5, under
// the dog it is 1.5 * 32 = 48, and at 32.1 it is 0.
TEST_F(Plants, ACornStalkLeansByTheDogsNearnessAndKeepsItsLean) {
  place("obj_corn", 300, 300);    // 31 from the dog
  place("obj_corn", 331, 300);    // under the dog
  place("obj_corn", 331, 267.9);  // just beyond 32 from the dog
  begin();
  obj_corn& a = nth<obj_corn>(0);
  obj_corn& b = nth<obj_corn>(1);
  obj_corn& c = nth<obj_corn>(2);
  EXPECT_NEAR(lean_of(a), 0, 1e-4) << "upright at room start";
  dog_at(331, 300);
  step();
  // The body keeps positions in single precision.
  EXPECT_NEAR(a.push, 1.5, 1e-4);
  EXPECT_NEAR(b.push, 48, 1e-4);
  EXPECT_EQ(c.push, 0);
  int side = 0;
  EXPECT_NEAR(lean_of(a, &side), 1.5, 1e-2);
  EXPECT_EQ(side, -1) << "away from the dog on its right";
  EXPECT_NEAR(lean_of(b), 48, 1e-2);
  EXPECT_NEAR(lean_of(c), 0, 1e-4);
  // A first contact uses up the stalk's number and leaves -1; the third stalk, never touched,
  // still has its serial 2.
  EXPECT_EQ(a.corn_id, -1);
  EXPECT_EQ(b.corn_id, -1);
  EXPECT_EQ(c.corn_id, 2) << "32 away and more is not a contact";

  // The dog below a stalk bends it upward, away from it.
  dog_at(300, 320);
  step();
  const rt::render::Vec3f top = rt::render::transform_point(a.my_matrix, {0, 0, 41.5f});
  EXPECT_LT(top.y, a.y - 1);

  dog_at(700, 600);
  steps(3);
  EXPECT_EQ(a.push, 0) << "cleared every begin step";
  // The dog's last place near this stalk was 20 below it, so the lean kept is 1.5 * (32 - 20) =
  // 18, although push itself has gone back to 0.
  EXPECT_NEAR(lean_of(a), 18, 1e-2) << "the last lean stays";
}

TEST_F(Plants, ABushTakesTheDogsSpeedUpToSixteenAndShakesForEightySteps) {
  place("obj_bush", 300, 300);
  place("obj_bush", 330, 300);
  begin();
  obj_bush& near = nth<obj_bush>(0);
  obj_bush& far = nth<obj_bush>(1);
  // 20 after the ground's factor of 0.75.
  dog_at(302, 300, 20 / 0.75, 0);
  // Called directly, with no step run, so the bush holds the full 16 before any decay. The dog is
  // 2 units from one bush and 28 from the other, and only the nearer one gets the bounce.
  scr_player_ground_effects(dog());
  EXPECT_EQ(near.bounce, 16);
  EXPECT_EQ(far.bounce, 0) << "only the nearest";
  EXPECT_EQ(dog().bush_sound_can_play, 0);
  EXPECT_EQ(dog().alarm[alarm_bush_sound], 5) << "90 / 20, rounded up";
  // No decay has happened yet, so the count starts at 0, unlike for the tree above: 16 / 0.2 = 80
  // steps.
  int shaking = 0;
  while (near.bounce > 0 && shaking < 200) {
    near.step();
    ++shaking;
  }
  EXPECT_EQ(shaking, 80);
  // Back in place.
  const rt::render::Vec3f o = rt::render::transform_point(near.my_matrix, {0, 0, 0});
  // Compared exactly, since a finished shake must leave no remainder in the matrix.
  EXPECT_EQ(o.x, 300);
  EXPECT_EQ(o.y, 300);
}

TEST_F(Plants, APlantHoldsTheDogBackEvenOnIce) {
  place("obj_ice_patch", 100, 100, 4, 4);  // -66..271 by -19..220 once shrunk to its sliding area
  place("obj_bush", 140, 140);
  place("obj_corn", 140, 200);
  begin();
  struct Case {
    double x, y, damping;
  };
  // The first two points lie on the ice as well as in a plant, so 3 there shows that the plant
  // wins. The third is on ice but 67 units from either plant, and the last is on plain ground.
  const Case cases[] = {{140, 140, 3}, {140, 200, 3}, {200, 170, 0.01}, {600, 600, 0.5}};
  for (const Case& k : cases) {
    dog_at(k.x, k.y, 2, 0);
    scr_player_ground_effects(dog());
    EXPECT_NEAR(phys().linear_damping(dog().body), k.damping, 1e-6) << k.x << ", " << k.y;
  }
}

// The dog stands about 7 units from each of the three stalks, so one call meets them all. The
// contact is recorded per stalk, but the sound is held back by a flag on the dog.
TEST_F(Plants, ThreeStalksInOneStepRustleOnceAndAreEachRecorded) {
  place("obj_corn", 300, 300);
  place("obj_corn", 310, 300);
  place("obj_corn", 300, 310);
  begin();
  dog_at(305, 305, 4 / 0.75, 0);
  const int voices = rt::audio::voices_in_use();
  scr_player_ground_effects(dog());
  EXPECT_EQ(rt::audio::voices_in_use(), voices + 1);
  EXPECT_TRUE(rustling());
  EXPECT_EQ(dog().alarm[alarm_bush_sound], 20) << "min(20, 90 / 4)";
  rt::with<obj_corn>([](obj_corn& c) { EXPECT_EQ(c.corn_id, -1); });
  // At speed 1 or less a stalk bends without a sound.
  rt::audio::stop_all();
  // No steps run here, so the alarm cannot give the flag back. Setting it by hand makes the speed
  // the only reason for the silence checked below.
  dog().bush_sound_can_play = 1;
  dog_at(305, 305, 0.9 / 0.75, 0);
  scr_player_ground_effects(dog());
  EXPECT_FALSE(rustling());
  EXPECT_EQ(dog().bush_sound_can_play, 1);
  EXPECT_GT(nth<obj_corn>(0).push, 0);
}

// The clearing's area takes in the first two bushes but not the one at y 160. The survivor keeps
// number 2, so removing bushes does not renumber the rest.
TEST_F(Plants, TheClearingRemovesTheBushesUnderItOnTheFirstStepEvenPaused) {
  place("obj_bush", 100, 100);
  place("obj_bush", 140, 100);
  place("obj_bush", 100, 160);
  place("obj_destroy_bushes", 80, 80, 2, 1);  // 80..144 by 80..112
  begin();
  EXPECT_EQ(rt::instance_number<obj_bush>(), 3);
  global.pause = 1;
  step();
  EXPECT_EQ(rt::instance_number<obj_bush>(), 1);
  EXPECT_EQ(nth<obj_bush>(0).bush_id, 2) << "the others' numbers stay taken";
  // The bushes go even while paused; the clearing itself is only required to be gone after this
  // unpaused step.
  global.pause = 0;
  step();
  EXPECT_EQ(rt::instance_number<obj_destroy_bushes>(), 0);
}

// ---- a running level -----------------------------------------------------

constexpr int kLevel = 1;
constexpr int kRoom = kLevel + level_room_offset;
constexpr double kLane = 384;
constexpr int kBushes = 12;
constexpr double kFirst = 400;

// Runs plants in a whole game session with a save file. install() rewrites the room's record, so
// it has to come before enter(), which builds the room from it.
class PlantLevel : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game_.start("pobbel-plants")); }
  void TearDown() override { game_.stop(); }
  // A lane of plants of one type from x 400 on, one cell apart, so that the
  // dog meets them at full run.
  void install(const char* plant, int count) {
    rt::RoomRecord& r = rt::rooms()[kRoom];
    r.name = "rm_plants_level";
    r.width = 1024;
    r.height = 768;
    r.placements.clear();
    auto put = [&](const char* type, double x, double y, std::vector<rt::Setting> s = {}) {
      rt::Placement p;
      p.type = type;
      p.x = x;
      p.y = y;
      p.settings = std::move(s);
      r.placements.push_back(std::move(p));
    };
    put("obj_grass", 0, 0);
    put("obj_hud", 0, 0);
    // The player starts 304 units before the first plant, which leaves the dog room to reach full
    // speed on plain ground.
    put("obj_player", 96, kLane);
    for (int i = 0; i < count; ++i) put(plant, kFirst + 32 * i, kLane);
    put("obj_couch", 960, 700, {{"level", kLevel}});
  }
  // Applies the events at once, one after another; the step number at the start of each line has
  // to parse but is not used here.
  void input(const std::string& lines) {
    std::vector<rt::input::ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(rt::input::parse_script(lines, events, error)) << error;
    for (const auto& e : events) rt::input::apply_script_event(e);
  }
  // Asks before each step and once more after the last, so a condition that already holds costs no
  // step, and at most limit steps are run.
  bool until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      rt::game_step();
    }
    return done();
  }
  // Into the room and past its start card.
  void enter() {
    rt::game_begin();
    global.user = 1;
    global.show_intro = 0;
    // The room change is only requested here and takes effect in apply_pending(). The user and the
    // intro flag are set before it, so the room is created with them in place.
    rt::room_goto(kRoom);
    rt::apply_pending();
    ASSERT_EQ(rt::room(), kRoom);
    ASSERT_TRUE(until([] { return global.pause == 1; }, 10));
    input("0 key_down 13\n");
    // One step has to run between key down and key up, or the game would never see Enter (13)
    // pressed and the start card would stay.
    rt::game_step();
    input("0 key_up 13\n");
    ASSERT_TRUE(until([] { return global.pause == 0; }, 30));
  }
  // The restart is carried out by the game step that follows. The wait for pause 1 then makes sure
  // that the new start card is up before Enter is pressed.
  void restart() {
    rt::room_restart();
    rt::game_step();
    ASSERT_TRUE(until([] { return global.pause == 1; }, 10));
    input("0 key_down 13\n");
    rt::game_step();
    input("0 key_up 13\n");
    ASSERT_TRUE(until([] { return global.pause == 0; }, 30));
  }
  obj_player& dog() { return *rt::instance_find<obj_player>(0); }
  // Runs right until the dog is past x; its speeds on the way, step by step.
  std::vector<std::pair<double, double>> run_right_to(double x) {
    std::vector<std::pair<double, double>> trace;
    input("0 key_down 39\n");
    // The condition doubles as the recorder: until() asks it before every step, so the trace
    // begins with the dog's state before the first move. The limit of 400 steps ends a run that
    // gets stuck.
    until(
        [&] {
          trace.push_back({dog().phy_x(), dog().phy_speed()});
          return dog().phy_x() > x;
        },
        400);
    input("0 key_up 39\n");
    return trace;
  }
  // The odd default makes a missing key fail a comparison with a real count. Callers for whom a
  // missing key means none pass 0 instead.
  double stored(const std::string& section, const std::string& key, double def = -12345) {
    scr_open_savefile(save_profile_file_name(1));
    double v = ini_read_real(section, key, def);
    scr_close_savefile(0);
    return v;
  }
  // Collects one member from every instance of T in rt::with order, which the tests compare with
  // serials handed out in creation order.
  template <class T>
  std::vector<double> ids(double T::*field) {
    std::vector<double> v;
    rt::with<T>([&](T& e) { v.push_back(e.*field); });
    return v;
  }
  testsupport::GameSession game_;
};

TEST_F(PlantLevel, BushesSlowTheDogAndEachIsCountedOncePerProfile) {
  install("obj_bush", kBushes);
  enter();
  std::vector<double> fresh;
  for (int i = 0; i < kBushes; ++i) fresh.push_back(i);
  EXPECT_EQ(ids(&obj_bush::bush_id), fresh);

  const auto trace = run_right_to(kFirst + 32 * kBushes + 40);
  double before = 0, inside = 0;
  for (const auto& [x, v] : trace) {
    // Both values keep the last match: the speed just before x 360, still on open ground, and the
    // speed just before x 700, well inside the bushes that span 400 to 752.
    if (x < kFirst - 40) before = v;
    if (x > kFirst + 200 && x < kFirst + 300) inside = v;
  }
  EXPECT_NEAR(before, 7.5, 0.1) << "full run on plain ground";
  EXPECT_NEAR(inside, 5.71, 0.05) << "the bush's damping";
  EXPECT_EQ(ids(&obj_bush::bush_id), std::vector<double>(kBushes, -1));
  for (int i = 0; i < kBushes; ++i) EXPECT_EQ(stored("Bushes", level_item_key(kLevel, i)), 1) << i;
  EXPECT_EQ(stored("Challenges", "6", 0), kBushes);

  // A new entry numbers the same bushes the same way; they are known now.
  restart();
  // The counter stands at 12 again, not 24, so it restarts with the room. That is what lets a bush
  // get the same save key on every entry.
  EXPECT_EQ(global.level_bush, kBushes);
  EXPECT_EQ(ids(&obj_bush::bush_id), fresh);
  run_right_to(kFirst + 32 * kBushes + 40);
  EXPECT_EQ(ids(&obj_bush::bush_id), std::vector<double>(kBushes, -1));
  EXPECT_EQ(stored("Challenges", "6", 0), kBushes);
}

// Contact as a ghost uses up the numbers without saving anything, so a second run in the same
// visit finds only -1 and has nothing to record.
TEST_F(PlantLevel, CornRunThroughAsAGhostIsNeverCountedInThatVisit) {
  install("obj_corn", 6);
  enter();
  EXPECT_EQ(ids(&obj_corn::corn_id), (std::vector<double>{0, 1, 2, 3, 4, 5}));
  global.cheat_ghost = 1;
  run_right_to(kFirst + 220);
  global.cheat_ghost = 0;
  EXPECT_EQ(ids(&obj_corn::corn_id), std::vector<double>(6, -1));
  EXPECT_EQ(stored("Corn", level_item_key(kLevel, 0), 0), 0);
  EXPECT_EQ(stored("Challenges", "3", 0), 0);

  // Back to the start and through again, the cheat off: the ids are used up.
  dog().set_phy_position(96, kLane);
  dog().set_phy_velocity(0, 0);
  run_right_to(kFirst + 220);
  EXPECT_EQ(stored("Challenges", "3", 0), 0);

  // The next entry counts them.
  restart();
  run_right_to(kFirst + 220);
  EXPECT_EQ(stored("Challenges", "3", 0), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(stored("Corn", level_item_key(kLevel, i)), 1) << i;
}

// Level 7's own hook over a room of ours: the carpet grown by the real
// bushes, a clearing over one coin, a wall block in the carpet.
TEST_F(PlantLevel, TheCarpetOfLevelSevenKeepsItsNumbersAndItsClearingsCoins) {
  constexpr int room7 = 7 + level_room_offset;
  rt::RoomRecord& r = rt::rooms()[room7];
  // Only the placements are replaced below; the hook stays on the record and adds the carpet when
  // the room is entered.
  ASSERT_TRUE(r.hook) << "level 7 grows its carpet";
  r.placements.clear();
  auto put = [&](const char* type, double x, double y, std::vector<rt::Setting> s = {}) {
    rt::Placement p;
    p.type = type;
    p.x = x;
    p.y = y;
    p.settings = std::move(s);
    r.placements.push_back(std::move(p));
  };
  put("obj_grass", 0, 0);
  put("obj_hud", 0, 0);
  put("obj_player", 1450, 1450);
  put("obj_couch", 1450, 100, {{"level", 7}});
  put("obj_bush", 1400, 700);
  put("obj_bush", 1400, 800);
  put("obj_wall", 640, 640);
  put("obj_coin", 400, 400);
  put("obj_coin", 1450, 1300);
  put("obj_destroy_bushes", 384, 384);
  // Both a first entry and a restart must give the same serials, because a bush's save key is made
  // from its number.
  for (int entry = 0; entry < 2; ++entry) {
    if (entry == 0) {
      rt::game_begin();
      global.user = 1;
      global.show_intro = 0;
      rt::room_goto(room7);
    } else {
      rt::room_restart();
    }
    rt::apply_pending();
    ASSERT_EQ(rt::room(), room7);
    // Exact comparison works because the carpet's cells lie at whole multiples of 32. The result
    // is null where no bush stands.
    auto bush_at = [](double x, double y) -> obj_bush* {
      obj_bush* found = nullptr;
      rt::with<obj_bush>([&](obj_bush& b) {
        if (b.x == x && b.y == y) found = &b;
      });
      return found;
    };
    // The two placed bushes take 0 and 1; then columns i and rows j run from 2 to 41, 40 to a
    // column, at x 32 * i and y 32 * j. So (608, 640) is i 19, j 20: 2 + 40 * 17 + 18 = 700.
    auto serial = [](int i, int j) { return 2 + 40 * (i - 2) + (j - 2); };
    ASSERT_NE(bush_at(64, 64), nullptr);
    EXPECT_EQ(bush_at(64, 64)->bush_id, serial(2, 2));
    EXPECT_EQ(bush_at(608, 640)->bush_id, serial(19, 20));
    EXPECT_EQ(bush_at(704, 640)->bush_id, serial(22, 20)) << "blocked cells keep their numbers";
    EXPECT_EQ(bush_at(640, 640), nullptr) << "on the wall";
    EXPECT_EQ(bush_at(1312, 1312)->bush_id, serial(41, 41));
    ASSERT_NE(bush_at(384, 384), nullptr);
    rt::game_step();
    EXPECT_EQ(bush_at(384, 384), nullptr) << "cleared on the first step";
    EXPECT_EQ(bush_at(416, 416), nullptr);
    EXPECT_NE(bush_at(352, 384), nullptr);
    // The coin in the clearing comes first, at scale 2.5; the other lies to the right of the
    // carpet and has 1.5.
    std::vector<double> coin_scales;
    if (const rt::TypeInfo* coin = rt::type_by_name("obj_coin"))
      rt::world().each(coin, [&](rt::Entity& c) { coin_scales.push_back(c.image_xscale); });
    EXPECT_EQ(coin_scales, (std::vector<double>{2.5, 1.5}));
  }
}

TEST_F(PlantLevel, TreesSwayTogetherAndTheSwayRestsWhilePaused) {
  install("obj_tree", 1);
  enter();
  obj_tree* t = rt::instance_find<obj_tree>(0);
  ASSERT_NE(t, nullptr);
  t->image_angle = 0;
  // The sway moves 0.001 a step between -0.031 and 0.031. From any point both ends are reached
  // within 124 steps, so 200 are enough.
  double lo = 1, hi = -1, last = global.sway_h;
  for (int i = 0; i < 200; ++i) {
    rt::game_step();
    EXPECT_NEAR(std::fabs(global.sway_h - last), 0.001, 1e-9) << i;
    EXPECT_EQ(global.sway_v, -global.sway_h);
    last = global.sway_h;
    lo = std::min(lo, global.sway_h);
    hi = std::max(hi, global.sway_h);
  }
  EXPECT_NEAR(hi, 0.031, 1e-9);
  EXPECT_NEAR(lo, -0.031, 1e-9);
  // The tree's x scale swings with it, its y scale the other way.
  const rt::render::Mat4 m = t->sway_matrix();
  // With image_angle at 0 the axes are not turned, so a point one unit along an axis lands at a
  // distance equal to that axis's scale.
  EXPECT_NEAR(rt::render::transform_point(m, {1, 0, 0}).x - t->x, 1 + global.sway_h, 1e-4);
  EXPECT_NEAR(rt::render::transform_point(m, {0, 1, 0}).y - t->y, 1 + global.sway_v, 1e-4);

  input("0 key_down 80\n");
  rt::game_step();
  input("0 key_up 80\n");
  ASSERT_TRUE(until([] { return global.pause == 1; }, 5));
  // Key 80 (P) paused the game above; ten more steps must leave the sway exactly where it was.
  const double held = global.sway_h;
  for (int i = 0; i < 10; ++i) rt::game_step();
  EXPECT_EQ(global.sway_h, held);
}

}  // namespace
