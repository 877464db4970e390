// Every room file of the game passes the room check, and the check finds
// the faults it is there for.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "levels/room_check.hpp"
#include "levels/rooms_install.hpp"

namespace {

std::string rooms_dir() {
  // Built from the source root given at compile time, so the tests do not depend on the folder
  // they are run from.
  return std::string(POBBEL_SOURCE_ROOT) + "/data/rooms";
}

std::string read(const std::string& path) {
  std::ifstream f(path);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Parses and checks a room given as text. The name rm.txt is what the messages start with, and
// warnings are dropped, so an empty result means no errors rather than no remarks.
std::vector<std::string> check_text(const std::string& text) {
  levels::RoomData d;
  std::string error;
  EXPECT_TRUE(levels::parse_room(text, "rm.txt", d, error)) << error;
  std::vector<std::string> errors, warnings;
  levels::check_room(d, false, errors, warnings);
  return errors;
}

bool has(const std::vector<std::string>& v, const std::string& part) {
  for (const std::string& s : v)
    if (s.find(part) != std::string::npos) return true;
  return false;
}

// Changes the first match only. Text that is not found fails the test, since otherwise an
// unchanged room would be checked and the edit would seem to have had no effect.
std::string replace(std::string s, const std::string& from, const std::string& to) {
  std::size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

TEST(RoomsCheck, EveryLevelHasAFileThatPasses) {
  const auto files = levels::room_files(rooms_dir());
  int level_files = 0;
  for (const std::string& f : files) {
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(levels::load_room_file(f, d, error)) << error;
    std::vector<std::string> errors, warnings;
    // The streamed part is evaluated only on failure, so errors[0] is not touched for a room that
    // passes with an empty list.
    EXPECT_TRUE(levels::check_room(d, false, errors, warnings)) << f << "\n" << errors[0];
    // Adds one for a room whose name gives a level number; other rooms are checked but not
    // counted.
    level_files += levels::level_of(d.record.name) != 0;
  }
  EXPECT_EQ(level_files, 49);
}

TEST(RoomsCheck, FindsRecordFaults) {
  const std::string good = read(rooms_dir() + "/rm_level_16.txt");
  // The untouched file must be free of errors, so that each error below comes from its single
  // edit.
  ASSERT_TRUE(check_text(good).empty());
  // The trailer's sandwich in place of the hot dog is part of the record.
  EXPECT_TRUE(
      has(check_text(replace(good, "food=1/2", "food=1")), "food 2 must be food 2 in the trailer"));
  // The newline in the pattern picks a food=2 that ends its line, not one followed by a trailer
  // value or another setting.
  EXPECT_TRUE(has(check_text(replace(good, "food=2\n", "food=3\n")), "food 3 must be food 2"));
  EXPECT_TRUE(
      has(check_text(replace(good, "level=16", "level=15")), "the couch's level must be 16"));
  EXPECT_TRUE(has(check_text(replace(good, "obj_snow 0 0", "obj_grass 0 0")),
                  "world setup of this level is obj_snow"));
  EXPECT_TRUE(has(check_text(replace(good, "obj_hud 0 0\n", "")), "expected one obj_hud"));
  EXPECT_TRUE(has(check_text(replace(good, "turn=13", "turn=12")), "the fire pipes"));
  EXPECT_TRUE(
      has(check_text(replace(good, "hspeed=3 vspeed=-3", "hspeed=3 vspeed=3")), "spike balls"));
  EXPECT_TRUE(
      has(check_text(replace(good, "obj_coin 160 208\n", "")), "expected 33 coins, found 32"));

  const std::string hidden = read(rooms_dir() + "/rm_level_11.txt");
  ASSERT_TRUE(check_text(hidden).empty());
  EXPECT_TRUE(has(check_text(replace(hidden, " visible=0", "")), "the scroll must be hidden"));
}

TEST(RoomsCheck, GatePairsAndTheirOrder) {
  const std::string good = read(rooms_dir() + "/rm_level_47.txt");
  ASSERT_TRUE(check_text(good).empty());
  // Two switches of id 4 and no gate of it.
  auto e =
      check_text(replace(good, "obj_gate 272 864 angle=90 : gate_id=4", "obj_switch 272 864 : gate_id=4"));
  EXPECT_TRUE(has(e, "gate id 4 stands on 2 switches and 0 gates"));
  // Only the first gate_id=3 changes, which breaks both the pairing and the expected order; the
  // order message is the one looked for.
  e = check_text(replace(good, "gate_id=3", "gate_id=2"));
  EXPECT_TRUE(has(e, "switch and gate ids in placement order must be 4 3 1 2 1 2 4 3"));
}

// A small level-less room: walls shut the coin in until the switch opens
// the gate in the way.
TEST(RoomsCheck, ReachabilityOpensGatesBySwitches) {
  // The % stands for the switch's gate id. Cells are 32 wide, so the gate at (176, 112) fills
  // column 5 of row 3, the one gap in the wall between the dog on the left and the coin on the
  // right.
  const std::string room =
      "room rm_test\nsize 320 160\n"
      "obj_player 48 48\n"
      "obj_switch 112 48 : gate_id=%\n"
      "obj_gate 176 112 angle=90 : gate_id=1\n"
      "grid 32 0 0\nkey # obj_wall\nkey c obj_coin 16 16\n"
      "|##########|\n"
      "|#....#...#|\n"
      "|#....#..c#|\n"
      "|#........#|\n"
      "|##########|\n"
      "end\n";
  EXPECT_TRUE(check_text(replace(room, "%", "1")).empty());
  auto e = check_text(replace(room, "%", "2"));
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0], "rm.txt:11: obj_coin cannot be reached from the dog's start");
}

TEST(RoomsCheck, SolidSceneryClosesAWayAndABodyOffDoesNot) {
  // The rock stands in the same gap the gate filled above. The % is either nothing or the body_off
  // option, so the two rooms differ only in whether the rock blocks the way.
  const std::string room =
      "room rm_test\nsize 320 160\n"
      "obj_player 48 48\n"
      "obj_big_rock 176 112%\n"
      "grid 32 0 0\nkey # obj_wall\nkey c obj_coin 16 16\n"
      "|##########|\n"
      "|#....#...#|\n"
      "|#....#..c#|\n"
      "|#........#|\n"
      "|##########|\n"
      "end\n";
  EXPECT_TRUE(check_text(replace(room, "%", " body_off")).empty());
  EXPECT_TRUE(has(check_text(replace(room, "%", "")), "obj_coin cannot be reached"));
}

}  // namespace
