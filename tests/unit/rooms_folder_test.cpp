// The shipped room folder as the game needs it before it starts: each way
// of breaking a copy of it is named with its file and line, and the folder
// as shipped passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "levels/rooms_install.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// This is the real source folder, so tests that spoil files work on a copy of it.
const fs::path kRooms = fs::path(POBBEL_SOURCE_ROOT) / "data" / "rooms";

void append(const fs::path& p, const std::string& text) {
  // The stream is a temporary, closed at the end of the statement, so the text is in the file
  // before the folder is checked.
  std::ofstream(p, std::ios::app) << text;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& e : v) s += e + "\n";
  return s;
}

TEST(RoomFolder, TheShippedRoomsPass) {
  std::vector<std::string> errors;
  EXPECT_TRUE(levels::check_room_folder(kRooms.string(), errors)) << joined(errors);
}

TEST(RoomFolder, EachBreakIsNamedWithItsFileAndLine) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"a file that does not parse", [](const fs::path& d) { append(d / "rm_level_2.txt", "obj_wall 1\n"); },
       "rm_level_2.txt:"},
      {"a room without its file", [](const fs::path& d) { fs::remove(d / "rm_profile_select.txt"); },
       "rm_profile_select.txt:1: the file of room 1 is missing"},
      {"two files for one room",
       [](const fs::path& d) { fs::copy_file(d / "rm_level_3.txt", d / "rm_level_3_copy.txt"); },
       "is also in"},
      {"a level without a dog",
       [](const fs::path& d) {
         std::ifstream in(d / "rm_level_4.txt");
         std::string text, line;
         // Keeps each line that does not begin with obj_player and a space, so the level differs
         // from the shipped one only in its dog.
         while (std::getline(in, line))
           if (line.rfind("obj_player ", 0) != 0) text += line + "\n";
         // Closed before the same path is opened for writing, which empties the file.
         in.close();
         std::ofstream(d / "rm_level_4.txt") << text;
       },
       "rm_level_4.txt:1: level room 'rm_level_4' has no obj_player"},
      {"an unknown type", [](const fs::path& d) { append(d / "rm_level_5.txt", "obj_flying_pig 1 2\n"); },
       "unknown type 'obj_flying_pig'"},
      {"an unknown field",
       [](const fs::path& d) { append(d / "rm_level_6.txt", "obj_coin 64 64 : wings=2\n"); },
       "obj_coin has no field 'wings'"},
      {"a name that is not one of ours",
       [](const fs::path& d) { std::ofstream(d / "rm_extra.txt") << "room rm_extra\n"; },
       "rm_extra.txt:1: no room is named 'rm_extra'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir tmp("pobbel-rooms");
    const fs::path d = tmp / "rooms";
    // Each case gets a fresh copy, so one break cannot show up in the errors of the next.
    fs::copy(kRooms, d, fs::copy_options::recursive);
    c.spoil(d);
    std::vector<std::string> errors;
    EXPECT_FALSE(levels::check_room_folder(d.string(), errors));
    ASSERT_FALSE(errors.empty());
    // One break may cause several errors, so the fragment is looked for in all of them joined
    // together.
    EXPECT_NE(joined(errors).find(c.message), std::string::npos) << joined(errors);
  }
}

}  // namespace
