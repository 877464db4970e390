// The room check of the menu rooms finds the faults of a map: worlds open
// out of turn, a gate that closes nothing, an entrance in a tree, a marker
// that misses its entrance, a button behind scenery.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "levels/room_check.hpp"

namespace {

// A file that cannot be opened gives an empty string and no failure here, so a wrong room name
// shows up later, in the caller's own checks.
std::string read_room(const std::string& name) {
  std::ifstream f(std::string(POBBEL_SOURCE_ROOT) + "/data/rooms/" + name + ".txt");
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Parses the text under the fixed name rm.txt and returns the errors of check_room. Warnings are
// gathered but dropped, so a test built on this cannot see them. A parse failure is recorded
// without stopping the test, and the check then runs on whatever the parser left in d.
std::vector<std::string> check_text(const std::string& text) {
  levels::RoomData d;
  std::string error;
  EXPECT_TRUE(levels::parse_room(text, "rm.txt", d, error)) << error;
  std::vector<std::string> errors, warnings;
  levels::check_room(d, false, errors, warnings);
  return errors;
}

// Changes the first match alone, so the searched text must be long enough to hit the intended
// placement first. If it is absent, the test fails and the text comes back unchanged; a fault case
// whose placement was edited in the room file is therefore reported under its own search text.
std::string replace(std::string s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// One edit of a room text and a part of the error it must cause. The name is a free label in the
// level select test, but in EachRoomHoldsItsCounts it is the room file to read.
struct Fault {
  const char* name;
  const char* from;
  const char* to;
  const char* message;
};

// The unedited room has to give no errors first; otherwise an error found after an edit could have
// been there before it.
TEST(MenuRoomsCheck, TheLevelSelectsMapFollowsItsSections) {
  const std::string room = read_room("rm_level_select");
  ASSERT_FALSE(room.empty());
  EXPECT_EQ(check_text(room), std::vector<std::string>{});
  // Where a search text ends in a newline or a space, that end pins the match: "obj_level_port 384
  // 568 " cannot match a longer number that begins with 568. The tree case keeps the pine and adds
  // a second line, which puts a tree at (640, 1040), the very point its message names.
  const Fault faults[] = {
      {"a tutorial gate missing", "obj_gate 272 688 angle=90 : section_id=8 gate_id=-1\n", "",
       "before the tutorial the dog reaches the portals of worlds 0 1"},
      {"the snow's gate missing", "obj_gate 640 784 : section_id=4 gate_id=-1\n", "",
       "with sections 8 open the dog reaches worlds 0 1 3; expected 0 1"},
      {"two gates of one section swapped", "obj_gate 880 640 angle=90 : section_id=2",
       "obj_gate 880 640 angle=90 : section_id=1", "expected 0 1 2 3 4"},
      {"a corner's gate in the wrong section", "obj_gate 1376 1360 : section_id=6",
       "obj_gate 1376 1360 : section_id=3", "buying section 6 opens no way"},
      {"a marker that misses its entrance", "obj_last_world 896 496 scale=17,8.5",
       "obj_last_world 896 496 scale=5,2", "the entrance of world 5 (1088, 624) lies outside"},
      {"a tree on an entrance", "obj_pine_tree 504 960\n",
       "obj_pine_tree 504 960\nobj_tree 640 1040\n",
       "the entrance of world 3 (640, 1040) is not on open ground"},
      {"a portal beyond the room", "obj_level_port 384 568 ", "obj_level_port 384 1900 ",
       "stands outside the room"},
      {"a price changed", "cost=200 section_id=3", "cost=20 section_id=3",
       "another price or prerequisite"},
  };
  // Every case edits the same unedited room, so faults do not add up from one case to the next.
  // One edit may break several rules, so the message may stand in any of the errors; on a miss the
  // first error is printed as a hint.
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    const std::vector<std::string> errors = check_text(replace(room, f.from, f.to));
    bool found = false;
    for (const std::string& e : errors) found |= e.find(f.message) != std::string::npos;
    EXPECT_TRUE(found) << (errors.empty() ? std::string("no fault found") : errors[0]);
  }
}

// Both rooms must pass unedited. The edit then moves the rock from (280, 440) to (456, 368) and
// also drops its body_off, so both changes together have to make a button unreachable.
TEST(MenuRoomsCheck, TheProfileRoomsKeepEveryButtonAndPortalInReach) {
  for (const char* name : {"rm_profile_select", "rm_delete_profile"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(check_text(read_room(name)), std::vector<std::string>{});
  }
  const std::string room = read_room("rm_profile_select");
  const std::vector<std::string> errors =
      check_text(replace(room, "obj_big_rock 280 440 body_off", "obj_big_rock 456 368"));
  // This has to stop the test, because the next line reads errors[0], which an empty list does not
  // have. That line also needs the unreachable button to be the first error, unlike the table
  // tests, which search the whole list.
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("obj_button cannot be reached"), std::string::npos) << errors[0];
}

// Each menu room, the tutorial and the bonus rooms keep the counts their
// creation code gives: one change of a placement shows up as the count
// it breaks.
TEST(MenuRoomsCheck, EachRoomHoldsItsCounts) {
  // In the first case a single t=0 goes, so 27 walls become 26. In the Quit case, with walls of 32
  // units per scale step, the side walls fill x 640 to 672 and 720 to 752, and the lower one
  // starts at y 400. That leaves a pocket 48 wide, open at y 336, with Quit at (696, 376) and the
  // language button in its mouth at (696, 340).
  const Fault faults[] = {
      {"rm_level_select", "obj_wall 128 0 scale=4,1 : l=0 t=0 r=0\n",
       "obj_wall 128 0 scale=4,1 : l=0 r=0\n", "expected 27 walls with face t off, found 26"},
      {"rm_level_select", "obj_tree 608 416 : dark=1", "obj_tree 608 416",
       "expected 4 dark entities besides the walls, found 3"},
      {"rm_level_select", "obj_big_rock 1260 400 : extended_range=400",
       "obj_big_rock 1260 400 body_off : extended_range=400", "instances with their body off"},
      {"rm_level_select", "obj_wall 0 0 scale=4,1 : l=0 t=0 r=0\n",
       "obj_wall 0 0 scale=4,1 : l=0 t=0 r=0 my_wall=\"txt_stone\"\n",
       "expected 8 stone walls (txt_stone), found 9"},
      {"rm_tutorial", "obj_wall 1904 352 scale=4,1 : b=0", "obj_wall 1904 352 scale=4,1 : b=0 t=0",
       "expected 4 walls with face t off, found 5"},
      {"rm_tutorial", "obj_tile 2544 320 : tile=1 tile_size=1",
       "obj_tile 2544 320 : tile=1 tile_size=2", "expected 1 floor tiles of size 1, found 0"},
      {"rm_demo_menu", "obj_big_rock 864 480", "obj_big_rock 864 480 : extended_range=100",
       "obj_big_rock would remove itself in this room"},
      {"rm_trailer_ending", "obj_corn 800 400 : dark=1", "obj_corn 800 400",
       "expected 5 dark entities, found 4"},
      {"rm_profile_select", "obj_big_rock 280 440 body_off", "obj_big_rock 280 440",
       "expected 1 instances with their body off, found 0"},
      // Quit in a walled pocket whose mouth the language button takes.
      {"rm_profile_select", "obj_button 696 368 : label=\"Quit\"\n",
       "obj_button 696 376 : label=\"Quit\"\nobj_wall 640 336 scale=1,3\n"
       "obj_wall 720 336 scale=1,3\nobj_wall 672 400 scale=2,1\n"
       "obj_button 696 340 : label=\"English\"\n",
       "obj_button cannot be reached from the dog's start without running over another"},
      {"rm_challenges", "obj_pyramid 512 608 scale=8 : extended_range=200",
       "obj_pyramid 512 608 scale=8 : extended_range=150", "expected ranges {200}, found {150}"},
  };
  // All the rooms are checked unedited before the fault cases, so a count that is already off is
  // reported under its room's name.
  for (const char* name : {"rm_level_select", "rm_tutorial", "rm_demo_menu", "rm_trailer_ending",
                           "rm_profile_select", "rm_delete_profile", "rm_about", "rm_stats",
                           "rm_facts", "rm_challenges", "rm_settings"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(check_text(read_room(name)), std::vector<std::string>{});
  }
  for (const Fault& f : faults) {
    // Several faults share a room, so the trace adds the replacement text to tell them apart.
    SCOPED_TRACE(std::string(f.name) + ": " + f.to);
    const std::vector<std::string> errors = check_text(replace(read_room(f.name), f.from, f.to));
    bool found = false;
    for (const std::string& e : errors) found |= e.find(f.message) != std::string::npos;
    EXPECT_TRUE(found) << (errors.empty() ? std::string("no fault found") : errors[0]);
  }
}

}  // namespace
