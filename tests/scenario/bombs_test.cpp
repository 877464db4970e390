// Bombs, bomb piles and explosions in a running room with real Box2D and a
// real save file: the pile's speed threshold, cooldown, direction and metal
// clank, the slide out of the pile, the dog lighting a bomb, the fuse parked
// through a pause, the swell and the chain of bombs lit by explosions, the
// dome's 11 steps and what it breaks, pushes and lights, the fence post's
// drag, the challenge counters, and the dog killed only near the centre.
#include "world/bombs.hpp"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "core/player_hit_box.hpp"
#include "engine/audio_layer.hpp"
#include "engine/save_store.hpp"
#include "engine/stats.hpp"
#include "levels/room_data.hpp"
#include "runtime/audio/audio.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/files/files.hpp"
#include "runtime/options.hpp"
#include "runtime/random.hpp"
#include "runtime/sim.hpp"
#include "scenario/dog_test_room.hpp"
#include "support/sim_save_dir.hpp"
#include "world/breakables.hpp"
#include "world/plants.hpp"

namespace dogtest {
namespace {

rt::phys::World& phys() {
  return rt::phys::world();
}

class Bombs : public DogRoom {
 protected:
  void SetUp() override {
    DogRoom::SetUp();
    rt::audio::init();  // no device here: the silent clock still times the sounds
    audio_load_game_sounds(POBBEL_SOURCE_ROOT);
    global.audio_volume = 1;
    global.user = 1;
    rt::random_set_seed(3);
  }
  void TearDown() override {
    rt::audio::stop_all();
    rt::audio::unload_all();
    rt::audio::shutdown();
    DogRoom::TearDown();
  }
  void place(const std::string& lines) {
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(levels::parse_room("room rm_bombs_test\n" + lines, "test", d, error)) << error;
    ASSERT_TRUE(rt::room_validate(d.record, error)) << error;
    levels::attach_placement_code(d);
    for (auto& p : d.record.placements) extra.push_back(p);
  }
  void end_room() {
    rt::game_shutdown();
    phys().clear();
    extra.clear();
  }
  template <class T>
  T* nth(int n = 0) {
    return rt::instance_find<T>(n);
  }
  template <class T>
  int count() {
    return rt::instance_number<T>();
  }
  // The dog comes at the pile at (300, 300) from the left, one step before
  // the bodies meet, at `speed_prev` as the end of the last step had it.
  void run_into_pile(double speed_prev) {
    dog().set_phy_position(268, 300);
    dog().set_phy_velocity(4, 0);
    dog().speed_prev = speed_prev;
    step();
  }
  static double challenge(int n) {
    scr_open_savefile(save_profile_file_name(1));
    const double v = ini_read_real("Challenges", std::to_string(n), 0);
    scr_close_savefile(0);
    return v;
  }
  static void set_challenge(int n, double v) {
    scr_open_savefile(save_profile_file_name(1));
    ini_write_real2("Challenges", std::to_string(n), v);
    scr_close_savefile(1);
  }
  // Steps until `b` has turned into an explosion; -1 after `limit`.
  int steps_until_gone(obj_bomb* b, int limit = 400) {
    const int id = b->id;
    for (int i = 1; i <= limit; ++i) {
      step();
      if (!rt::instance_exists(id)) return i;
    }
    return -1;
  }
};

TEST_F(Bombs, APileShakesAtAnySpeedButThrowsABombOnlyAboveSix) {
  place("obj_bomb_pile 300 300 : point=90\n");
  begin();
  obj_bomb_pile& pile = *nth<obj_bomb_pile>();
  run_into_pile(6);
  EXPECT_NEAR(pile.bounce, 3 - 0.2, 1e-9);  // half the speed, less this step's fade
  EXPECT_LE(std::fabs(pile.bounce_x), pile.bounce / 2);
  EXPECT_EQ(count<obj_bomb>(), 0);
  EXPECT_EQ(pile.bomb_counter, 0);
  EXPECT_FALSE(audio_is_playing_2(snd_metal));

  run_into_pile(6.5);
  ASSERT_EQ(count<obj_bomb>(), 1);
  EXPECT_EQ(pile.bomb_counter, bomb_pile_cooldown);
  obj_bomb& b = *nth<obj_bomb>();
  // Straight up the screen from the pile's centre, lit, its body off.
  EXPECT_NEAR(b.move_to_x, 300, 1e-9);
  EXPECT_NEAR(b.move_to_y, 255, 1e-9);
  EXPECT_EQ(b.exploding, 1);
  EXPECT_FALSE(phys().active(b.body));
  EXPECT_TRUE(audio_is_playing_2(snd_metal));
  EXPECT_GE(b.my_sound, 0);
  EXPECT_EQ(rt::audio::instance_sound(b.my_sound), rt::audio::find(sound_name(snd_bomb_fuse)));

  // However hard the dog runs in, the next bomb waits out the cooldown.
  for (int i = 0; i < 15; ++i) run_into_pile(7);
  EXPECT_EQ(count<obj_bomb>(), 1);
  EXPECT_EQ(pile.bomb_counter, 0);
  run_into_pile(7);
  EXPECT_EQ(count<obj_bomb>(), 2);
}

TEST_F(Bombs, OnTheBeachAPileThrowsRipplesAndAnExtraOneEveryThirtySteps) {
  place("obj_bomb_pile 300 300\n");
  begin();
  global.is_beach = 1;
  const rt::TypeInfo* ripple = rt::type_by_name("obj_water_ripple");
  ASSERT_NE(ripple, nullptr);
  auto ripples = [&] { return rt::world().count(ripple); };
  obj_bomb_pile& pile = *nth<obj_bomb_pile>();
  run_into_pile(3);
  EXPECT_EQ(ripples(), 2);
  EXPECT_EQ(pile.water_ripple, 29);
  run_into_pile(3);
  EXPECT_EQ(ripples(), 3);
  global.is_beach = 0;
  run_into_pile(3);
  EXPECT_EQ(ripples(), 3);
}

TEST_F(Bombs, AThrownBombSlidesOutThenRollsAndItsFuseRunsFromTheStart) {
  place("obj_bomb_pile 300 300 : point=0\n");
  dog_x = 100;
  begin();
  run_into_pile(8);
  dog().set_phy_position(100, 500);  // out of the way
  obj_bomb& b = *nth<obj_bomb>();
  EXPECT_EQ(b.alarm[alarm_fuse], bomb_fuse_long);
  const double yangle = b.yangle, xangle = b.xangle;
  // 5 units a step; within 7 of the target it lands on it and starts to roll.
  int slid = 0;
  while (b.move_to_x != -1 && slid < 20) {
    step();
    ++slid;
  }
  EXPECT_EQ(slid, 9);
  // On the target, and the world's update has begun its roll.
  EXPECT_NEAR(b.x, 345, 0.05);
  EXPECT_NEAR(b.y, 300, 1e-6);
  EXPECT_EQ(b.yangle, yangle);  // no roll while sliding
  EXPECT_EQ(b.xangle, xangle);
  EXPECT_TRUE(phys().active(b.body));
  EXPECT_NEAR(phys().x(b.body), b.x, 1e-9);
  EXPECT_GT(phys().vx(b.body), 0);
  step();
  EXPECT_LT(b.yangle, yangle);  // rolling along +x turns it about y
  EXPECT_EQ(b.alarm[alarm_fuse], bomb_fuse_long - 1 - slid);
}

TEST_F(Bombs, WhileTheMetalClankPlaysAThrownBombHasNoFuseSound) {
  place("obj_bomb_pile 300 300\nobj_bomb_pile 300 600\n");
  begin();
  run_into_pile(8);
  ASSERT_EQ(count<obj_bomb>(), 1);
  EXPECT_GE(nth<obj_bomb>(0)->my_sound, 0);
  dog().set_phy_position(268, 600);
  dog().set_phy_velocity(4, 0);
  dog().speed_prev = 8;
  step();
  ASSERT_EQ(count<obj_bomb>(), 2);
  EXPECT_EQ(nth<obj_bomb>(1)->my_sound, -1);
  EXPECT_EQ(nth<obj_bomb>(1)->exploding, 1);
}

TEST_F(Bombs, TheDogLightsARestingBombOnlyWhenFasterThanFive) {
  struct Case {
    double speed;
    bool lit;
  };
  for (const Case k : {Case{4.8, false}, Case{6, true}}) {
    place("obj_bomb 300 300\n");
    begin();
    obj_bomb& b = *nth<obj_bomb>();
    // The ground takes a quarter of the dog's speed in its own step first.
    dog().set_phy_position(278, 300);  // 2 units short of touching
    dog().set_phy_velocity(k.speed / 0.75, 0);
    step();
    EXPECT_EQ(b.exploding, k.lit ? 1 : 0) << k.speed;
    EXPECT_EQ(b.alarm[alarm_fuse], k.lit ? bomb_fuse_long : -1) << k.speed;
    EXPECT_EQ(b.my_sound >= 0, k.lit) << k.speed;
    end_room();
  }
}

TEST_F(Bombs, APauseParksTheFuseSoItBurnsOnAsIfNothingHappened) {
  place("obj_bomb 300 300\n");
  dog_x = 100;
  begin();
  obj_bomb& b = *nth<obj_bomb>();
  b.light(40, false);
  global.pause = 1;
  phys().set_paused(true);
  for (int i = 0; i < 25; ++i) {
    step();
    EXPECT_EQ(b.alarm[alarm_fuse], -2);
  }
  EXPECT_EQ(b.old_alarm, 39);  // the first paused step still counted
  EXPECT_EQ(b.warn, 0);
  global.pause = 0;
  phys().set_paused(false);
  // The step that takes the fuse back does not count it: the fuse ends in
  // the 40th step of play, as it would have without the pause.
  int to_warn = 0;
  while (b.warn == 0 && to_warn < 100) {
    step();
    ++to_warn;
  }
  EXPECT_EQ(to_warn, 40);
  EXPECT_EQ(b.old_alarm, -3);
}

TEST_F(Bombs, ABurntFuseSwellsFlashesAndBlowsUpAndCounts) {
  set_challenge(challenge_bombs, 41.6);  // a hand-edited file: rounded first
  place("obj_bomb 300 300\n");
  dog_x = 100;
  begin();
  obj_bomb& b = *nth<obj_bomb>();
  b.light(1, false);
  step();
  EXPECT_EQ(b.warn, 1);
  EXPECT_EQ(challenge(challenge_bombs), 43);
  EXPECT_NEAR(b.image_xscale, 1.015, 1e-9);
  // 34 steps of swelling in all, the last one hands over to the explosion.
  steps(32);
  ASSERT_TRUE(b.alive());
  EXPECT_NEAR(b.image_xscale, 1 + 33 * 0.015, 1e-9);
  const double x = b.x, y = b.y;
  step();
  EXPECT_EQ(count<obj_bomb>(), 0);
  ASSERT_EQ(count<obj_explotion>(), 1);
  EXPECT_NEAR(nth<obj_explotion>()->x, x, 1e-9);
  EXPECT_NEAR(nth<obj_explotion>()->y, y, 1e-9);
  end_room();

  // At the top the counter stays; under a cheat nothing is written.
  set_challenge(challenge_bombs, 99999);
  place("obj_bomb 300 300\nobj_bomb 400 300\n");
  begin();
  nth<obj_bomb>(0)->light(1, false);
  step();
  EXPECT_EQ(challenge(challenge_bombs), 99999);
  set_challenge(challenge_bombs, 5);
  global.cheat_ghost = 1;
  nth<obj_bomb>(1)->light(1, false);
  step();
  EXPECT_EQ(nth<obj_bomb>(1)->warn, 1);
  EXPECT_EQ(challenge(challenge_bombs), 5);
}

TEST_F(Bombs, ExplosionsLightBombsWithAShortSilentFuseOneAfterTheOther) {
  // The first bomb is reached by the late, wide dome of an explosion 60
  // units off; the second only by the first bomb's own explosion.
  place("obj_bomb 300 300\nobj_bomb 360 300\n");
  dog_x = 100;
  begin();
  obj_bomb* first = nth<obj_bomb>(0);
  obj_bomb* second = nth<obj_bomb>(1);
  rt::instance_create<obj_explotion>(240, 300);
  int to_lit = 0;
  while (first->exploding == 0 && to_lit < 20) {
    step();
    ++to_lit;
  }
  EXPECT_EQ(to_lit, 9);  // at scale 0.82: 64 x 0.82 + 8 > 60
  EXPECT_EQ(first->alarm[alarm_fuse], bomb_fuse_short);
  EXPECT_EQ(first->my_sound, -1);
  EXPECT_EQ(second->exploding, 0);
  // 60 of fuse and 34 of swelling, counting the step it was lit in.
  EXPECT_EQ(steps_until_gone(first), 93);
  EXPECT_EQ(second->exploding, 0);
  int to_second = 0;
  while (second->exploding == 0 && to_second < 20) {
    step();
    ++to_second;
  }
  EXPECT_EQ(to_second, 9);
  EXPECT_EQ(second->alarm[alarm_fuse], bomb_fuse_short);
  EXPECT_EQ(second->my_sound, -1);
  // A lit bomb's fuse does not start again.
  rt::instance_create<obj_explotion>(360, 300);
  step();
  EXPECT_EQ(second->alarm[alarm_fuse], bomb_fuse_short - 1);
}

TEST_F(Bombs, TheDomeGrowsForElevenStepsBreakingPushingAndClearingWhatItReaches) {
  place(
      "obj_vase 420 300\n"
      "obj_vase 400 420\n"
      "obj_bush 370 300\n"
      "obj_bush 400 500\n"
      "obj_corn 400 340\n"
      "obj_rock_round 450 300\n");
  dog_x = 100;
  begin();
  obj_rock_round& rock = *nth<obj_rock_round>();
  auto* e = rt::instance_create<obj_explotion>(400, 300);
  const int id = e->id;
  EXPECT_NEAR(e->image_xscale, 0.1, 1e-12);
  std::vector<double> scales;
  while (rt::instance_exists(id) && scales.size() < 20) {
    scales.push_back(e->image_xscale);
    step();
  }
  ASSERT_EQ(scales.size(), 11u);
  for (std::size_t k = 0; k < scales.size(); ++k) EXPECT_NEAR(scales[k], 0.1 + 0.09 * k, 1e-9);
  EXPECT_EQ(count<obj_vase>(), 1);  // the far one
  EXPECT_EQ(count<obj_broken_vase>(), 1);
  EXPECT_EQ(count<obj_bush>(), 1);
  EXPECT_EQ(count<obj_corn>(), 0);
  EXPECT_GT(phys().vx(rock.body), 0.05);  // pushed away from the centre
  EXPECT_NEAR(phys().vy(rock.body), 0, 1e-6);
}

TEST_F(Bombs, FencePostsFallToTheDomeAndAreCountedStepByStep) {
  set_challenge(challenge_fence_posts, 7);
  place("obj_fence_post 410 300\nobj_fence_post 450 300\nobj_fence_post 400 500\n");
  dog_x = 100;
  begin();
  rt::instance_create<obj_explotion>(400, 300);
  step();
  EXPECT_EQ(count<obj_fence_post>(), 2);
  EXPECT_EQ(challenge(challenge_fence_posts), 8);
  steps(10);
  EXPECT_EQ(count<obj_fence_post>(), 1);
  EXPECT_EQ(challenge(challenge_fence_posts), 9);
  end_room();

  // Under the ghost cheat the posts still fall, but nothing is written.
  global.cheat_ghost = 1;
  place("obj_fence_post 410 300\n");
  begin();
  rt::instance_create<obj_explotion>(400, 300);
  step();
  EXPECT_EQ(count<obj_fence_post>(), 0);
  EXPECT_EQ(challenge(challenge_fence_posts), 9);
}

TEST_F(Bombs, ARollingBombLosesAFifthOfItsSpeedNearAFencePost) {
  place("obj_fence_post 300 300\nobj_bomb 300 330\nobj_bomb 700 330\n");
  dog_x = 100;
  begin();
  obj_bomb& near = *nth<obj_bomb>(0);
  obj_bomb& far = *nth<obj_bomb>(1);
  phys().set_velocity(near.body, 3, 0);
  phys().set_velocity(far.body, 3, 0);
  step();
  EXPECT_NEAR(phys().vx(near.body) / phys().vx(far.body), 0.8, 1e-6);
}

// ---- the dog in the blast, with the game's own controller ----

class Blast : public DogRoom {
 protected:
  void SetUp() override {
    DogRoom::SetUp();
    // A language chosen before, so no language card opens at start.
    scr_open_savefile("Pobbel_the_Mottlepuff_Temp");
    ini_write_real2("Misc", "lang", lang_english);
    scr_close_savefile(1);
  }
  // The dog at (300, 300) facing up the screen and an explosion `dx` to its
  // right from its first step; true when the dome's growth ended the run.
  bool killed(double dx, bool invincible = false) {
    rt::game_shutdown();
    phys().clear();
    rt::RoomRecord& r = rt::rooms()[0];
    rt::Placement ctrl, pup, blast;
    ctrl.type = "obj_controller";
    pup.type = "obj_player";
    pup.x = 300;
    pup.y = 300;
    blast.type = "obj_explotion";
    blast.x = 300 + dx;
    blast.y = 300;
    r.placements = {ctrl, pup, blast};
    rt::game_begin();
    global.pause = 0;
    global.cheat_invincible = invincible ? 1 : 0;
    global.show_intro = 0;
    global.audio_volume = 0;
    for (int i = 0; i < 12 && global.pause == 0; ++i) step();
    return global.pause == 1 && controller() && controller()->pause_type == pause_game_over;
  }
};

TEST_F(Blast, TheDogDiesNearTheCentreButSurvivesAtTheEdge) {
  // Lethal within 0.4 x 128 + 16 = 67.2 units of the centre of the full
  // dome; the dog's box still reaches it from 72.
  EXPECT_TRUE(killed(30));
  EXPECT_TRUE(killed(66));
  EXPECT_FALSE(killed(70));
  EXPECT_FALSE(killed(30, true));
}

// ---- in a real level, through the controller and its cards ----

constexpr int kLevelRoom = 12;  // level 1

void place_bomb_level() {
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
  put("obj_grass", 0, 0);
  put("obj_couch", 400, 100, {{"level", 1}});
  put("obj_player", 200, 400);
  put("obj_bomb", 300, 400);
}

class BombUnderCards : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rt::add_game_setup(place_bomb_level); }
  void SetUp() override {
    rt::rooms_reset();
    ASSERT_TRUE(save_.start("pobbel_bombs"));
  }
  void TearDown() override { save_.stop(); }
  // The game from its start into the level for `steps` steps; the bomb.
  obj_bomb* run(long steps, const std::string& script) {
    save_.run_room(kLevelRoom, steps, script);
    return rt::instance_find<obj_bomb>(0);
  }
  static std::string tap_key(int step, int code) { return testsupport::tap_key(step, code); }
  static bool fuse_playing() { return rt::audio::is_playing(rt::audio::find("snd_bomb_fuse")); }
  testsupport::SimSaveDir save_;
};

