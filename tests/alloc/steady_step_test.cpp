// A steady step makes no heap allocation of ours, headless or drawn: the
// level select, the first level, the largest one, two that make instances
// all through play (fire pipes' flames, the dog's wake on the beach), and
// two where something shows for the first time in play (the profile
// select's title and its "Start", level 48's scroll and its fact card), 300
// steps each after a warm-up (100 at the profile select, where the title
// shows 11 steps in), the dog running, saves going through the writer
// thread as in the game. Ours are the allocations on the thread running the
// steps, outside the GL driver; the driver's (Mesa's, inside GL calls and on
// its own threads) are told apart by the call stack, any frame in one of the
// driver's shared objects (counter.hpp). Allocations on other threads (the
// save writer's, the audio mixer's) are counted but allowed.
#include <gtest/gtest.h>

#include <string>

#include "alloc/counter.hpp"
#include "alloc/steady_run.hpp"
#include "core/controller.hpp"
#include "support/sim_save_dir.hpp"

namespace {

constexpr long kWarmup = 120;
constexpr long kSteps = 300;

std::string report(const alloc_count::SteadyRun& r) {
  std::string s = std::to_string(r.ours) + " allocations of ours in " + std::to_string(r.steps) +
                  " steps (" + std::to_string(r.driver) + " in the GL driver, " + std::to_string(r.others) +
                  " on other threads); where they come from:\n";
  for (const std::string& stack : r.stacks) s += stack + "  --\n";
  return s;
}

struct Case {
  const char* name;
  int room;
  long steps = kSteps;
};
const Case kRooms[] = {
    {"profile_select", rm_profile_select, 100},
    {"level_select", rm_level_select},
    {"level_1", 1 + level_room_offset},
    {"level_7", 7 + level_room_offset},
    {"level_10", 10 + level_room_offset},
    {"level_33", 33 + level_room_offset},
    {"level_48", 48 + level_room_offset},
};

class SteadyStep : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { ASSERT_TRUE(save_.start("pobbel_alloc")); }
  void TearDown() override { save_.stop(); }
  void expect_none(bool drawn) {
    const alloc_count::SteadyRun r =
        alloc_count::run_steady(GetParam().room, drawn, kWarmup, GetParam().steps, save_.dir().string());
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(r.steps, GetParam().steps);
    EXPECT_FALSE(r.left_room) << "the counted steps must stay in the room";
    EXPECT_EQ(r.ours, 0) << report(r);
  }
  testsupport::SimSaveDir save_;
};

// Headless first: once a drawn run has set up the GL, every later run draws.
TEST_P(SteadyStep, Headless) {
  expect_none(false);
}

TEST_P(SteadyStep, Drawn) {
  expect_none(true);
}

INSTANTIATE_TEST_SUITE_P(Rooms, SteadyStep, ::testing::ValuesIn(kRooms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
