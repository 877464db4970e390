// The autoplayer plays real levels through the keys alone, and the input
// script it writes replays in pobbel-sim to the same finish: the same clock
// at the couch, the same coins, the level-finished card open.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bot.hpp"
#include "engine/print_globals.hpp"
#include "runtime/loop.hpp"
#include "runtime/sim.hpp"
#include "support/temp_dir.hpp"

namespace {

// Splits each line at its first '=', so "global.pause=1" gives m["global.pause"] = "1" and a value
// may itself hold '='. Lines without one are skipped, and a repeated name keeps its last value.
std::map<std::string, std::string> globals_of(const std::string& text) {
  std::map<std::string, std::string> m;
  std::istringstream is(text);
  for (std::string line; std::getline(is, line);) {
    auto eq = line.find('=');
    if (eq != std::string::npos) m[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return m;
}

struct Case {
  int room;
  bot::Route route;
};

class BotReplay : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { register_global_prints(); }
};

TEST_P(BotReplay, TheWrittenScriptFinishesTheLevelAgain) {
  const Case c = GetParam();
  testsupport::TempDir dir("pobbel-bot-replay");
  bot::Options o;
  o.room = c.room;
  o.route = c.route;
  o.save_dir = (dir / "bot").string();
  o.input_out = (dir / "input.txt").string();
  std::filesystem::create_directories(o.save_dir);
  bot::Result r;
  std::ostringstream err;
  // An assertion that stops the test, since the replay below needs the script of a finished run.
  ASSERT_EQ(bot::play(o, r, err), 0) << bot::summary_line(o, r) << "\n" << err.str();
  ASSERT_TRUE(r.finished);
  EXPECT_GT(r.time, 0);
  // Only the perfect route must take everything; on the others the coin count is merely compared
  // with the replay's.
  if (c.route == bot::Route::perfect) {
    EXPECT_EQ(r.coins, r.coins_total);
    EXPECT_EQ(r.foods, 4);
  }

  // The same fresh save folder as the bot began with.
  const std::string replay_dir = (dir / "replay").string();
  std::filesystem::create_directories(replay_dir);
  rt::SimOptions so;
  std::string error;
  // No --steps is given, so the replay ends one step past the script's last event and the globals
  // show the state there.
  ASSERT_TRUE(rt::sim_parse_args({"--save-dir", replay_dir, "--room", std::to_string(c.room),
                                  "--input", o.input_out, "--print", "globals"},
                                 so, error))
      << error;
  std::ostringstream out, serr;
  ASSERT_EQ(rt::sim_run(so, out, serr), 0) << serr.str();
  rt::game_shutdown();
  // A name that was not printed reads as an empty string here, which makes std::stod or std::stoi
  // throw and so fails the test.
  auto g = globals_of(out.str());
  EXPECT_EQ(g["global.pause"], "1") << "the level-finished card is open";
  // The clock comes back through printed text, so the print must keep enough digits to agree
  // within 1e-9.
  EXPECT_NEAR(std::stod(g["global.seconds"]), r.time, 1e-9);
  EXPECT_EQ(std::stoi(g["global.coins_level"]), r.coins);
}

INSTANTIATE_TEST_SUITE_P(Levels, BotReplay,
                         ::testing::Values(Case{11, bot::Route::couch}, Case{12, bot::Route::couch},
                                           Case{18, bot::Route::perfect},
                                           Case{17, bot::Route::couch},
                                           Case{40, bot::Route::perfect},
                                           // Level 2 hides fact 5: its card opens on the way.
                                           Case{13, bot::Route::scroll}),
                         [](const auto& info) {
                           // Test names must be unique and hold only letters, digits and
                           // underscores, so a room and route pair may be listed once.
                           return "room" + std::to_string(info.param.room) + "_" +
                                  bot::route_name(info.param.route);
                         });

}  // namespace
