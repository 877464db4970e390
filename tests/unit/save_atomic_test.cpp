#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/files/files.hpp"
#include "runtime/files/ini.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kItems = 3000;

// A child that rewrites a large profile without pause, raising the
// generation stored in it each time, until it is killed; through the
// writer thread when `queued`.
[[noreturn]] void write_forever(const std::string& name, bool queued) {
  rt::files::set_queued_writes(queued);
  for (;;) {
    scr_open_savefile(name);
    const double generation = ini_read_real("Stats", "TimePlayed", 0) + 1;
    for (int i = 0; i < kItems; ++i) ini_write_real2("Vase", level_item_key(i % 50, i), 1);
    ini_write_real2("Stats", "TimePlayed", generation);
    scr_close_savefile(1);
  }
}

class SaveCrashSafety : public ::testing::TestWithParam<bool> {};

TEST_P(SaveCrashSafety, AKilledWriterLeavesTheOldFileOrTheNewOne) {
  std::string tmpl = (fs::temp_directory_path() / "pobbel-kill-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  rt::files::set_save_dir(dir);
  const std::string name = save_profile_file_name(1);

  std::mt19937 rng(77);
  std::uniform_int_distribution<int> delay_us(200, 15000);
  double last_generation = 0;
  int torn = 0;
  // At least 1.5 s, and on a busy machine on until enough rounds have run
  // and some child got to write twice (at most 20 s).
  const auto start = std::chrono::steady_clock::now();
  const auto until = start + std::chrono::milliseconds(1500);
  const auto deadline = start + std::chrono::seconds(20);
  int rounds = 0;
  while (std::chrono::steady_clock::now() < until ||
         ((rounds <= 20 || last_generation <= 1) && std::chrono::steady_clock::now() < deadline)) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) write_forever(name, GetParam());
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ++rounds;

    if (!rt::files::file_exists(name)) continue;  // killed before the first rename
    const std::string text = rt::files::read_text(name);
    rt::files::IniDocument doc = rt::files::IniDocument::parse(rt::files::base64_decode(text));
    const double generation = doc.read_real("Stats", "TimePlayed", 0);
    const bool whole = text.size() % 4 == 0 && doc.key_count() == kItems + 2 &&
                       doc.key_exists("Other", game_application_id) && generation >= 1;
    if (!whole) ++torn;
    // Each child starts from the file the last one left, so nothing goes back.
    EXPECT_GE(generation, last_generation);
    last_generation = generation;
  }
  EXPECT_EQ(torn, 0) << "over " << rounds << " kills";
  EXPECT_GT(rounds, 20);
  EXPECT_GT(last_generation, 1);
  rt::files::set_save_dir({});
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Writes, SaveCrashSafety, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Queued" : "AtOnce"; });

}  // namespace
