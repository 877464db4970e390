// Room files: placement lines, trailer values, grid expansion and its
// order, and the file:line messages of broken files.
#include <gtest/gtest.h>

#include "levels/room_data.hpp"

namespace {

levels::RoomData parse_ok(const std::string& text) {
  levels::RoomData d;
  std::string error;
  EXPECT_TRUE(levels::parse_room(text, "t.txt", d, error)) << error;
  return d;
}

// Flattens the settings into one string, in order, so that a single comparison covers names,
// values and trailer values. Each setting ends with a space, and text values are not shown: they
// have to be read from value.str.
std::string setting_text(const rt::Placement& p) {
  std::string s;
  for (const rt::Setting& st : p.settings) {
    s += st.field + "=" + rt::format_number(st.value.num);
    if (st.has_trailer) s += "/" + rt::format_number(st.trailer.num);
    s += " ";
  }
  return s;
}

TEST(RoomsData, PlacementLinesKeepOrderSettingsAndFlags) {
  auto d = parse_ok(
      "# level\nroom rm_level_16\nsize 2048 1536\n"
      "obj_player 80 80\n"
      "obj_collectable 100 200 angle=90 scale=2,0.5 : food=1/2 dark=1 z=-3\n"
      "obj_bush 10 20 trailer_only body_off\n"
      "obj_label 0 0 : text=\"a \\\"b\\\" c\"\n");
  EXPECT_EQ(d.record.name, "rm_level_16");
  EXPECT_EQ(d.record.width, 2048);
  ASSERT_EQ(d.record.placements.size(), 4u);
  const rt::Placement& f = d.record.placements[1];
  EXPECT_EQ(f.type, "obj_collectable");
  EXPECT_EQ(f.angle, 90);
  EXPECT_EQ(f.xscale, 2);
  EXPECT_EQ(f.yscale, 0.5);
  EXPECT_EQ(setting_text(f), "food=1/2 dark=1 z=-3 ");
  EXPECT_TRUE(d.record.placements[2].trailer_only);
  // The record and the sources are parallel lists: index 2 is the bush in both, with body_off and
  // the line number kept on the source side.
  EXPECT_TRUE(d.sources[2].body_off);
  EXPECT_EQ(d.sources[2].line, 6);
  EXPECT_EQ(d.record.placements[3].settings[0].value.str, "a \"b\" c");
}

TEST(RoomsData, GridMergesWallRunsAndSwitchesHiddenFacesOff) {
  // ###     one 3x1 wall on top, a 1x2 column under its left end, and a
  // #.c     coin; the column's top face touches the run, the run's bottom
  // #hh     face is only partly covered and stays.
  auto d = parse_ok(
      "room r\n"
      "obj_player 0 0\n"
      "grid 32 64 0\n"
      "key # obj_wall : dark=1\n"
      "key h obj_wall_hole\n"
      "key c obj_coin 16 16\n"
      "|###|\n"
      "|#.c|\n"
      "|#hh|\n"
      "end\n"
      "obj_couch 5 5\n");
  const auto& P = d.record.placements;
  // Eight filled cells become four placements: the top run, the column, the coin and the hole run.
  // The player before the grid and the couch after it make six.
  ASSERT_EQ(P.size(), 6u);
  EXPECT_EQ(P[0].type, "obj_player");
  EXPECT_EQ(P[1].type, "obj_wall");
  // The grid has cells of 32 and starts at (64, 0), so its first cell gives x = 64.
  EXPECT_EQ(P[1].x, 64);
  EXPECT_EQ(P[1].xscale, 3);
  EXPECT_EQ(P[1].yscale, 1);
  EXPECT_EQ(setting_text(P[1]), "dark=1 ");
  // Row 1: the column starts at (0, 1) before the coin at (2, 1).
  EXPECT_EQ(P[2].type, "obj_wall");
  EXPECT_EQ(P[2].y, 32);
  EXPECT_EQ(P[2].yscale, 2);
  // The switched-off face is put before the settings that come from the key.
  EXPECT_EQ(setting_text(P[2]), "t=0 dark=1 ");
  EXPECT_EQ(P[3].type, "obj_coin");
  // Start of the grid 64, plus two cells of 32, plus the key's own offset of 16, gives 144.
  EXPECT_EQ(P[3].x, 64 + 64 + 16);
  EXPECT_EQ(P[3].y, 32 + 16);
  // The wall hole run: its left side touches the wall column.
  EXPECT_EQ(P[4].type, "obj_wall_hole");
  EXPECT_EQ(P[4].xscale, 2);
  // Only the settings worked out from the neighbours appear, as the h key has none of its own;
  // dark=1 belongs to the # key.
  EXPECT_EQ(setting_text(P[4]), "l=0 ");
  EXPECT_EQ(P[5].type, "obj_couch");
}

TEST(RoomsData, WallHolesDoNotHideWallFaces) {
  auto d = parse_ok("room r\ngrid 32 0 0\nkey # obj_wall\nkey h obj_wall_hole\n|#h#|\nend\n");
  const auto& P = d.record.placements;
  // The two walls are not joined across the hole, so three cells give three placements.
  ASSERT_EQ(P.size(), 3u);
  EXPECT_EQ(setting_text(P[0]), "");          // the dog sees the wall's face under the lintel
  EXPECT_EQ(setting_text(P[1]), "l=0 r=0 ");  // the lintel's ends sit in the walls
  EXPECT_EQ(setting_text(P[2]), "");
}

TEST(RoomsData, BrokenFilesSayFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"room r\nobj_wall 1\n", "t.txt:2: expected TYPE X Y"},
      {"room r\nobj_wall 1 two\n", "t.txt:2: bad position '1 two'"},
      {"room r\n\nobj_wall 1 2 : dark\n", "t.txt:3: expected FIELD=VALUE, got 'dark'"},
      {"room r\nobj_wall 1 2 : z2=1/x\n",
       "t.txt:2: field 'z2': expected PLAY/TRAILER numbers, got '1/x'"},
      {"room r\nobj_wall 1 2 dark=1\n", "t.txt:2: unknown option 'dark=1' (settings go after ':')"},
      {"room r\nobj_wall 1 2 play_only trailer_only\n", "t.txt:2: both play_only and trailer_only"},
      {"room r\ngrid 32 0 0\nkey # obj_wall\n|#x|\nend\n", "t.txt:4: no key 'x' in this grid"},
      {"room r\ngrid 32 0 0\nkey # obj_wall\n|##\nend\n", "t.txt:4: a grid row ends with '|'"},
      {"room r\ngrid 32 0 0\n|..|\n", "t.txt:2: grid without 'end'"},
      {"obj_wall 1 2\n", "t.txt:1: the file names no room ('room NAME')"},
      {"room r\nsize 10 -1\n", "t.txt:2: size out of range"},
      {"room r\nobj_x 1 2 : t=\"open\n", "t.txt:2: unterminated text"},
      {"room r\nobj_x 1e999 2\n", "t.txt:2: bad position '1e999 2'"},
      {"room r\ncheck\n", "t.txt:2: expected: check strict"},
      {"room r\ncheck loose\n", "t.txt:2: expected: check strict"},
      {"room r\ncheck strict\n\ncheck strict\n", "t.txt:4: 'check strict' is given twice"},
      // Finite numbers whose product is not.
      {"room r\ngrid 32 0 0\nkey # obj_wall 0 0 scale=1e308\n|##|\nend\n",
       "t.txt:4: a position or scale out of range"},
  };
  for (const Case& c : cases) {
    levels::RoomData d;
    std::string error;
    EXPECT_FALSE(levels::parse_room(c.text, "t.txt", d, error)) << c.text;
    // Messages are compared whole, so a change of wording in the parser has to be made here too.
    EXPECT_EQ(error, c.message) << c.text;
  }
}

