// The strict room check: each count of a level record and each design rule
// named in a miss, and the `check strict` line that turns a room's misses
// from pending into faults.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "levels/room_check.hpp"
#include "levels/room_design.hpp"
#include "levels/room_record_check.hpp"
#include "levels/rooms_install.hpp"

namespace {

levels::RoomData parse(const std::string& text) {
  levels::RoomData d;
  std::string error;
  EXPECT_TRUE(levels::parse_room(text, "rm.txt", d, error)) << error;
  return d;
}

std::string replace(std::string s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& m : v) s += m + "\n";
  return s;
}

// ---- the record's counts ----

// One of each thing a record counts, and the record that matches it.
const std::string counted =
    "room rm_test\nsize 640 480\n"
    "obj_player 48 48\n"
    "obj_wall 0 0 scale=20,1 : b=0 dark=1\n"
    "obj_wall 0 32 scale=1,14 : l=0 t=0 r=0 b=0 extended_range=400\n"
    "obj_wall 320 200 : z2=96\n"
    "obj_bush 100 100 : berries=1 dark=1\n"
    "obj_bush 140 100\n"
    "obj_small_shed 200 100 body_off : opened=1 extended_range=200\n"
    "obj_tile 64 300 : tile=1 tile_size=2\n"
    "obj_tile 96 300 : tile=1\n"
    "obj_big_rock 400 300 : dark=1 visible=0\n"
    "obj_collectable 300 300 : food=0 light=1 z=-3\n"
    "obj_invisible_wall 500 300 : shadows=0\n"
    "obj_fire_pipe 500 400 : z=2\n"
    "obj_rock_round 200 400 : depth=2\n";

levels::LevelRecord counted_record() {
  levels::LevelRecord r;
  r.level = 99;
  r.foods = {levels::FoodRecord{0, -1, false, true, -3}};
  r.fire_pipes = {levels::FirePipeRecord{0, false, true, 0, 2}};
  r.faces_off = 2;
  r.faces_off_dark = 1;
  r.faces_off_all_four = 1;
  r.berries = 1;
  r.berries_dark = 1;
  r.hidden_shade = 1;  // the rock; the dark wall and bush are counted above
  r.bodies_off = 1;
  r.no_shadow_walls = 1;
  r.z2 = {{96, 1}};
  r.ranges = {{400, 1}, {200, 1}};
  r.depths = {{2, 1}};
  r.tiles = {{2, 1}, {1, 1}};
  r.combos = {levels::ComboRecord{"bodies off with extended_range 200",
                                  levels::Match{.body_off = 1, .has_range = true, .range = 200},
                                  1}};
  return r;
}

std::vector<std::string> count_misses(const std::string& text, const levels::LevelRecord& rec) {
  std::vector<std::string> misses;
  levels::check_record_counts(parse(text), rec, misses);
  return misses;
}

TEST(RoomsStrictCheck, EachCountIsNamedWithWantedAndFound) {
  const levels::LevelRecord rec = counted_record();
  ASSERT_EQ(joined(count_misses(counted, rec)), "");
  struct Case {
    const char* from;
    const char* to;
    const char* miss;
  };
  const Case cases[] = {
      {": b=0 dark=1", ": dark=1", "level 99: wall entries with faces off: wanted 2, found 1"},
      {": b=0 dark=1", ": b=0", "level 99: dark wall entries with faces off: wanted 1, found 0"},
      {"l=0 t=0 r=0 b=0", "l=0 t=0 r=0",
       "level 99: wall entries with all four faces off: wanted 1, found 0"},
      {"obj_bush 140 100\n", "obj_bush 140 100 : dark=1\n",
       "level 99: dark entities: wanted 3, found 4"},
      {"light=1 ", "", "level 99: light entities: wanted 1, found 0"},
      {"dark=1 visible=0", "dark=1", "level 99: hidden entities (visible 0): wanted 1, found 0"},
      {"obj_bush 140 100\n", "obj_bush 140 100 body_off\n", "level 99: bodies off: wanted 1, found 2"},
      {"shadows=0", "shadows=1", "level 99: invisible walls with shadows 0: wanted 1, found 0"},
      {"berries=1 dark=1", "berries=1", "level 99: dark bushes with berries: wanted 1, found 0"},
      {"obj_bush 140 100\n", "obj_bush 140 100 : berries=1\n",
       "level 99: bushes with berries: wanted 1, found 2"},
      {"z2=96", "z2=95", "level 99: z2 95: wanted 0, found 1"},
      {"z2=96", "z2=95", "level 99: z2 96: wanted 1, found 0"},
      {"food=0 light=1 z=-3", "food=0 light=1", "level 99: z -3: wanted 1, found 0"},
      {"obj_fire_pipe 500 400 : z=2", "obj_fire_pipe 500 400", "level 99: z 2: wanted 1, found 0"},
      {"extended_range=400", "extended_range=300", "level 99: extended_range 400: wanted 1, found 0"},
      {"depth=2", "depth=3", "level 99: drawing depth 2: wanted 1, found 0"},
      {"tile=1 tile_size=2", "tile=1 tile_size=2.25",
       "level 99: floor tiles with tile 1 of tile_size 2: wanted 1, found 0"},
      {"tile=1\n", "tile=0\n", "level 99: floor tiles with tile 1 of tile_size 1: wanted 1, found 0"},
      {"obj_small_shed 200 100 body_off", "obj_small_shed 200 100",
       "level 99: bodies off with extended_range 200: wanted 1, found 0"},
  };
  for (const Case& c : cases) {
    const std::string m = joined(count_misses(replace(counted, c.from, c.to), rec));
    EXPECT_NE(m.find(std::string("rm.txt:1: ") + c.miss), std::string::npos)
        << c.from << " -> " << c.to << "\n"
        << m;
  }
}

