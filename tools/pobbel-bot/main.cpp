// pobbel-bot: an autoplayer for one room of the game; see bot.hpp.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "bot.hpp"
#include "engine/print_globals.hpp"

// Turns the command line into one autoplayer run: the arguments become options, play fills the
// result and logs to stderr, and the summary and the optional bench line go to stdout. The exit
// status is play's own once a run has started; bad arguments give 2 and help gives 0.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::puts(
          "usage: pobbel-bot --room N --route couch|foods|perfect|scroll [--save-dir DIR]\n"
          "                  [--seed S] [--max-steps N] [--input-out FILE] [--picture FILE.png]\n"
          "                  [--room-file FILE] [--bench] [--no-lookahead]");
      return 0;
    }
  bot::Options o;
  std::string error;
  if (!bot::parse_args(args, o, error)) {
    std::fprintf(stderr, "pobbel-bot: %s\n", error.c_str());
    return 2;
  }
  register_global_prints();
  bot::Result r;
  const int status = bot::play(o, r, std::cerr);
  if (status == 2 && r.steps == 0) return 2;
  std::printf("%s\n", bot::summary_line(o, r).c_str());
  if (o.bench) {
    std::vector<double> s = r.step_ms;
    std::sort(s.begin(), s.end());
    auto pct = [&](double q) {
      // Indexes the sorted times: with 50 steps, 0.99 picks index 49 and 0.5 picks 25. The min
      // keeps q = 1 in range.
      return s.empty() ? 0.0 : s[std::min(s.size() - 1, static_cast<std::size_t>(q * s.size()))];
    };
    // Game time at 30 steps a second: 900 steps are 30 s, so a 1500 ms run is a speedup of 20.
    const double game_s = r.steps / 30.0;
    std::printf(
        "bench room %d level %d challenge %g entry_ms %.2f step_p50_ms %.4f step_p99_ms %.4f step_max_ms %.4f "
        "plan_ms %.1f run_ms %.1f lookaheads %ld speedup %.0f\n",
        o.room, r.level, r.challenge, r.entry_ms, pct(0.5), pct(0.99), s.empty() ? 0.0 : s.back(), r.plan_ms, r.wall_ms,
        r.lookaheads, r.wall_ms > 0 ? game_s * 1000 / r.wall_ms : 0.0);
  }
  return status;
}
