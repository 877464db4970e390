// Saves under hostile and broken conditions: nothing the game cannot read is
// ever overwritten, nothing planted in the save folder is followed, every
// failed save is said once, and one game holds a save folder at a time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "runtime/files/files.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh save folder and removes it afterwards. The helpers slurp and spit go
// straight to the disk, so the tests can plant and inspect files without the code under test
// taking part.
class HostileSaves : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::make_test_temp_dir("pobbel-hostile");
    ASSERT_FALSE(dir_.empty());
    rt::files::set_save_dir(dir_);
  }
  void TearDown() override {
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  // A file that is missing or cannot be opened reads as an empty text.
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void spit(const fs::path& p, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before the next call looks at the file.
    std::ofstream(p, std::ios::binary) << text;
  }
  // A coin taken in profile 1: open, write, close with writing.
  static void take_a_coin() {
    scr_open_savefile(save_profile_file_name(1));
    ini_write_real2("Coins", "Total", 1);
    scr_close_savefile(1);
  }
  fs::path dir_;
};

TEST_F(HostileSaves, AProfileOverTheReadersCapsIsMovedAsideNotReplaced) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Each text is exactly one byte or one line end past its cap, the smallest excess that must be
  // refused.
  const Case cases[] = {
      {"over the size cap", std::string(rt::files::max_read_bytes + 1, 'A')},
      {"over the line cap", std::string(save_max_lines + 1, '\n')},
  };
  const std::string name = save_profile_file_name(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    spit(dir_ / name, c.text);
    testing::internal::CaptureStderr();
    take_a_coin();
    const std::string said = testing::internal::GetCapturedStderr();
    const fs::path aside = dir_ / (name + ".unreadable-1");
    ASSERT_TRUE(fs::exists(aside));
    // The size shows that the whole unreadable text was kept, and the message must name the place
    // it was moved to.
    EXPECT_EQ(fs::file_size(aside), c.text.size());
    EXPECT_NE(said.find(aside.string()), std::string::npos) << said;
    // The fresh profile holds the coin.
    scr_open_savefile(name);
    EXPECT_EQ(ini_read_real("Coins", "Total", 0), 1);
    scr_close_savefile(0);
    // Both cases expect the number 1 in the name, so the first case's file has to be gone before
    // the second begins.
    fs::remove(aside);
  }
}

// If the writer accepted more than the reader does, a save would succeed and then be unreadable at
// the next open. Both writing calls must refuse and leave "old" in place.
TEST_F(HostileSaves, TheWriterRefusesWhatTheReaderWouldRefuseAndKeepsTheOldFile) {
  const std::string name = save_profile_file_name(2);
  ASSERT_TRUE(rt::files::write_text(name, "old"));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(rt::files::write_text(name, std::string(rt::files::max_read_bytes + 1, 'A')));
  EXPECT_FALSE(save_file_replace(name, std::string(save_max_lines + 1, '\n')));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(slurp(dir_ / name), "old");
  // The caps are inclusive: a text of exactly the largest size or line count still passes.
  EXPECT_TRUE(rt::files::within_read_caps(std::string(rt::files::max_read_bytes, 'A'), 1));
  EXPECT_TRUE(rt::files::within_read_caps(std::string(save_max_lines, '\n'), save_max_lines));
}

TEST_F(HostileSaves, ALinkPlantedAtATemporaryNameIsNeverFollowed) {
  const fs::path outside = dir_ / "outside";
  fs::create_directories(outside);
  // The target lies in the test's own folder, so it goes with the rest in TearDown. A writer that
  // opened the linked name would replace "precious" with the profile.
  spit(outside / "victim", "precious");
  const std::string name = save_profile_file_name(1);
  // The names a writer might use: the old fixed one and the profile's own
  // name with the temporary mark.
  fs::create_symlink(outside / "victim", dir_ / (name + ".tmp"));
  take_a_coin();
  EXPECT_EQ(slurp(outside / "victim"), "precious");
  EXPECT_TRUE(fs::is_symlink(dir_ / (name + ".tmp")));
  scr_open_savefile(name);
  EXPECT_EQ(ini_read_real("Coins", "Total", 0), 1);
  scr_close_savefile(0);
  // No temporary file is left behind.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(HostileSaves, AFailedSaveIsReportedOnceWithThePathAndTheReason) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& dir, const std::string& file)> spoil;
    const char* reason;
  };
  // A file cannot take the place of a folder, and the "x" inside keeps that folder from being
  // empty. In the second case no folder can be made below a plain file, whatever rights the user
  // running the test has.
  const Case cases[] = {
      {"a folder where the profile should be",
       [](const fs::path& d, const std::string& f) { fs::create_directories(d / f / "x"); },
       "not saved"},
      {"a save folder that cannot be made",
       [this](const fs::path&, const std::string&) {
         spit(dir_ / "plain-file", "x");
         rt::files::set_save_dir(dir_ / "plain-file" / "saves");
       },
       "not saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path sub = dir_ / c.name;
    fs::create_directories(sub);
    rt::files::set_save_dir(sub);
    const std::string file = save_profile_file_name(3);
    c.spoil(sub, file);
    // Asked for only after spoil, because the second case points the save folder elsewhere and the
    // message must name the path then in use.
    const fs::path where = rt::files::save_path(file);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rt::files::write_text(file, "one"));
    EXPECT_FALSE(rt::files::write_text(file, "two"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(where.string()), std::string::npos) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    // Once per file and run.
    EXPECT_EQ(said.find(where.string()), said.rfind(where.string())) << said;
  }
}

TEST_F(HostileSaves, OneGamePerSaveFolder) {
  // Another game, in another process, holds the folder.
  int ready[2], done[2];
  // The child says over ready whether it got the lock; the parent tells it over done when to
  // leave. Without this the parent could try the folder before the child holds it.
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  // The fork comes after SetUp, so the child works on the same save folder as the parent.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string why;
    const char ok = rt::files::lock_save_dir(&why) ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    char c;
    (void)!read(done[0], &c, 1);
    // Leaves without running the test program's exit handlers or flushing its copied output
    // buffers, which belong to the parent.
    _exit(0);
  }
  char got = 0;
  // Blocks until the child has tried the lock, so the refusal below does not depend on timing.
  ASSERT_EQ(read(ready[0], &got, 1), 1);
  ASSERT_EQ(got, 'y');
  std::string error;
  EXPECT_FALSE(rt::files::lock_save_dir(&error));
  EXPECT_NE(error.find(dir_.string()), std::string::npos) << error;
  // Once it has gone, this one takes the folder and clears what an
  // interrupted write left.
  ASSERT_EQ(write(done[1], "x", 1), 1);
  int status = 0;
  // Waiting for the child's end makes sure its hold on the folder is gone before the lock is tried
  // again.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Planted just before the lock succeeds, so its disappearance is the work of that successful
  // call.
  const fs::path stray = dir_ / (save_profile_file_name(1) + ".tmp-abc123");
  spit(stray, "half");
  ASSERT_TRUE(rt::files::lock_save_dir(&error)) << error;
  EXPECT_FALSE(fs::exists(stray));
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

}  // namespace
