#pragma once
// The headless harness behind pobbel-sim; scenario tests call it directly.
//   pobbel-sim [--save-dir DIR] [--platform KIND] [--seed N] [--size WxH]
//              [--profile P] [--room N] [--steps N] [--input FILE]
//              [--print WHAT]... [--screenshot STEP:FILE.png]...
//              [--draw] [--frame-stats] [--frame-times FILE]
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/platform.hpp"

namespace rt {

struct SimOptions {
  std::string save_dir;
  bool has_platform = false;
  PlatformKind platform = PlatformKind::linux_desktop;
  std::uint64_t seed = 1;
  int width = 1280, height = 720;
  int profile = 0;
  int room = -1;
  // Steps to run; without --steps, an input script runs one step past its
  // last event (so a recorded play replays whole).
  long steps = 0;
  bool steps_given = false;
  std::string input_path;
  // Script text used instead of a file (tests).
  std::string input_text;
  // globals, instances, instances=TYPE, texts, room; in the order given.
  std::vector<std::string> prints;
  std::vector<std::pair<long, std::string>> screenshots;
  // Draw every step through the GL even without a screenshot.
  bool draw = false;
  // Time the scripted steps' frames: the frame_stats_line() at the end, and
  // each frame's milliseconds one a line to frame_times_path if given.
  bool frame_stats = false;
  std::string frame_times_path;
  // Run the game's registered set-up (room data and the rest) first; tests
  // of the harness itself bring their own rooms.
  bool game_setup = true;
};

// Parses the arguments after the program name; false with a message.
bool sim_parse_args(const std::vector<std::string>& args, SimOptions& out, std::string& error);
// Runs the game headless as the options say, then prints. Returns the exit
// status: 0 after the last step, 2 on bad options or input.
int sim_run(const SimOptions& o, std::ostream& out, std::ostream& err);
// What sim_run does before the first scripted step: platform, seed, save
// folder, services, the game's set-up, start-up on into --room. Tools that
// drive the steps themselves (the autoplayer) start here, so their steps
// count as pobbel-sim's; `after_setup` runs between the set-up and the
// game's start (a room of their own). False with a message on `err`.
bool sim_start(const SimOptions& o, std::ostream& err,
               const std::function<void()>& after_setup = {});
// Steps that start-up may take to reach the --room target before the
// harness moves there itself.
constexpr long sim_startup_limit = 3000;

// The `--print instances` lines (type filter empty: every instance),
// deactivated instances included and marked `deactivated=1`.
void print_instances(std::ostream& out, const std::string& type_filter);

}  // namespace rt
