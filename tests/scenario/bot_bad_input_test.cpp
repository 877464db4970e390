// What the autoplayer does with rooms it cannot play: a broken room file
// gets the room check's line-numbered message; a couch behind walls ends
// in "no path" at the furthest point; the step cap ends a run that takes
// too long. None of them hangs and each exits non-zero.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bot.hpp"
#include "support/temp_dir.hpp"

namespace {

// A small level: the dog in the west, four foods, the couch in the east
// behind a wall across the whole room unless `open`.
std::string level_text(bool open) {
  std::string s =
      "room rm_level_1\n"
      "size 640 320\n"
      "obj_grass 0 0\n"
      "obj_hud 0 0\n"
      "obj_player 64 160\n"
      "obj_couch 560 160 : level=1\n";
  for (int f = 0; f < 4; ++f)
    s += "obj_collectable " + std::to_string(120 + 40 * f) + " 96 : food=" + std::to_string(f) + "\n";
  s += "grid 32 0 0\nkey # obj_wall\n";
  for (int row = 0; row < 10; ++row) {
    std::string line(20, '.');
    if (row == 0 || row == 9) line.assign(20, '#');
    line[0] = line[19] = '#';
    if (!open || row < 3) line[12] = '#';
    s += "|" + line + "|\n";
  }
  return s + "end\n";
}

class BotBadInput : public ::testing::Test {
 protected:
  int play(const std::string& text, bot::Route route, long cap = 0) {
    std::ofstream(dir_ / "room.txt") << text;
    o_.room = 12;
    o_.route = route;
    o_.room_file = (dir_ / "room.txt").string();
    o_.max_steps = cap;
    err_.str("");
    return bot::play(o_, r_, err_);
  }
  testsupport::TempDir dir_{"pobbel-bot-bad"};
  bot::Options o_;
  bot::Result r_;
  std::ostringstream err_;
};

TEST_F(BotBadInput, ABrokenRoomFileGetsItsLineNumber) {
  std::string text = level_text(true);
  text.insert(text.find("obj_couch"), "obj_coin 10\n");
  EXPECT_EQ(play(text, bot::Route::couch), 2);
  EXPECT_NE(err_.str().find("room.txt:6:"), std::string::npos) << err_.str();
}

TEST_F(BotBadInput, TheOpenRoomIsFinished) {
  EXPECT_EQ(play(level_text(true), bot::Route::foods), 0) << bot::summary_line(o_, r_);
  EXPECT_TRUE(r_.finished);
  EXPECT_EQ(r_.foods, 4);
}

TEST_F(BotBadInput, AWalledOffCouchHasNoPath) {
  EXPECT_EQ(play(level_text(false), bot::Route::couch), 1);
  EXPECT_FALSE(r_.finished);
  EXPECT_EQ(r_.why.rfind("no path to the couch at 560,160", 0), 0u) << r_.why;
  const std::string line = bot::summary_line(o_, r_);
  EXPECT_NE(line.find("finished 0"), std::string::npos) << line;
  EXPECT_NE(line.find("why no path"), std::string::npos) << line;
}

TEST_F(BotBadInput, TheStepCapEndsALongRun) {
  EXPECT_EQ(play(level_text(true), bot::Route::foods, 40), 1);
  EXPECT_EQ(r_.steps, 40);
  EXPECT_EQ(r_.why, "out of steps");
  // It got somewhere on the way, and says how far it still had to go.
  EXPECT_GT(r_.furthest_left, 0);
}

}  // namespace