TEST(RoomsData, AGridOverThePlacementCapIsRefusedBeforeItIsCopied) {
  // Rows of coins, each cell a placement with its key's settings.
  std::string text = "room r\ngrid 32 0 0\nkey c obj_coin 16 16 : dark=1\n";
  const std::string row = "|" + std::string(1000, 'c') + "|\n";
  // The loop runs one row more than the cap holds in full thousands, so the total passes the cap
  // whatever its value: a cap of 2500 would give three rows and 3000 coins.
  for (int i = 0; i <= levels::max_placements / 1000; ++i) text += row;
  text += "end\n";
  levels::RoomData d;
  std::string error;
  EXPECT_FALSE(levels::parse_room(text, "t.txt", d, error));
  // Only part of the message is compared, which leaves the line number and the rest of the wording
  // free.
  EXPECT_NE(error.find("too many placements"), std::string::npos) << error;
}

TEST(RoomsData, WrittenTextParsesToTheSameRecord) {
  auto d = parse_ok(
      "room rm_level_31\nsize 1536 768\ncheck strict\n"
      "obj_collectable 1.5 -2 scale=0.25 : food=1/3 z=0.3\n"
      "obj_bush 3 4 play_only body_off\n"
      "grid 32 0 0\nkey # obj_wall\n|##|\n|##|\nend\n");
  const std::string text = levels::room_to_text(d);
  auto back = parse_ok(text);
  // Compared with the first written text, not with the input: the grid is expanded on parsing, so
  // the input's own layout is lost. Writing what was read back must change nothing more.
  EXPECT_EQ(levels::room_to_text(back), text);
  // The two rows of two walls merge into a single block, which joins the two placed lines as the
  // third placement.
  ASSERT_EQ(back.record.placements.size(), 3u);
  EXPECT_EQ(back.record.placements[2].xscale, 2);
  EXPECT_TRUE(back.sources[1].body_off);
  EXPECT_TRUE(back.strict());
}

}  // namespace
