/*
 * Exercises the save area on a real disk: where it lies, which names it accepts, and how its files
 * are read, written and deleted. The fixture points the area at a fresh temporary folder, and
 * tests either write through the library or plant raw bytes for it to read. The area's location is
 * process-wide and also follows environment variables, so both are put back after use. Reads
 * report trouble through flags and empty results, writes and deletes by returning false.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/files/files.hpp"
#include "runtime/options.hpp"

namespace fs = std::filesystem;
using namespace rt::files;

namespace {

// SetUp names the save folder but does not create it, so the first write has to. It lies one level
// below root_, which leaves room beside it for things outside the area.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pobbel-files-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string must be writable and holds the real folder
    // name afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    set_save_dir(root_ / "save");
  }
  void TearDown() override {
    set_save_dir({});
    fs::remove_all(root_);
  }
  // Goes around write_text so that a test controls the exact bytes; binary mode keeps line ends as
  // given.
  void put(const std::string& name, const std::string& bytes) {
    fs::create_directories(save_dir());
    std::ofstream(save_dir() / name, std::ios::binary) << bytes;
  }
  fs::path root_;
};

// Puts an environment variable back when the scope ends, even if a check returns early. had_ tells
// a variable that was unset from one that was set but empty.
struct EnvGuard {
  explicit EnvGuard(const char* name) : name_(name) {
    // The value is copied because the pointer from getenv may not survive a later setenv.
    if (const char* v = getenv(name)) old_ = v, had_ = true;
  }
  ~EnvGuard() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SaveArea, FollowsXdgThenHomeAndTheOverrideWins) {
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  set_save_dir({});
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(save_dir(), fs::path("/data/xdg/pobbel"));
  // A relative XDG_DATA_HOME is not valid and is ignored, as is an empty one.
  setenv("XDG_DATA_HOME", "relative/dir", 1);
  EXPECT_EQ(save_dir(), fs::path("/home/someone/.local/share/pobbel"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(save_dir(), fs::path("/home/someone/.local/share/pobbel"));
  // An override is used as it stands, without the "pobbel" folder that the environment's paths
  // get.
  set_save_dir("/elsewhere/saves");
  EXPECT_EQ(save_dir(), fs::path("/elsewhere/saves"));
  // pobbel-sim's --save-dir goes through the run's override.
  rt::set_save_dir_override("/from/the/simulator");
  EXPECT_EQ(save_dir(), fs::path("/from/the/simulator"));
  // Clearing here also ends the override given through the run's options, and HOME decides again.
  set_save_dir({});
  EXPECT_EQ(save_dir(), fs::path("/home/someone/.local/share/pobbel"));
}

TEST_F(FilesTest, WriteCreatesTheAreaAndReplacesWithoutLeavingATemporaryFile) {
  EXPECT_FALSE(file_exists("Profile"));
  ASSERT_TRUE(write_text("Profile", "first"));
  EXPECT_TRUE(file_exists("Profile"));
  ASSERT_TRUE(write_text("Profile", "second, longer than the first"));
  EXPECT_EQ(read_text("Profile"), "second, longer than the first");
  // Counting the entries catches a temporary file left behind by either write, whatever its name.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(save_dir())) {
    ++entries;
    EXPECT_EQ(e.path().filename(), "Profile");
  }
  EXPECT_EQ(entries, 1);
  EXPECT_TRUE(delete_file("Profile"));
  EXPECT_FALSE(file_exists("Profile"));
  EXPECT_TRUE(delete_file("Profile"));  // already gone counts as done
}

TEST_F(FilesTest, NamesThatLeaveTheAreaAreRefused) {
  put("inside", "x");
  fs::create_directories(root_ / "outside");
  // Both kinds of slash are refused, as are the names for the folder itself and its parent. Write,
  // lookup and delete must all agree with valid_name.
  for (const char* name : {"", ".", "..", "../outside/evil", "sub/file", "a\\b"}) {
    EXPECT_FALSE(valid_name(name)) << name;
    EXPECT_FALSE(write_text(name, "x")) << name;
    EXPECT_FALSE(file_exists(name)) << name;
    EXPECT_FALSE(delete_file(name)) << name;
  }
  // The explicit length keeps the zero byte and the text after it: 3 + 1 + 4 = 8. Without it the
  // string would end at "nul", a valid name.
  EXPECT_FALSE(write_text(std::string("nul\0name", 8), "x"));
  EXPECT_TRUE(fs::is_empty(root_ / "outside"));
  EXPECT_TRUE(file_exists("inside"));
}

TEST_F(FilesTest, ReadLinesSplitsOnLineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // A line end closes a line and does not open another, so "abc" and "abc\n" both give one line.
  // Blank lines are kept, and zero bytes are ordinary characters.
  const Case cases[] = {
      {"empty", "", {}},
      {"one_without_end", "abc", {"abc"}},
      {"one_with_end", "abc\n", {"abc"}},
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"blank_lines", "\n\nx", {"", "", "x"}},
      {"nul_bytes", std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
  };
  for (const auto& c : cases) {
    put(c.name, c.bytes);
    Lines got = read_lines(c.name, 100);
    EXPECT_TRUE(got.exists) << c.name;
    EXPECT_FALSE(got.too_many) << c.name;
    EXPECT_EQ(got.lines, c.lines) << c.name;
  }
  Lines missing = read_lines("missing", 100);
  // Only exists tells a missing file from an empty one, as both give no lines.
  EXPECT_FALSE(missing.exists);
  EXPECT_TRUE(missing.lines.empty());
}

TEST_F(FilesTest, LineLimitIsInclusiveAndOversizedFilesReadAsNothing) {
  put("three", "1\n2\n3\n");
  EXPECT_EQ(read_lines("three", 3).lines.size(), 3u);
  // Past the limit the result holds no lines at all, not the first two.
  Lines over = read_lines("three", 2);
  EXPECT_TRUE(over.exists);
  EXPECT_TRUE(over.too_many);
  EXPECT_TRUE(over.lines.empty());

  // Sparse, so the test stays cheap on disk.
  fs::create_directories(save_dir());
  {
    std::ofstream f(save_dir() / "huge", std::ios::binary);
    // Seeking to the limit and writing one byte makes the file max_read_bytes + 1 long, the
    // smallest size that is refused.
    f.seekp(static_cast<std::streamoff>(max_read_bytes));
    f.put('A');
  }
  Lines huge = read_lines("huge", 1000000);
  EXPECT_TRUE(huge.too_many);
  EXPECT_TRUE(huge.lines.empty());
  EXPECT_EQ(read_text("huge"), "");
}

TEST_F(FilesTest, WriteFailsCleanlyWhenTheAreaCannotBeMade) {
  // The save area's place is taken by a plain file.
  std::ofstream(root_ / "blocked") << "x";
  // A folder cannot be created where a file already stands, so the write has to report failure.
  set_save_dir(root_ / "blocked");
  EXPECT_FALSE(write_text("Profile", "data"));
  EXPECT_FALSE(file_exists("Profile"));
}

}  // namespace
