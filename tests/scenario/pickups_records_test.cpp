// The dog's pickups against a real save file in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/controller.hpp"
#include "core/pickups.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "presentation/hud.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/render/matrix.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "support/temp_dir.hpp"
#include "world/coin.hpp"
#include "world/collectable.hpp"
#include "world/couch.hpp"
#include "world/gate.hpp"
#include "world/scroll.hpp"
#include "world/sparkle.hpp"
#include "world/switch.hpp"

namespace fs = std::filesystem;

namespace {

// Fixture that gives each test its own save folder, a HUD and a dog. Tests place pickups, move the
// dog onto them with step_at, then compare the globals, the HUD and the values read back from the
// save file.
class Pickups : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::make_temp_dir("pobbel-pickups");
    ASSERT_FALSE(dir_.empty());
    rt::files::set_save_dir(dir_);
    rt::game_shutdown();
    global = Global{};
    global.user = 1;
    global.audio_volume = 0;  // no device here; the sounds are the mixer's business
    hud_ = rt::instance_create<obj_hud>(0, 0);
    // The dog starts away from the spots where the tests put their pickups, so nothing is touched
    // before step_at.
    dog_ = rt::instance_create<obj_player>(500, 500);
  }
  void TearDown() override {
    // A test that stopped halfway may leave the document open; it is closed before the folder goes
    // away.
    if (save_document_open()) scr_close_savefile(0);
    rt::game_shutdown();
    global = Global{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  // Opens the profile's file anew for each read, so a test sees what was stored and not what the
  // game holds in its globals. The default is a value no test expects, so a missing key fails the
  // comparison.
  double stored(const char* section, const std::string& key, double def = -12345) {
    scr_open_savefile(save_profile_file_name(1));
    double v = ini_read_real(section, key, def);
    scr_close_savefile(0);
    return v;
  }
  void put(const char* section, const std::string& key, double v) {
    scr_open_savefile(save_profile_file_name(1));
    ini_write_real2(section, key, v);
    // Closing with 1 keeps the written value; the reading helper closes with 0.
    scr_close_savefile(1);
  }
  // Moves the dog onto (x, y) and runs its pickups once.
  bool step_at(double x, double y) {
    dog_->set_phy_position(x, y);
    bool go_on = scr_player_pickups(*dog_);
    // No game loop runs here, so collected instances are reclaimed by hand before the test counts
    // or looks them up.
    rt::world().reclaim();
    return go_on;
  }
  fs::path dir_;
  // Both belong to the world, which releases them in game_shutdown; the fixture must not delete
  // them.
  obj_hud* hud_ = nullptr;
  obj_player* dog_ = nullptr;
};

TEST_F(Pickups, CoinsOnHandStopAtTheCapButTheRunStillCounts) {
  global.coins_collected = 999999;
  // The coins stand 100 apart, so each step below picks up just one.
  for (int i = 0; i < 5; ++i) rt::instance_create<obj_coin>(100 + 100 * i, 100);
  EXPECT_EQ(rt::instance_number<obj_sparkle>(), 5);
  for (int i = 0; i < 5; ++i) step_at(100 + 100 * i, 100);
  EXPECT_EQ(rt::instance_number<obj_coin>(), 0);
  EXPECT_EQ(rt::instance_number<obj_sparkle>(), 0) << "each coin takes its sparkle along";
  EXPECT_EQ(global.coins_collected, 999999);
  EXPECT_EQ(global.coins_level, 5);
  EXPECT_EQ(stored("Coins", "Total"), 999999);
  // Four fly-ins run; the fifth coin found every slot busy.
  for (int i = 4; i < 8; ++i) EXPECT_EQ(hud_->collected_scale[i], 0.01) << i;
}

TEST_F(Pickups, FoodsFlagTheRunAndStartTheirFlyIn) {
  auto* f = rt::instance_create<obj_collectable>(100, 100);
  f->food = food_sandwich;
  step_at(100, 100);
  EXPECT_EQ(rt::instance_number<obj_collectable>(), 0);
  EXPECT_EQ(dog_->food[food_sandwich], 1);
  EXPECT_EQ(dog_->food[food_apple], 0);
  // The food's own number is also its fly-in slot; coins use the slots from 4 on. A fly-in starts
  // at scale 0.01.
  EXPECT_EQ(hud_->collected_scale[food_sandwich], 0.01);
}

TEST_F(Pickups, ASwitchTakesOneSparkleOfItsIdPerStepAndHidesTheScroll) {
  auto* a = rt::instance_create<obj_switch>(100, 100);
  auto* b = rt::instance_create<obj_switch>(300, 100);
  auto* coin = rt::instance_create<obj_coin>(600, 600);
  // Both switches share one id, and it is set before room_start runs.
  a->gate_id = b->gate_id = 3;
  a->room_start();
  b->room_start();
  // Only 4 units from the first switch, so the dog reaches both at once and the order of the
  // checks decides.
  auto* scroll = rt::instance_create<obj_scroll>(104, 100);
  scroll->number = 5;
  // One for each switch and one for the coin; the scroll has none.
  EXPECT_EQ(rt::instance_number<obj_sparkle>(), 3);

  step_at(100, 100);
  EXPECT_EQ(a->activated, 1);
  EXPECT_EQ(a->collided, 1);
  EXPECT_EQ(b->activated, 0);
  EXPECT_EQ(rt::instance_number<obj_sparkle>(), 2);
  EXPECT_EQ(rt::instance_number<obj_scroll>(), 1) << "the switch wins over the scroll";
  step_at(100, 100);
  // The other switch's sparkle goes too, though that switch is idle.
  EXPECT_EQ(rt::instance_number<obj_sparkle>(), 1);
  // Both switch sparkles are gone by now, so this step must find nothing to take, and the coin's
  // must survive.
  step_at(100, 100);
  ASSERT_TRUE(rt::instance_exists(coin->my_sparkle)) << "a coin's sparkle goes only with it";

  // The contact mark lasts for one step, while the pulled state stays.
  a->begin_step();
  EXPECT_EQ(a->collided, 0);
  EXPECT_EQ(a->activated, 1);
}

TEST_F(Pickups, ScrollsWriteTheirFactOnceAndAlwaysSetTheCard) {
  global.facts_list[5] = "Dogs dream.";
  // Stored before room_start, which reads the save file to decide whether a scroll was collected
  // earlier.
  put("Facts", "7", 1);
  auto* fresh = rt::instance_create<obj_scroll>(100, 100);
  fresh->number = 5;
  auto* old = rt::instance_create<obj_scroll>(400, 100);
  old->number = 7;
  fresh->room_start();
  old->room_start();
  EXPECT_FALSE(fresh->collected);
  EXPECT_TRUE(old->collected);

  step_at(100, 100);
  EXPECT_EQ(stored("Facts", "5"), 1);
  EXPECT_EQ(global.display_fact, 5);
  EXPECT_EQ(global.message_title, "Random Fact: \\#5");
  EXPECT_EQ(global.message_text, "Dogs dream.");
  EXPECT_EQ(global.message_button, "Resume");
  // Fact 7 was stored at the start and fact 5 has just been added.
  EXPECT_EQ(hud_->facts, 2) << "the HUD's summary counts the new fact";

  // A fact found before: nothing is written, the card still shows it.
  const auto before = fs::last_write_time(dir_ / save_profile_file_name(1));
  global.is_spanish = 1;
  step_at(400, 100);
  EXPECT_EQ(rt::instance_number<obj_scroll>(), 0);
  // An unchanged write time shows that the file was not even rewritten with the same content.
  EXPECT_EQ(fs::last_write_time(dir_ / save_profile_file_name(1)), before);
  EXPECT_EQ(global.display_fact, 7);
  EXPECT_EQ(global.message_title, "Hecho Aleatorio: \\#7");
  EXPECT_EQ(global.message_button, "Reanudar");
}

// A stored time below zero is no best time: any finish replaces it.
TEST_F(Pickups, ANegativeStoredBestTimeIsReplaced) {
  // Covers a fraction above -1, -1 itself and a value well below it.
  for (double stored_best : {-0.5, -1.0, -7.0}) {
    put("BestTimes", "3", stored_best);
    auto* couch = rt::instance_create<obj_couch>(200, 200);
    couch->level = 3;
    global.seconds = 42.5;
    global.pause = 0;
    step_at(200, 200);
    EXPECT_EQ(stored("BestTimes", "3"), 42.5) << stored_best;
    // The couch is removed so that the next pass finds just its own, and the finished mark is
    // cleared if a controller exists, so that the next pass counts as a new run.
    rt::instance_destroy(couch);
    rt::world().reclaim();
    if (obj_controller* c = controller()) c->run_finished = 0;
  }
}

// A run in a level before any profile is chosen (pobbel-sim --room N)
// records nothing: no file for profile 0 appears.
TEST_F(Pickups, WithoutAProfileNothingIsWritten) {
  global.user = profile_none;
  rt::instance_create<obj_coin>(100, 100);
  auto* couch = rt::instance_create<obj_couch>(200, 200);
  couch->level = 3;
  step_at(100, 100);
  step_at(200, 200);
  // The coin still counts for the run, so the missing file is not due to a pickup that never
  // happened.
  EXPECT_EQ(global.coins_level, 1);
  EXPECT_FALSE(fs::exists(dir_ / save_profile_file_name(profile_none)));
}

// One finished run: what was stored before, how the run went, and what the save file must hold
// afterwards. The last three fields are the expected counts under the Challenges keys 1, 9 and 7.
struct CouchCase {
  const char* name;
  double level;
  double seconds;
  double stored_best;  // -1: none stored
  std::array<double, 4> food;
  double coins, coins_total;
  double cheat, trailer;
  // Expected afterwards.
  double best;
  double perfect, empty, couches;
};

class CouchRecords : public Pickups, public ::testing::WithParamInterface<CouchCase> {};

TEST_P(CouchRecords, WritesTheLevelsResults) {
  const CouchCase& c = GetParam();
  const std::string L = level_key(c.level);
  // With -1 the key is left out altogether, so the case covers a level without any best time.
  if (c.stored_best >= 0) put("BestTimes", L, c.stored_best);
  // An earlier result of 2 coins: a run with 12 must raise it, and a run with 0 must leave it
  // alone.
  put("Coins", L, 2);
  // Food 2 was eaten in an earlier run, so its mark must remain even when this run misses it.
  put("Collectables", level_food_key(c.level, 2), 1);
  auto* couch = rt::instance_create<obj_couch>(200, 200);
  couch->level = c.level;
  global.seconds = c.seconds;
  global.coins_level = c.coins;
  global.coins_level_total = c.coins_total;
  global.cheat_ghost = c.cheat;
  global.trailer = c.trailer;
  dog_->food = c.food;

  // The first step stays off the couch, to prove that its mere presence writes nothing.
  EXPECT_FALSE(step_at(100, 100)) << "a room with a couch ends the step at the couch";
  EXPECT_EQ(stored("LevelsComplete", L, 0), 0) << "not touched yet";
  step_at(200, 200);
  global.cheat_ghost = 0;
  global.trailer = 0;

  // The trailer blocks every result. The ghost cheat is milder: the level and its foods are still
  // marked, but best time, coins and challenges stay as they were.
  const bool nothing = c.trailer == 1;
  EXPECT_EQ(stored("LevelsComplete", L, 0), nothing ? 0 : 1);
  EXPECT_EQ(stored("BestTimes", L, -1), c.best);
  for (int k = 0; k < 4; ++k) {
    double want = k == 2 ? 1 : (!nothing && c.food[k] == 1 ? 1 : 0);
    EXPECT_EQ(stored("Collectables", level_food_key(c.level, k), 0), want) << k;
  }
  const bool counts = c.cheat == 0 && !nothing;
  EXPECT_EQ(stored("Coins", L, 0), counts && c.coins > 2 ? c.coins : 2);
  // A perfect run needs all four foods and all coins, so slower_run fails by its last food. An
  // empty run needs neither food nor coins, yet the tutorial at level 0 does not count as one.
  EXPECT_EQ(stored("Challenges", "1", 0), c.perfect);
  EXPECT_EQ(stored("Challenges", "9", 0), c.empty);
  EXPECT_EQ(stored("Challenges", "7", 0), c.couches);
}

// The values follow the field order of CouchCase. The lambda turns the name into the test's
// suffix, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CouchRecords,
    ::testing::Values(
        CouchCase{"perfect_new_best", 4, 31.5, -1, {1, 1, 1, 1}, 12, 12, 0, 0, 31.5, 1, 0, 1},
        CouchCase{"slower_run", 4, 40, 35, {1, 1, 1, 0}, 12, 12, 0, 0, 35, 0, 0, 1},
        CouchCase{"equal_time", 4, 35, 35, {0, 0, 0, 0}, 3, 12, 0, 0, 35, 0, 0, 1},
        CouchCase{"empty_run", 9, 20, 25, {0, 0, 0, 0}, 0, 8, 0, 0, 20, 0, 1, 1},
        CouchCase{"tutorial", 0, 12, -1, {0, 0, 0, 0}, 0, 0, 0, 0, 12, 0, 0, 1},
        CouchCase{"ghost_cheat", 4, 10, 35, {1, 1, 1, 1}, 12, 12, 1, 0, 35, 0, 0, 0},
        CouchCase{"promo_trailer", 4, 10, 35, {1, 1, 1, 1}, 12, 12, 0, 1, 35, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pickups, TheCouchOpensTheFinishedCardAlsoUnderACheat) {
  auto* ctl = rt::instance_create<obj_controller>(0, 0);
  // Starts as the plain menu, so the change to the finished card can be seen.
  ctl->pause_type = pause_menu;
  global.cheat_invincible = 1;
  auto* couch = rt::instance_create<obj_couch>(200, 200);
  couch->level = 6;
  step_at(200, 200);
  EXPECT_EQ(ctl->pause_type, pause_level_finished);
  EXPECT_EQ(ctl->alarm[alarm_pause_latch], 1) << "the pause flag rises one step later";
  global.cheat_invincible = 0;
  EXPECT_EQ(stored("LevelsComplete", "6", 0), 1);
  // The level is marked complete under the cheat, but the couch is not counted.
  EXPECT_EQ(stored("Challenges", "7", 0), 0);
}

TEST_F(Pickups, ABonusRoomCouchGoesToTheSettingsAndSavesNothing) {
  rt::instance_create<obj_controller>(0, 0);
  auto* couch = rt::instance_create<obj_couch>(200, 200);
  couch->level = level_bonus_area;
  step_at(200, 200);
  // The room change is only requested at this point, so the test looks at the pending room.
  EXPECT_EQ(rt::room_pending(), rm_settings);
  EXPECT_FALSE(fs::exists(dir_ / save_profile_file_name(1)));
  EXPECT_EQ(controller()->pause_type, pause_menu);
}

TEST_F(Pickups, ChallengeCountersStopAtTheirCap) {
  put("Challenges", "7", 99999);
  // 41.6 is rounded to 42 and then raised to 43; cutting off the fraction would give 42. The run
  // has no coins and no foods, so this counter rises.
  put("Challenges", "9", 41.6);
  auto* couch = rt::instance_create<obj_couch>(200, 200);
  couch->level = 3;
  step_at(200, 200);
  EXPECT_EQ(stored("Challenges", "7"), 99999);
  EXPECT_EQ(stored("Challenges", "9"), 43) << "a stored count is rounded before the rise";
}

TEST_F(Pickups, GatesSinkTwoUnitsPerPulledSwitchAndGoAtMinusFifty) {
  auto* s1 = rt::instance_create<obj_switch>(100, 100);
  auto* s2 = rt::instance_create<obj_switch>(300, 100);
  s1->gate_id = s2->gate_id = 2;
  auto* gate = rt::instance_create<obj_gate>(600, 300);
  gate->gate_id = 2;
  auto* other = rt::instance_create<obj_gate>(600, 500);
  other->gate_id = 9;
  gate->room_start();
  other->room_start();
  // The gate destroys itself in the loop below, so it is looked up by id on each pass instead of
  // through the old pointer.
  const int gate_id = gate->id;

  gate->step();
  EXPECT_EQ(gate->opened, 0);
  s1->activated = 1;
  gate->step();
  EXPECT_EQ(gate->opened, -2);
  s2->activated = 1;
  global.pause = 1;
  gate->step();
  EXPECT_EQ(gate->opened, -2) << "nothing sinks while paused";
  global.pause = 0;
  // The limit of 100 ends the loop if the gate never goes.
  int steps = 0;
  while (rt::instance_exists(gate_id) && steps < 100) {
    rt::find<obj_gate>(gate_id)->step();
    ++steps;
  }
  // From -2 at 4 per step: -50 after 12 steps, gone on the 13th.
  EXPECT_EQ(steps, 13);
  // No switch carries id 9, so this gate must not move.
  other->step();
  EXPECT_EQ(other->opened, 0);
}

TEST_F(Pickups, AWideGateIsDrawnWideButNotTallerAndTheGhostPassesIt) {
  rt::install_services();
  global.cheat_ghost = 1;
  // The gate is built step by step because its scale has to be set before create runs.
  rt::Entity* made = rt::world().make(rt::type_of<obj_gate>(), 300, 300);
  made->image_xscale = 2;
  rt::world().hooks.made(*made);
  made->create();
  auto* gate = static_cast<obj_gate*>(made);
  gate->room_start();
  // A negative number would mean there is no body to ask about.
  ASSERT_GE(gate->body, 0);
  EXPECT_FALSE(rt::phys::world().active(gate->body)) << "the ghost runs through it";
  // The scale of 2 applies to x and y but not to z: 30 becomes 60, 1 becomes 2 and 50 stays, all
  // shifted by the gate's place at (300, 300).
  const auto tip = rt::render::transform_point(gate->my_matrix, {30, 1, 50});
  EXPECT_NEAR(tip.x, 300 + 60, 1e-4);
  EXPECT_NEAR(tip.y, 300 + 2, 1e-4);
  EXPECT_NEAR(tip.z, 50, 1e-4);
  // Neither the switch nor the gate is given an id, and their defaults match.
  auto* s = rt::instance_create<obj_switch>(100, 100);
  s->activated = 1;
  gate->step();
  EXPECT_EQ(gate->opened, -2) << "it still sinks";
}

}  // namespace