// The entries are counted as the grid expands them: one per merged box, with
// the faces it switches off; a key's own face settings come later and win.
TEST(RoomsStrictCheck, GridWallsCountOnePerMergedBox) {
  const std::string text =
      "room rm_test\nsize 320 160\nobj_player 48 48\n"
      "grid 32 0 0\nkey # obj_wall%\n"
      "|#####|\n"
      "|#...#|\n"
      "|#####|\n"
      "end\n";
  levels::LevelRecord rec;
  rec.level = 99;
  // The top run, two side posts that touch it above and below, the bottom run.
  rec.faces_off = 2;
  EXPECT_EQ(joined(count_misses(replace(text, "%", ""), rec)), "");
  EXPECT_NE(joined(count_misses(replace(text, "%", " : l=1 t=1 r=1 b=1"), rec))
                .find("wall entries with faces off: wanted 2, found 0"),
            std::string::npos);
}

TEST(RoomsStrictCheck, GateDarknessByPlaceInTheOrder) {
  const std::string text =
      "room rm_test\nsize 320 160\nobj_player 48 48\n"
      "obj_switch 100 48 : gate_id=1\n"
      "obj_gate 200 48 : gate_id=1 dark=1\n";
  levels::LevelRecord rec;
  rec.level = 99;
  rec.dark_further = 0;
  rec.dark_gates = {1};
  EXPECT_EQ(joined(count_misses(text, rec)), "");
  rec.dark_gates = {0};
  EXPECT_NE(joined(count_misses(text, rec))
                .find("dark switches and gates by place in their order: wanted 1, found 2"),
            std::string::npos);
}

// ---- the design rules ----

// A yard round a block, a coin trail at the start and a side path on the
// right that ends in a lone coin.
const std::string yard =
    "room rm_test\nsize 640 480\n"
    "obj_player 48 48\n"
    "obj_coin 112 48\nobj_coin 144 48\nobj_coin 176 48\n"
    "obj_coin 560 48\n"
    "%\n"
    "grid 32 0 0\nkey # obj_wall\nkey I obj_wall\n"
    "|####################|\n"
    "|#..............#...#|\n"
    "|#..............#...#|\n"
    "|#.....IIIIII...#...#|\n"
    "|#.....IIIIII...#...#|\n"
    "|#..............#...#|\n"
    "|#..............#...#|\n"
    "|#..............#...#|\n"
    "|#..................#|\n"
    "|#..................#|\n"
    "|#..................#|\n"
    "|#..................#|\n"
    "|#..................#|\n"
    "|#..................#|\n"
    "|####################|\n"
    "end\n";

std::vector<std::string> design_misses(const std::string& text, int level = 2) {
  std::vector<std::string> misses;
  levels::check_level_design(parse(text), level, misses);
  return misses;
}

bool has(const std::vector<std::string>& v, const std::string& part) {
  return joined(v).find(part) != std::string::npos;
}