// The dog runs into the bomb and lights it; the pause menu parks its fuse
// and pauses its sound, resuming goes on where it was, and leaving the
// level silences it.
TEST_F(BombUnderCards, ThePauseMenuHoldsTheFuseAndTheRoomEndSilencesIt) {
  std::string script = tap_key(14, 13);  // Enter starts play
  script += "16 key_down 39\n40 key_up 39\n";
  obj_bomb* b = run(45, script);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->exploding, 1);
  ASSERT_GE(b->my_sound, 0);
  EXPECT_TRUE(rt::audio::instance_playing(b->my_sound));
  const int lit_left = b->alarm[alarm_fuse];
  EXPECT_GT(lit_left, 100);

  script += tap_key(45, 80);  // P: the pause menu
  b = run(70, script);
  ASSERT_EQ(global.pause, 1);
  EXPECT_EQ(b->alarm[alarm_fuse], -2);
  const int parked = b->old_alarm;
  EXPECT_GT(parked, 0);
  EXPECT_TRUE(rt::audio::instance_paused(b->my_sound));
  b = run(90, script);
  EXPECT_EQ(b->old_alarm, parked);

  script += tap_key(90, 13);  // Resume
  b = run(100, script);
  ASSERT_EQ(global.pause, 0);
  EXPECT_EQ(b->old_alarm, -3);
  EXPECT_GT(b->alarm[alarm_fuse], parked - 10);
  EXPECT_FALSE(rt::audio::instance_paused(b->my_sound));

  // The pause menu, down to "Exit Level", Enter: off to the level select.
  script += tap_key(100, 80) + tap_key(116, 40) + tap_key(119, 40) + tap_key(130, 13);
  run(136, script);
  EXPECT_EQ(rt::room(), rm_level_select);
  EXPECT_FALSE(fuse_playing());
}

}  // namespace
}  // namespace dogtest
