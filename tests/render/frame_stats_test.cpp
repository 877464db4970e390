// The frame timer of `pobbel-sim --draw --frame-stats`: one line of the
// agreed shape whose count is the frames drawn by the scripted steps (the
// start-up into --room not among them), and the per-frame file beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "runtime/frame_stats.hpp"
#include "runtime/sim.hpp"
#include "support/sim_save_dir.hpp"

namespace {

struct Line {
  long frames = -1;
  double median = 0, p99 = 0, max = 0, first = 0;
};

// Parses the last output line; frames stays -1 when the shape is wrong.
Line parse_line(const std::string& out) {
  std::string last;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) last = l;
  static const std::regex shape(
      R"(^frames (\d+) median (\d+\.\d\d) p99 (\d+\.\d\d) max (\d+\.\d\d) first (\d+\.\d\d)$)");
  std::smatch m;
  Line r;
  if (!std::regex_match(last, m, shape)) return r;
  r.frames = std::stol(m[1]);
  r.median = std::stod(m[2]);
  r.p99 = std::stod(m[3]);
  r.max = std::stod(m[4]);
  r.first = std::stod(m[5]);
  return r;
}

class FrameStats : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(save_.start("pobbel_frame_stats")); }
  void TearDown() override { save_.stop(); }
  rt::SimOptions options(int room, long steps) const {
    rt::SimOptions o;
    o.save_dir = save_.dir().string();
    o.profile = room >= 0 ? 1 : 0;
    o.room = room;
    o.width = 320;
    o.height = 180;
    o.steps = steps;
    o.steps_given = true;
    o.draw = true;
    o.frame_stats = true;
    return o;
  }
  testsupport::SimSaveDir save_;
};

TEST_F(FrameStats, CountsTheScriptedFramesOfARoom) {
  // Entering a level, then running right: the room's frames, not start-up's.
  for (long steps : {1L, 25L}) {
    rt::SimOptions o = options(rm_tutorial, steps);
    o.input_text = "3 key_down 13\n4 key_up 13\n8 key_down 39\n";
    o.frame_times_path = (save_.dir() / "times.txt").string();
    std::ostringstream out, err;
    ASSERT_EQ(rt::sim_run(o, out, err), 0) << err.str();
    const Line l = parse_line(out.str());
    ASSERT_EQ(l.frames, steps) << out.str();
    EXPECT_LE(l.median, l.p99);
    EXPECT_LE(l.p99, l.max);
    EXPECT_GT(l.first, 0);
    std::ifstream f(o.frame_times_path);
    std::vector<double> times;
    for (double ms; f >> ms;) times.push_back(ms);
    ASSERT_EQ(static_cast<long>(times.size()), steps);
    EXPECT_NEAR(*std::max_element(times.begin(), times.end()), l.max, 0.01);
    // The first frame carries entering the room, so it is never free.
    EXPECT_GT(times.front(), 0);
  }
  EXPECT_FALSE(rt::frame_stats_enabled()) << "a run leaves the timer off for the next";
}

TEST_F(FrameStats, StartsFromNothing) {
  // No --room: the game's own start, its first frame timed from process start.
  rt::SimOptions o = options(-1, 10);
  std::ostringstream out, err;
  ASSERT_EQ(rt::sim_run(o, out, err), 0) << err.str();
  const Line l = parse_line(out.str());
  EXPECT_EQ(l.frames, 10) << out.str();
  EXPECT_GT(l.first, 0);
}

TEST(FrameStatsOptions, ParsesTheTimerOptions) {
  struct Case {
    std::vector<std::string> args;
    bool ok, draw, stats;
    std::string times;
  };
  const Case cases[] = {
      {{"--draw"}, true, true, false, ""},
      {{"--frame-stats"}, true, false, true, ""},
      {{"--frame-times", "t.txt"}, true, false, true, "t.txt"},
      {{"--frame-times"}, false, false, false, ""},
  };
  for (const Case& c : cases) {
    rt::SimOptions o;
    std::string error;
    EXPECT_EQ(rt::sim_parse_args(c.args, o, error), c.ok) << c.args[0];
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(o.draw, c.draw) << c.args[0];
    EXPECT_EQ(o.frame_stats, c.stats) << c.args[0];
    EXPECT_EQ(o.frame_times_path, c.times) << c.args[0];
  }
}

}  // namespace
