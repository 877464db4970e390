// The level clock, the play time and the HUD's small texts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "presentation/hud.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/world.hpp"
#include "world/coin.hpp"
#include "world/couch.hpp"

namespace fs = std::filesystem;

namespace {

// Instances, globals and the save folder outlive a test, so each one starts with an empty game and
// its own temporary folder. The user is set to 2 to match the profile file that the tests read.
class Hud : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pobbel-hud-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    rt::files::set_save_dir(dir_);
    rt::game_shutdown();
    global = Global{};
    global.user = 2;
  }
  void TearDown() override {
    rt::game_shutdown();
    global = Global{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  // Reads the time from the save file and not from the HUD object, so it shows what was really
  // stored. A result of -1 means no time was stored. The file is closed with 0 here, and with 1
  // where a test has written to it.
  double time_played_stored() {
    scr_open_savefile(save_profile_file_name(2));
    double v = ini_read_real("Stats", "TimePlayed", -1);
    scr_close_savefile(0);
    return v;
  }
  fs::path dir_;
};

TEST_F(Hud, TheClockLandsOnWholeSecondsAndTheTrophyFollowsThem) {
  auto* hud = rt::instance_create<obj_hud>(0, 0);
  EXPECT_EQ(global.seconds, 0);
  // The clock runs at 30 steps a second, so these 600 steps make 20 seconds.
  for (int i = 0; i < 30 * 20; ++i) hud->step();
  // Adding 1/30 six hundred times in floating point falls short of 20.
  EXPECT_EQ(global.seconds, 20.0);
  EXPECT_TRUE(hud_trophy_met(global.seconds, 20));
  // The trophy goes by whole seconds: 29 steps more is about 20.97, which still counts as 20, and
  // the thirtieth step makes it 21 and loses the trophy.
  for (int i = 0; i < 29; ++i) hud->step();
  EXPECT_TRUE(hud_trophy_met(global.seconds, 20)) << "20.97 s still shows 00:20";
  hud->step();
  EXPECT_EQ(global.seconds, 21.0);
  EXPECT_FALSE(hud_trophy_met(global.seconds, 20));

  global.pause = 1;
  for (int i = 0; i < 10; ++i) hud->step();
  EXPECT_EQ(global.seconds, 21.0) << "the clock stands while paused";
  global.pause = 0;
  // A clock set from outside (the trailer does) runs on from there.
  global.seconds = 5;
  for (int i = 0; i < 30; ++i) hud->step();
  EXPECT_EQ(global.seconds, 6.0);
}

TEST_F(Hud, PlayTimeCountsOnlyUnpausedInRoomsWithACouch) {
  scr_open_savefile(save_profile_file_name(2));
  // The stored time has to be there before the HUD is created, because the HUD already holds 41
  // right after creation.
  ini_write_real2("Stats", "TimePlayed", 41);
  scr_close_savefile(1);
  auto* hud = rt::instance_create<obj_hud>(0, 0);
  EXPECT_EQ(hud->time_played, 41);
  EXPECT_EQ(hud->alarm[0], 30);
  // The alarm is called by hand, so no steps have to run for it to come due.
  hud->alarm_0();
  EXPECT_EQ(time_played_stored(), 41) << "no couch: the menus count nothing";
  EXPECT_EQ(hud->alarm[0], 30);

  rt::instance_create<obj_couch>(50, 50);
  hud->alarm_0();
  EXPECT_EQ(time_played_stored(), 42);
  global.pause = 1;
  hud->alarm_0();
  EXPECT_EQ(time_played_stored(), 42);
  global.pause = 0;
  // 999999 is the ceiling: the count stays there, and the file keeps 42 because nothing is
  // written.
  hud->time_played = 999999;
  hud->alarm_0();
  EXPECT_EQ(hud->time_played, 999999);
  EXPECT_EQ(time_played_stored(), 42);
}

TEST_F(Hud, RoomStartCountsTheCoinsAndTakesTheCouchsLevel) {
  // The coins and the couch must exist before room_start, which is where they are counted and the
  // level is taken.
  for (int i = 0; i < 12; ++i) rt::instance_create<obj_coin>(40 * i, 0);
  rt::instance_create<obj_couch>(50, 50)->level = 17;
  auto* hud = rt::instance_create<obj_hud>(0, 0);
  hud->room_start();
  EXPECT_EQ(global.coins_level_total, 12);
  EXPECT_EQ(hud->level, 17);
  EXPECT_EQ(hud->str_cheat_mode, "Cheat#Mode#Active");
}

TEST(HudTexts, CoinsOnHand) {
  // From 1000 on, the text shows whole thousands, cut and not rounded: 1999 gives 1K and 54321
  // gives 54K.
  const std::pair<double, const char*> cases[] = {{0, "0"},     {999, "999"},   {1000, "1K"},
                                                  {1999, "1K"}, {54321, "54K"}, {999999, "999K"}};
  for (auto [n, text] : cases) EXPECT_EQ(hud_coins_text(n), text) << n;
}

TEST(HudTexts, AFlyInRunsTwelveFrames) {
  // The counter starts just above 0 because 0 means the fly-in is over. The limit of 100 frames
  // keeps the loop from running forever if it never gets back there.
  double c = 0.01;
  int frames = 0;
  while (c != 0 && frames < 100) {
    hud_advance_fly_in(c);
    ++frames;
  }
  EXPECT_EQ(frames, 12);
  EXPECT_DOUBLE_EQ(interpolate(0.3, 1, 0), 0.3);
  // A quarter of the way from 10 to 20 is 10 + 0.25 * 10 = 12.5.
  EXPECT_DOUBLE_EQ(interpolate(10, 20, 0.25), 12.5);
}

}  // namespace