TEST(RoomsStrictCheck, DesignRulesEachNamedForTheirLevel) {
  ASSERT_EQ(joined(design_misses(replace(yard, "%", ""))), "");
  struct Case {
    const char* from;
    const char* to;
    int level;
    const char* miss;
  };
  const Case cases[] = {
      {"%", "obj_spike_ball 150 150 : hspeed=2", 2,
       "rm.txt:8: level 2: design: obj_spike_ball lies 122 units from the dog's start; wanted at "
       "least 200"},
      {"%", "obj_fire_pipe 48 200", 2, "design: obj_fire_pipe lies 152 units"},
      {"obj_coin 112 48\nobj_coin 144 48\nobj_coin 176 48\n",
       "obj_coin 400 400\nobj_coin 432 400\nobj_coin 464 400\n", 2,
       "level 2: design: the first screen (538 x 302 round the start) shows no coin"},
      {"IIIIII", "......", 2, "level 2: design: the walkable floor has no loop"},
      {"IIIIII", "......", 1, "level 1: design: an empty square of walkable floor"},
      {"%", "obj_coin 400 360", 2, "rm.txt:8: level 2: design: a lone coin"},
      // A corner of the yard is no side path.
      {"%", "obj_coin 48 432", 2, "rm.txt:8: level 2: design: a lone coin"},
  };
  for (const Case& c : cases) {
    const auto m = design_misses(replace_all(replace_all(yard, c.from, c.to), "%", ""), c.level);
    EXPECT_TRUE(has(m, c.miss)) << c.from << " -> " << c.to << "\n" << joined(m);
  }
  // Stage 1 asks for no loop; the block still breaks the yard up.
  EXPECT_FALSE(has(design_misses(replace(yard, "%", ""), 1), "loop"));
  // A switch or a food shows the way as well as a coin does.
  const std::string switch_only =
      replace(replace(yard, "obj_coin 112 48\nobj_coin 144 48\nobj_coin 176 48\n", ""), "%",
              "obj_switch 176 48");
  EXPECT_FALSE(has(design_misses(switch_only), "first screen")) << joined(design_misses(switch_only));
}

// ---- a room's strictness ----

std::string rooms_dir() {
  return std::string(POBBEL_SOURCE_ROOT) + "/data/rooms";
}

std::string read(const std::string& path) {
  std::ifstream f(path);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(RoomsStrictCheck, StrictLineTurnsPendingMissesIntoFaults) {
  // Any level room with one wall entry more than its record: a wall beyond
  // the room's edge that switches a face off.
  std::string text = read(rooms_dir() + "/rm_level_5.txt");
  for (std::size_t at; (at = text.find("check strict\n")) != std::string::npos;)
    text.erase(at, 13);
  text += "obj_wall -640 -640 : l=0\n";
  const std::string miss = "level 5: wall entries with faces off";

  levels::CheckResult loose;
  EXPECT_TRUE(levels::check_room(parse(text), {}, loose)) << joined(loose.errors);
  EXPECT_TRUE(has(loose.pending, miss)) << joined(loose.pending);
  EXPECT_FALSE(has(loose.errors, miss));

  levels::CheckResult marked;
  EXPECT_FALSE(levels::check_room(parse(replace(text, "\nroom rm_level_5\n",
                                                "\nroom rm_level_5\ncheck strict\n")),
                                  {}, marked));
  EXPECT_TRUE(has(marked.errors, miss));
  EXPECT_TRUE(marked.pending.empty());

  levels::CheckResult forced;
  EXPECT_FALSE(levels::check_room(parse(text), levels::CheckOptions{true}, forced));
  EXPECT_TRUE(has(forced.errors, miss));
}

// Every room that says `check strict` keeps its whole record and the design
// rules; the others only have to pass the base check.
TEST(RoomsStrictCheck, MarkedRoomsHoldEveryCount) {
  for (const std::string& f : levels::room_files(rooms_dir())) {
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(levels::load_room_file(f, d, error)) << error;
    levels::CheckResult r;
    EXPECT_TRUE(levels::check_room(d, {}, r)) << f << "\n" << joined(r.errors);
    if (d.strict()) EXPECT_TRUE(r.pending.empty());
  }
}

}  // namespace

namespace {

// Odd rooms that parse: far-off and huge placements, no dog, a dog outside
// the room. The check names what is wrong and never falls over.
TEST(RoomsStrictCheck, OddRoomsGetMessagesNotCrashes) {
  const char* const rooms[] = {
      "room rm_level_3\nsize 100000 100000\ncheck strict\nobj_player -5 99999999\n"
      "obj_wall 0 0 scale=1e6,1e6 : l=0\nobj_coin 1e300 -1e300\n",
      "room rm_level_3\ncheck strict\n",
      "room rm_level_9\nsize 64 64\ncheck strict\nobj_player 32 32\nobj_coin 32 32\n"
      "obj_spike_ball 32 32\nobj_tile -1e300 0 scale=1e300 : tile=1 tile_size=-1\n",
  };
  for (const char* text : rooms) {
    levels::CheckResult r;
    EXPECT_FALSE(levels::check_room(parse(text), {}, r)) << text;
    for (const std::string& e : r.errors) EXPECT_EQ(e.rfind("rm.txt:", 0), 0u) << e;
  }
}

}  // namespace
