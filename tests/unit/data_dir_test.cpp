// Where the game finds its data: only a folder that holds room files counts,
// --data wins over every other place, and a missing data file reads as
// nothing instead of stopping the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/data_dir.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using testsupport::TempDir;

// The parent folders come first because an ofstream does not create them. The stream is a
// temporary, so the file is flushed and closed when the statement ends, before the next check
// looks at it.
void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

TEST(DataDir, OnlyAFolderWithRoomFilesIsTheGamesData) {
  TempDir tmp("pobbel-data");
  const fs::path root = tmp.path();
  EXPECT_FALSE(rt::is_data_dir((root / "none").string()));
  // The bare folder structure is not enough: an empty rooms folder fails, and so does one that
  // holds only notes.txt.
  fs::create_directories(root / "empty" / "data" / "rooms");
  EXPECT_FALSE(rt::is_data_dir((root / "empty").string()));
  write(root / "other" / "data" / "rooms" / "notes.txt", "x");
  EXPECT_FALSE(rt::is_data_dir((root / "other").string()));
  write(root / "game" / "data" / "rooms" / "rm_profile_select.txt", "room rm_profile_select\n");
  EXPECT_TRUE(rt::is_data_dir((root / "game").string()));
}

TEST(DataDir, TheDataOptionIsTheOnlyPlaceLookedAt) {
  TempDir tmp("pobbel-data");
  const fs::path game = tmp.path() / "game";
  write(game / "data" / "rooms" / "rm_intro.txt", "room rm_intro\n");
  // The two kinds of line end are mixed on purpose: the carriage return must not stay on "one",
  // and the final newline must not add an empty third line.
  write(game / "data" / "texts" / "two.txt", "one\r\ntwo\n");
  rt::set_data_dir_override(game.string());
  const rt::DataSearch s = rt::search_data_dir();
  EXPECT_EQ(s.found, game.string());
  ASSERT_EQ(s.looked.size(), 1u);
  EXPECT_EQ(rt::data_dir(), game.string());
  EXPECT_EQ(rt::read_data_lines("data/texts/two.txt"), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(rt::read_data_lines("data/texts/missing.txt").empty());

  // A folder that does not exist still counts as looked at, but nothing is found and the search
  // does not fall back to another place.
  rt::set_data_dir_override((tmp.path() / "nowhere").string());
  const rt::DataSearch none = rt::search_data_dir();
  EXPECT_TRUE(none.found.empty());
  ASSERT_EQ(none.looked.size(), 1u);
  EXPECT_EQ(none.looked[0], (tmp.path() / "nowhere").string());
  // The override outlives this test, so it is taken back here for whatever runs next in the same
  // process.
  rt::set_data_dir_override("");
}

TEST(DataDir, TheBuildTreeFindsItsDataBesideTheExecutable) {
  // With an override still set, the search would look only there and never reach the folder beside
  // the executable.
  rt::set_data_dir_override("");
  const rt::DataSearch s = rt::search_data_dir();
  ASSERT_FALSE(s.found.empty());
  EXPECT_TRUE(fs::exists(fs::path(s.found) / "data" / "rooms" / "rm_profile_select.txt"));
  EXPECT_NE(s.found.find("share/pobbel"), std::string::npos) << s.found;
}

}  // namespace
