// A full profile (every level finished, every food, best time and coin, and
// thousands of bush, corn, rock and vase keys) rewritten the way a coin
// pickup does it: open, one guarded write, close with writing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "engine/stats.hpp"
#include "runtime/files/files.hpp"

namespace fs = std::filesystem;

namespace {

// Times two jobs against one large save: writing a small change back, and working out a progress
// summary. Both benchmarks call profile(), which fills a temporary save folder on its first call
// and removes it at normal program exit. The call comes before the timing loop, so building the
// profile is not measured.
struct FullProfile {
  FullProfile() {
    std::string tmpl = (fs::temp_directory_path() / "pobbel-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    // Has to come before the first open, so that everything below is written under the temporary
    // folder.
    rt::files::set_save_dir(dir);
    scr_open_savefile(name);
    int keys = 1;
    for (int l = 0; l < level_count; ++l) {
      ini_write_real2("LevelsComplete", level_key(l), 1);
      ini_write_real2("BestTimes", level_key(l), 20 + l * 1.37);
      ini_write_real2("Coins", level_key(l), 27);
      for (int f = 0; f < 4; ++f) ini_write_real2("Collectables", level_food_key(l, f), 1);
      keys += 7;
    }
    ini_write_real2("Coins", "Total", 123456);
    ini_write_real2("Coins", "Spent", 4321);
    for (int i = 0; i < challenge_count; ++i) ini_write_real2("Challenges", level_key(i), 999);
    for (int f = 1; f <= 12; ++f) ini_write_real2("Facts", level_key(f), 1);
    for (int s = 0; s < 8; ++s) ini_write_real2("Sections", level_key(s), 1);
    ini_write_real2("Settings", "Music", 0.75);
    ini_write_real2("Settings", "FX", 0.5);
    ini_write_real2("Settings", "Fullscreen", 1);
    ini_write_real2("Settings", "Touch_Joystick", 1);
    ini_write_real2("Stats", "TimePlayed", 54321);
    keys += 2 + challenge_count + 12 + 8 + 5;
    const char* items[] = {"Bushes", "Corn", "Rocks", "Vase"};
    // Tops the count up to 5000. The item name changes fastest, then the level, then the item
    // number: i = 5 gives Corn, level 1, number 0, and i = 4 * level_count is back at Bushes,
    // level 0, with number 1. No combination comes twice.
    for (int i = 0; keys < 5000; ++i, ++keys) {
      ini_write_real2(items[i % 4], level_item_key(i / 4 % level_count, i / 4 / level_count), 1);
    }
    scr_close_savefile(1);
  }
  ~FullProfile() {
    rt::files::set_save_dir({});
    fs::remove_all(dir);
  }
  fs::path dir;
  std::string name = save_profile_file_name(1);
};

FullProfile& profile() {
  static FullProfile p;
  return p;
}

void BM_CoinPickupRewrite(benchmark::State& state) {
  const std::string& name = profile().name;
  // Counts up so that each pass writes a different value from the pass before.
  double coins = 0;
  for (auto _ : state) {
    scr_open_savefile(name);
    ini_write_real2("Coins", "Total", ++coins);
    scr_close_savefile(1);
  }
}
BENCHMARK(BM_CoinPickupRewrite)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_ProgressSummary(benchmark::State& state) {
  profile();
  // The stored best times start at 20 and grow by 1.37 a level: level 7 has 29.59, under this 30,
  // and level 8 would have 30.96.
  global.time_challenges.fill(30);
  ProgressSummary s;
  for (auto _ : state) {
    scr_get_stats(s, 1, 0);
    benchmark::DoNotOptimize(s.completion);
  }
}
BENCHMARK(BM_ProgressSummary)->Unit(benchmark::kMillisecond);

}  // namespace
