// The whole save read path on any file content: the existence test, the
// open, reads, the progress summary, a write and the close. Whatever the file
// held, the file written after it opens with the ownership mark and the value
// written.
#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "engine/stats.hpp"
#include "runtime/files/files.hpp"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// A scratch directory that lasts as long as the process. mkdtemp fills in the X's inside the
// buffer it is given, so the name is copied to dir only after that call. The save directory is set
// here, before any save call can run.
struct Area {
  Area() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pobbel-fuzz-XXXXXX").string();
    check(mkdtemp(tmpl.data()) != nullptr);
    dir = tmpl;
    rt::files::set_save_dir(dir);
    global.time_challenges.fill(30);
  }
  ~Area() { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so one directory serves all inputs. Each input overwrites the same profile 1 file, and
  // nothing piles up between runs.
  static Area area;
  const std::string name = save_profile_file_name(1);
  check(rt::files::write_text(name, std::string(reinterpret_cast<const char*>(data), size)));

  ProfileSlot slot;
  slot.profile = 1;
  scr_check_if_save_exists(slot);
  check(slot.profile_is_created == 0 || slot.profile_is_created == 1);

  ProgressSummary stats;
  scr_get_stats(stats, 1, 0);
  check(stats.levels_complete >= 0 && stats.levels_complete <= 50);
  check(stats.snacks_collected >= 0 && stats.snacks_collected <= 200);
  check(stats.trophies >= 0 && stats.trophies <= 50);
  check(stats.facts >= 0 && stats.facts <= 12);
  check(stats.total_challenges >= 0 && stats.total_challenges <= 10);
  check(stats.time_played >= 0 && stats.time_played <= 999999);
  check(stats.coins_life_time >= 0 && stats.coins_life_time <= 999999);
  check(std::isfinite(stats.completion) && stats.completion >= 0);

  scr_open_savefile(name);
  // The file may hold a negative, fractional or huge total, so it is brought to a whole number
  // from 0 to 999999 before use.
  const double total = std::clamp(std::round(ini_read_real("Coins", "Total", 0)), 0.0, 999999.0);
  check(std::isfinite(ini_read_real("Settings", "Music", 0.75)));
  ProgressSummary open_stats;
  scr_get_stats(open_stats, 1, 1);
  // Exact equality is fair because both summaries are taken before the write below, from the same
  // content: one with the file closed, one with it open.
  check(open_stats.completion == stats.completion);
  // A total of 41 becomes 42, while 999999 stays put, so the expected value never leaves the
  // range.
  ini_write_real2("Coins", "Total", std::min(total + 1, 999999.0));
  scr_close_savefile(1);

  scr_open_savefile(name);
  // The expected value is at least 1, so the default of -1 can't pass for it if the key was lost.
  check(ini_read_real("Coins", "Total", -1) == std::min(total + 1, 999999.0));
  scr_close_savefile(0);
  const std::string text = rt::files::read_text(name);
  // Empty text would pass this line too. The existence check after it is what demands a created
  // profile.
  check(text.find('\n') == std::string::npos && text.size() % 4 == 0);
  scr_check_if_save_exists(slot);
  check(slot.profile_is_created == 1);
  return 0;
}
