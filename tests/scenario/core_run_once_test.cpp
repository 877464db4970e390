// A run of a level ends once: closing the finished card while the dog still
// sits on the couch, or the game-over card while a hazard still touches it,
// records nothing twice, ends nothing twice, and leaves no card request for
// the next room. The whole game from its start, on a level of our own.
#include <gtest/gtest.h>

#include <string>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "engine/stats.hpp"
#include "runtime/input/input.hpp"
#include "runtime/loop.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/game_session.hpp"
#include "world/couch.hpp"
#include "world/parents.hpp"

namespace {

constexpr int kLevelRoom = 12;  // level 1

// A hazard that stays where it is put.
struct obj_thorns_runtest : obj_par_hazerd {};
const bool registered = [] {
  rt::register_type<obj_thorns_runtest, obj_par_hazerd>("obj_thorns_runtest",
                                                        {.mask = rt::Mask::sized(16, 16, 8, 8)});
  return true;
}();

class RunOnce : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.start("pobbel-run-once"));
    scr_open_savefile(save_shared_file);
    ini_write_real2("Misc", "lang", lang_english);
    scr_close_savefile(1);
    rt::RoomRecord& r = rt::rooms()[kLevelRoom];
    r.hook = nullptr;
    rt::Placement couch{.type = "obj_couch", .x = 600, .y = 200};
    couch.settings.push_back({"level", 1});
    r.placements = {couch, {.type = "obj_player", .x = 200, .y = 400}};
    rt::game_begin();
    ASSERT_TRUE(run_until([] { return rt::room() == rm_profile_select; }, 20));
    global.user = 1;
    global.show_intro = 0;
    room_goto_2(kLevelRoom);
    ASSERT_TRUE(run_until([] { return rt::room() == kLevelRoom; }, 3));
    // The start card, closed with Enter.
    ASSERT_TRUE(card_up(pause_level_start));
    tap_key(13);
    ASSERT_TRUE(run_until([] { return global.pause == 0; }, 5));
  }
  void TearDown() override { game_.stop(); }

  template <class F>
  bool run_until(F&& done, long limit) {
    for (long i = 0; i < limit; ++i) {
      if (done()) return true;
      rt::game_step();
    }
    return done();
  }
  // Waits for a card of `type` and until it takes keys.
  bool card_up(double type) {
    if (!run_until([] { return global.pause == 1; }, 10)) return false;
    if (controller()->pause_type != type) return false;
    for (int i = 0; i < 20; ++i) rt::game_step();
    return true;
  }
  void tap_key(int code) {
    rt::input::key_event(code, true);
    rt::game_step();
    rt::input::key_event(code, false);
    rt::game_step();
  }
  double challenge(int index) {
    scr_open_savefile(save_profile_file_name(1));
    const double v = ini_read_real("Challenges", std::to_string(index), 0);
    scr_close_savefile(0);
    return v;
  }
  void dog_onto_couch() {
    obj_couch* c = rt::instance_find<obj_couch>(0);
    player()->set_phy_position(c->x, c->y);
    player()->set_phy_velocity(0, 0);
  }
  void hazard_onto_dog() {
    rt::instance_create<obj_thorns_runtest>(player()->phy_x(), player()->phy_y());
  }
  // The first card the next run of the room shows, and that it stays up.
  void next_run_opens_the_start_card() {
    ASSERT_EQ(rt::room(), kLevelRoom);
    EXPECT_EQ(controller()->alarm[alarm_pause_latch], -1) << "no request carried over";
    ASSERT_TRUE(run_until([] { return global.pause == 1; }, 5));
    EXPECT_EQ(controller()->pause_type, pause_level_start);
    for (int i = 0; i < 10; ++i) rt::game_step();
    EXPECT_EQ(global.pause, 1);
    EXPECT_EQ(controller()->pause_type, pause_level_start);
  }
  void level_select_stays_clear() {
    ASSERT_TRUE(run_until([] { return rt::room() == rm_level_select; }, 3));
    for (int i = 0; i < 10; ++i) {
      rt::game_step();
      ASSERT_EQ(global.pause, 0) << "a stale card over the level select";
    }
  }

  testsupport::GameSession game_;
};

TEST_F(RunOnce, ExitFromTheFinishedCardOnTheCouchRecordsOnce) {
  dog_onto_couch();
  ASSERT_TRUE(card_up(pause_level_finished));
  EXPECT_EQ(challenge(challenge_couches), 1);
  EXPECT_EQ(challenge(challenge_empty_level), 1);
  tap_key(13);  // "Exit Level", preselected
  level_select_stays_clear();
  EXPECT_EQ(challenge(challenge_couches), 1);
  EXPECT_EQ(challenge(challenge_empty_level), 1);
}

TEST_F(RunOnce, ReplayFromTheCouchStartsWithTheStartCard) {
  dog_onto_couch();
  ASSERT_TRUE(card_up(pause_level_finished));
  tap_key(40);
  ASSERT_EQ(controller()->selected_btn, pause_btn_restart);
  tap_key(13);  // "Replay"
  EXPECT_EQ(challenge(challenge_couches), 1);
  next_run_opens_the_start_card();
}

TEST_F(RunOnce, RetryWhileTheHazardStillTouchesEndsTheRunOnce) {
  hazard_onto_dog();
  ASSERT_TRUE(card_up(pause_game_over));
  EXPECT_EQ(controller()->selected_btn, pause_btn_restart);
  tap_key(13);  // "Retry"
  next_run_opens_the_start_card();
}

TEST_F(RunOnce, ExitFromTheGameOverCardLeavesTheLevelSelectClear) {
  hazard_onto_dog();
  ASSERT_TRUE(card_up(pause_game_over));
  tap_key(38);
  ASSERT_EQ(controller()->selected_btn, pause_btn_exit);
  tap_key(13);  // "Exit Level"
  level_select_stays_clear();
}

}  // namespace
