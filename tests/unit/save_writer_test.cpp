// Saves through the writer thread: every read sees the newest text at once,
// writes reach the disk in their order with the newest text of each file,
// and a write or delete at once never loses to an older queued one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/save_store.hpp"
#include "runtime/files/files.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

class SaveWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::make_test_temp_dir("pobbel-writer");
    rt::files::set_save_dir(dir_);
    rt::files::set_queued_writes(true);
  }
  void TearDown() override {
    rt::files::set_queued_writes(false);
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  std::string on_disk(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

TEST_F(SaveWriter, ReadsSeeTheNewestTextAndTheDiskGetsItAfterAFlush) {
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(rt::files::write_queued("a", "a" + std::to_string(i)));
    ASSERT_TRUE(rt::files::write_queued("b", "b" + std::to_string(i)));
    // Every read in the game sees what it wrote last, on disk or not.
    ASSERT_EQ(rt::files::read_text("a"), "a" + std::to_string(i));
    ASSERT_TRUE(rt::files::file_exists("b"));
  }
  rt::files::flush_writes();
  EXPECT_EQ(on_disk("a"), "a49");
  EXPECT_EQ(on_disk("b"), "b49");
  // Nothing half-written is left beside them.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(SaveWriter, AWriteOrDeleteAtOnceComesAfterEveryQueuedWriteOfItsFile) {
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(rt::files::write_queued("p", "old" + std::to_string(i)));
  ASSERT_TRUE(rt::files::write_text("p", "now"));
  rt::files::flush_writes();
  EXPECT_EQ(on_disk("p"), "now");
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(rt::files::write_queued("q", "q"));
  EXPECT_TRUE(rt::files::delete_file("q"));
  rt::files::flush_writes();
  EXPECT_FALSE(fs::exists(dir_ / "q"));
  EXPECT_FALSE(rt::files::file_exists("q"));
}

TEST_F(SaveWriter, TheSaveStoreWritesThroughTheQueueAndReadsItBack) {
  const std::string name = save_profile_file_name(1);
  for (int i = 1; i <= 30; ++i) {
    scr_open_savefile(name);
    ini_write_real2("Stats", "TimePlayed", ini_read_real("Stats", "TimePlayed", 0) + 1);
    scr_close_savefile(1);
  }
  save_store_flush();
  rt::files::set_queued_writes(false);
  scr_open_savefile(name);
  EXPECT_EQ(ini_read_real("Stats", "TimePlayed", 0), 30);
  scr_close_savefile(0);
}

}  // namespace
