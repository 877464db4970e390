// The step that saves: 3,000 steps of level 7 with the dog running and a
// profile chosen, so the HUD writes the time played once a second. With the
// writer thread (arg 1) that step costs what any other does; the figure is
// the 99th percentile against the median (target: at most 1.5), beside the
// same run with writes at once (arg 0) as the baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <vector>

#include "runtime/files/files.hpp"
#include "runtime/input/script.hpp"
#include "runtime/loop.hpp"
#include "runtime/sim.hpp"
#include "support/temp_dir.hpp"

namespace {

void BM_Level7StepsWithSaves(benchmark::State& state) {
  const bool queued = state.range(0) != 0;
  for (auto _ : state) {
    testsupport::TempDir dir("pobbel-savebench");
    rt::SimOptions o;
    std::string error;
    rt::sim_parse_args({"--save-dir", dir.path().string(), "--room", "18", "--profile", "1",
                        "--steps", "1"},
                       o, error);
    // The start card closed, then right and down in turns.
    o.input_text = "0 key_down 13\n";
    std::ostringstream out, err;
    rt::sim_run(o, out, err);
    rt::files::set_queued_writes(queued);
    std::vector<double> ms;
    ms.reserve(3000);
    for (int i = 0; i < 3000; ++i) {
      if (i == 2) rt::input::apply_script_event({0, "key_up", {"13"}, 1});
      if (i % 120 == 5) rt::input::apply_script_event({0, "key_down", {i % 240 < 120 ? "39" : "40"}, 1});
      if (i % 120 == 100) rt::input::apply_script_event({0, "key_up", {i % 240 < 120 ? "39" : "40"}, 1});
      const auto t0 = std::chrono::steady_clock::now();
      rt::game_step();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    rt::files::set_queued_writes(false);
    rt::game_shutdown();
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2], p99 = ms[ms.size() * 99 / 100];
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["p99_over_median"] = p99 / median;
    state.counters["target"] = 1.5;
  }
}
BENCHMARK(BM_Level7StepsWithSaves)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
