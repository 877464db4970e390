/*
 * Holds what each of the 49 levels is expected to contain, in a table that is built once and then
 * only read. build() lays down each level's coins, foods and special entities, and add_counts then
 * adds the strict tallies to the same records. The small helpers at the top make single records
 * with the usual defaults, so that the table shows only what is out of the ordinary. LevelRecord's
 * total methods add up several fields on demand, so no total is stored that could disagree with
 * its parts. level_record() is the way in and gives null outside the level range.
 */
#include "levels/level_records.hpp"

#include <map>
#include <tuple>

namespace levels {
namespace {

// A plain food: the fields not given keep the record's defaults.
FoodRecord f(int food) {
  return FoodRecord{food};
}
// The -1 means the food is in no trailer. dark(2, -3) is food 2, dark, at z -3, and that z is
// later picked up by z_total().
FoodRecord dark(int food, double z = 0) {
  return FoodRecord{food, -1, true, false, z};
}
FoodRecord light(int food) {
  return FoodRecord{food, -1, false, true, 0};
}
// `in_trailer` counts from 0, as level 22's trailer(2, 0) shows, which is why -1 and not 0 stands
// for no trailer.
FoodRecord trailer(int food, int in_trailer) {
  return FoodRecord{food, in_trailer};
}

// The arguments are ordered by how often they are given, not as in the record, and are put in
// place below. pipe(0, mh0, 1, true) is turn 0, may_hide_walls false, blink_from 1 and one_sided
// true, with z 0 and length 1.
FirePipeRecord pipe(double turn, bool may_hide_walls = true, int blink_from = 0,
                    bool one_sided = false, double z = 0, double length = 1) {
  return FirePipeRecord{turn, one_sided, may_hide_walls, blink_from, z, length};
}

// `n` equal records, for entities that repeat.
template <class T>
std::vector<T> times(int n, T v) {
  return std::vector<T>(n, v);
}
// Joins lists in the order written. `a` is taken by value, so the caller's list isn't changed:
// times(5, S{2, 0}) plus a single S{-2, 0} gives six entries with the reversed one last.
template <class T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}


// The strict counts, level by level, in the words of the records: walls
// with faces off, shade, bodies, heights, ranges, tiles and the rest.
void add_counts(std::vector<LevelRecord>& r) {
  using M = Match;
  // One combo: a description, the conditions an entity must meet together, and how many entities
  // meet them.
  auto C = [](std::string item, Match m, int n) { return ComboRecord{std::move(item), m, n}; };
  // Matches entities that have their body off and also this extended_range.
  auto body_off_range = [](double range) {
    return M{.body_off = 1, .has_range = true, .range = range};
  };
  // Walls with faces off, then how many of those are dark, then how many have all four faces off.
  // faces(32, 6, 2) is 32 walls, 6 of them dark and 2 with all four off.
  auto faces = [](int n, int dark = 0, int all_four = 0) {
    return std::tuple<int, int, int>{n, dark, all_four};
  };
  // Writes the three wall fields of level `n` in one go. Levels without a call keep the record's
  // defaults. `n` indexes the vector directly, so the table must already have its full size.
  auto walls = [&](int n, std::tuple<int, int, int> f) {
    std::tie(r[n].faces_off, r[n].faces_off_dark, r[n].faces_off_all_four) = f;
  };

  // World 1
  walls(1, faces(15));
  walls(2, faces(24, 3));
  // In these lists each pair is a value and how many times it occurs: here five of 2, one of 2.25
  // and one of 3.5.
  r[2].tiles = {{2, 5}, {2.25, 1}, {3.5, 1}};
  r[2].ranges = {{200, 1}};
  // Only the dark entities that no other field counts, because dark_total() adds this to the rest.
  // Level 2 has 3 dark walls above and 1 here, which makes 4.
  r[2].dark_further = 1;
  r[2].z = {{0.3, 2}};
  walls(3, faces(12));
  walls(4, faces(36));
  r[4].tiles = {{1, 3}};
  walls(5, faces(21));
  r[5].tiles = {{1.5, 14}};
  r[5].z = {{0.3, 3}};
  walls(6, faces(17));
  walls(7, faces(15));
  r[7].z2 = {{96, 6}, {32, 4}};
  // A combo ties together conditions that separate tallies can't: six entities have z2 96, and
  // five of them are walls that switch faces off.
  r[7].combos = {C("obj_wall entries of z2 96 that switch faces off",
                   M{.faces = some_face, .has_z2 = true, .z2 = 96, .type = "obj_wall"}, 5)};
  // Counts towards both dark_total() and hidden_total(), so these must not be entered in
  // dark_further as well.
  r[7].hidden_shade = 8;

  // World 2
  walls(8, faces(13));
  r[8].tiles = {{3, 3}, {2, 6}, {1, 3}};
  r[8].ranges = {{440, 1}, {120, 1}};
  r[8].dark_further = 8;
  walls(9, faces(44));
  r[9].tiles = {{2, 4}};
  r[9].bodies_off = 17;
  r[9].ranges = {{200, 1}};
  r[9].combos = {C("bodies off with extended_range 200", body_off_range(200), 1)};
  r[10].tiles = {{2, 2}};
  r[10].dark_further = 5;
  r[10].bodies_off = 3;
  r[11].ranges = {{400, 4}, {370, 1}};
  r[11].hidden_bodies_off = 2;
  r[11].bodies_off = 3;  // the opened shed and the two hidden entities
  r[11].combos = {C("opened sheds with their bodies off",
                    M{.body_off = 1, .opened = 1, .type = "obj_small_shed"}, 1)};
  walls(12, faces(59));
  r[12].tiles = {{2, 8}};
  r[12].ranges = {{200, 1}, {300, 1}};
  r[12].dark_further = 1;
  r[12].bodies_off = 16;
  r[12].combos = {C("bodies off with extended_range 300", body_off_range(300), 1)};
  walls(13, faces(44, 0, 1));
  r[13].ranges = {{400, 1}, {200, 1}};
  r[13].hidden_shade = 12;
  r[13].dark_further = 1;
  // The two ranges above say only that 400 and 200 occur once each; these combos pin each range to
  // the wall that has it.
  r[13].combos = {
      C("wall entries with all four faces off and extended_range 400",
        M{.faces = all_faces, .has_range = true, .range = 400}, 1),
      C("wall entries with the right and bottom faces off and extended_range 200",
        M{.faces = face_r | face_b, .has_range = true, .range = 200}, 1)};
  walls(14, faces(42));
  r[14].ranges = {{200, 1}};
  r[14].depths = {{2, 1}};

  // World 3
  walls(15, faces(10));
  r[15].dark_further = 7;
  walls(16, faces(10, 1));
  r[16].berries = 6;
  r[16].dark_further = 7;
  walls(17, faces(43));
  r[17].ranges = {{200, 4}};
  r[18].ranges = {{350, 7}, {250, 1}, {180, 1}};
  // The 4 and the 1 are the bodies with ranges 350 and 180 in the combos below, and the 9 are the
  // others. A change to one of those combos has to be carried into this sum.
  r[18].bodies_off = 4 + 1 + 9;
  r[18].combos = {C("bodies off with extended_range 350", body_off_range(350), 4),
                  C("bodies off with extended_range 180", body_off_range(180), 1)};
  r[19].bodies_off = 193;
  walls(20, faces(2));
  r[20].dark_further = 2;
  r[20].bodies_off = 67;
  walls(21, faces(22));

  // World 4
  walls(22, faces(59, 15));
  r[22].dark_further = 17;
  r[22].light_further = 3;
  r[22].z = {{0.7, 1}};
  walls(23, faces(32, 6, 2));
  r[23].ranges = {{100, 2}, {400, 1}};
  r[23].dark_further = 11;
  r[23].light_further = 11;
  walls(24, faces(42));
  r[24].bodies_off = 4;
  r[24].z = {{0.5, 1}, {0.7, 1}};
  walls(25, faces(6));
  r[25].dark_further = 2;
  walls(26, faces(52, 6, 3));
  r[26].z2 = {{63, 5},  {72, 4},  {81, 2},  {119, 7}, {136, 4},
              {153, 2}, {161, 6}, {184, 4}, {207, 2}};
  // Places in the gate_ids list that build() gives this level, counted from 0: 4, 5 and 10 in 2,
  // 2, 2, 1, 1, 3, 3, 2, 3, 3, 4 and so on. Reordering that list means changing these too.
  r[26].dark_gates = {4, 5, 10};  // the second of id 1, the first of ids 3 and 4
  r[26].ranges = {{100, 1}};
  r[26].berries = 3;
  r[26].berries_dark = 1;
  r[26].dark_further = 26;
  r[26].bodies_off = 10;
  walls(27, faces(92, 1));
  r[27].z2 = {{90, 2}, {180, 2}, {190, 4}};
  r[27].ranges = {{500, 1}};
  r[27].combos = {C("entities of z2 180 with extended_range 500",
                    M{.has_z2 = true, .has_range = true, .z2 = 180, .range = 500}, 1)};
  r[27].dark_further = 1;
  walls(28, faces(62, 24));
  r[28].dark_further = 34;

  // World 5
  r[29].ranges = {{150, 1}};
  r[29].dark_further = 8;
  walls(30, faces(46));
  r[30].tiles = {{2, 7}};
  r[30].dark_further = 1;
  walls(31, faces(41));
  r[31].tiles = {{2, 2}};
  r[31].ranges = {{110, 1}};
  r[31].bodies_off = 18;
  r[32].ranges = {{100, 1}};
  r[32].dark_further = 3;
  r[32].bodies_off = 3;
  walls(33, faces(47));
  r[33].tiles = {{2, 3}};
  walls(34, faces(76));
  r[34].tiles = {{2, 6}};
  r[34].dark_further = 1;
  walls(35, faces(44));
  r[35].tiles = {{2, 1}};

  // World 6
  r[36].ranges = {{180, 1}, {150, 1}};
  r[36].berries = 10;
  r[36].dark_further = 2;
  walls(37, faces(3, 1));
  r[37].bodies_off = 1;
  r[37].combos = {C("opened sheds with their bodies off",
                    M{.body_off = 1, .opened = 1, .type = "obj_small_shed"}, 1)};
  r[37].dark_further = 1;
  walls(38, faces(13));
  r[38].dark_further = 3;
  walls(39, faces(37));
  r[39].ranges = {{200, 1}};
  r[39].dark_further = 10;
  r[40].berries = 5;
  walls(41, faces(36));
  r[41].dark_further = 1;
  walls(42, faces(13, 0, 1));

  // World 7
  r[43].no_shadow_walls = 1;
  r[43].dark_further = 6;
  walls(44, faces(20));
  r[44].z2 = {{72, 1}, {136, 1}, {184, 1}};
  r[44].tiles = {{1, 2}};
  r[44].ranges = {{100, 7}};
  r[44].berries = 2;
  r[44].berries_dark = 1;
  r[44].dark_further = 9;
  r[44].light_further = 6;
  // The 1 is the body with range 100 that the combo below asks for; the 14 are the others.
  r[44].bodies_off = 1 + 14;
  r[44].z = {{32, 6}};
  r[44].combos = {C("bodies off with extended_range 100", body_off_range(100), 1)};
  walls(45, faces(57, 3));
  r[45].z2 = {{90, 1}, {170, 1}, {230, 1}};
  r[45].ranges = {{200, 1}, {100, 1}};
  r[45].dark_further = 4;
  r[45].bodies_off = 10;
  r[46].z2 = {{90, 1}, {170, 1}, {230, 1}};
  r[46].ranges = {{140, 1}, {100, 1}};
  r[46].berries = 7;
  r[46].dark_further = 2;
  r[47].ranges = {{100, 1}};
  walls(48, faces(1));
  r[48].z2 = {{49.5, 1}, {93.5, 2}, {126.5, 2}};
  r[48].ranges = {{100, 1}};
  r[48].dark_further = 47;
  r[48].bodies_off = 37;
  // These five are already part of dark_further and bodies_off above; the combo says only how far
  // the two overlap.
  r[48].combos = {C("dark entities with their bodies off", M{.dark = 1, .body_off = 1}, 5)};
  r[48].z = {{32, 37}, {24, 8}};
  walls(49, faces(7, 2));
  r[49].light_further = 1;
  r[49].bodies_off = 2;
}

std::vector<LevelRecord> build() {
  // Fifty slots let a level's number be its index; slot 0 is never filled.
  std::vector<LevelRecord> r(50);
  // Sets the fields every level has and returns the record, so a caller can set one more field
  // directly or keep the reference for several. The reference stays good because `r` doesn't grow
  // while the table is built.
  auto L = [&](int n, int coins, std::array<FoodRecord, 4> foods) -> LevelRecord& {
    r[n].level = n;
    r[n].coins = coins;
    r[n].foods = foods;
    return r[n];
  };
  using S = SpeedRecord;
  const bool mh0 = false;  // flames pass walls

  // World 1
  L(1, 29, {f(1), f(3), f(0), f(2)}).spike_balls = {S{2, 2}};
  {
    auto& l = L(2, 22, {f(3), f(1), f(2), f(0)});
    l.scroll = 5;
    l.spike_balls = {S{3, 0}, S{-3, 0}};
    l.bomb_points = {135};
  }
  L(3, 16, {f(1), f(0), f(3), f(2)}).hook = true;
  L(4, 34, {f(2), f(0), f(3), f(1)});
  {
    auto& l = L(5, 22, {f(0), f(1), f(2), f(3)});
    l.fire_pipes = {pipe(0, mh0, 1)};
    // Six balls: five with the same speed and a last one running the other way.
    l.spike_balls = times(5, S{2, 0}) + std::vector<S>{S{-2, 0}};
    l.hook = true;
  }
  // There are 48 entries: each id from 0 to 23 stands once in the first half and once in the
  // second.
  L(6, 41, {f(2), dark(3), f(1), dark(0)}).gate_ids = {
      1, 8, 5, 19, 7, 21, 23, 22, 0, 2, 9,  11, 12, 16, 17, 14, 13, 15, 20, 6,  18, 4,  3,  10,
      0, 1, 2, 3,  4, 5,  6,  7,  8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 18, 21, 20, 22, 23};
  L(7, 21, {f(2), f(0), f(3), f(1)}).hook = true;

  // World 2
  L(8, 22, {f(3), f(1), f(0), f(2)});
  L(9, 25, {f(0), f(1), f(2), f(3)});
  {
    auto& l = L(10, 18, {light(1), f(2), f(0), f(3)});
    // Eleven pipes. The two with z 2 are what z_total() reports for this level.
    l.fire_pipes = times(5, pipe(2.5)) + times(2, pipe(2.5, mh0, 0, false, 2)) +
                   times(2, pipe(2.5, mh0)) + times(2, pipe(0, mh0, 1, true));
    l.hook = true;
  }
  {
    auto& l = L(11, 16, {f(0), f(2), f(3), dark(1)});
    l.scroll = 11;
    l.scroll_hidden = true;
    l.opened_sheds = 1;
  }
  L(12, 35, {f(1), f(0), f(3), f(2)}).scroll = 6;
  L(13, 35, {f(1), dark(2, -3), dark(0, -3), f(3)});
  {
    auto& l = L(14, 43, {f(0), f(1), f(2), f(3)});
    l.fire_pipes = times(2, pipe(2.5, mh0)) + std::vector<FirePipeRecord>{pipe(0, mh0, 1)} +
                   std::vector<FirePipeRecord>{pipe(8, true, 1), pipe(8, true, 1, false, 2)};
    l.spike_balls = times(2, S{0, 2.5}) + times(2, S{3, 0}) + std::vector<S>{S{2, 2}};
  }

  // World 3
  {
    auto& l = L(15, 28, {f(3), f(1), f(2), f(0)});
    l.scroll = 12;
    l.scroll_hidden = true;
    l.spike_balls = times(6, S{2.5, 0}) + std::vector<S>{S{6, 0}, S{1, 2}};
  }
  {
    // Food 1 lies in trailer 2; the order of the four foods is the same whether or not one is in a
    // trailer.
    auto& l = L(16, 33, {f(0), trailer(1, 2), f(2), f(3)});
    l.fire_pipes = {pipe(3, mh0), pipe(4, mh0), pipe(4, mh0), pipe(13, mh0)};
    l.spike_balls = {S{3, -3}};
  }
  L(17, 73, {f(0), f(3), f(2), f(1)}).hook = true;
  L(18, 13, {f(0), f(1), f(2), f(3)}).hook = true;
  {
    auto& l = L(19, 24, {f(0), f(1), f(3), f(2)});
    l.scroll = 7;
    l.scroll_hidden = true;
    l.hook = true;
  }
  L(20, 26, {f(1), f(0), dark(2), dark(3)}).hook = true;
  {
    auto& l = L(21, 20, {f(0), f(1), f(2), f(3)});
    l.gate_ids = {0, 3, 4, 5, 1, 2, 8, 7, 6, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9};
    l.hook = true;
  }

  // World 4
  {
    auto& l = L(22, 28, {f(3), dark(0), dark(1), trailer(2, 0)});
    // The last argument is z, so this pipe adds a 4 to the level's z_total().
    l.fire_pipes = {pipe(1, mh0, 0, false, 4)};
    l.spike_balls = {S{4, 4}, S{10, 0}, S{3, 3}, S{3, 3}, S{2, 0}, S{2, 0}};
    l.trailer_only = 2;
  }
  {
    auto& l = L(23, 34, {f(1), f(2), light(3), f(0)});
    l.fire_pipes = {pipe(3, mh0), pipe(0, mh0, 0, false, 1), pipe(0, mh0)};
    l.bomb_points = {270};
  }
  {
    auto& l = L(24, 29, {f(1), f(2), f(3), f(0)});
    l.fire_pipes = {pipe(0, true, 1, true)};
    l.spike_balls = {S{1, 0}};
  }
  {
    auto& l = L(25, 20, {f(3), f(0), f(2), f(1)});
    l.fire_pipes = {pipe(2), pipe(1.5), pipe(1.5), pipe(1.5, mh0), pipe(3, mh0)};
    l.spike_balls = {S{3, 0}, S{3, 0}};
  }
  {
    auto& l = L(26, 38, {f(0), dark(1), f(2), f(3)});
    // Ids 2, 3 and 4 occur four times each here, while in the other levels' gate lists each id
    // occurs exactly twice; the flag below sets this list apart. dark_gates in add_counts points
    // into it by place.
    l.gate_ids = {2, 2, 2, 1, 1, 3, 3, 2, 3, 3, 4, 4, 4, 4};
    l.gate_ids_shared = true;
  }
  L(27, 19, {f(0), f(1), dark(2), f(3)}).hook = true;
  L(28, 23, {dark(1), dark(3), dark(2), f(0)}).bomb_points = {330, 225, 225, 270};

  // World 5
  L(29, 27, {f(1), f(3), f(2), f(0)});
  L(30, 22, {f(0), f(1), f(2), f(3)}).scroll = 9;
  {
    auto& l = L(31, 10, {trailer(1, 3), f(0), f(3), f(2)});
    l.play_only = 1;
    l.trailer_only = 1;
  }
  L(32, 24, {f(2), f(3), f(1), f(0)}).spike_balls = {S{-2.5, 2.5}, S{2.5, 2.5}, S{2.5, 0},
                                                     S{2.5, 0}, S{2.5, 0}};
  {
    auto& l = L(33, 39, {f(2), f(0), f(1), f(3)});
    l.gate_ids = {1,  8,  9,  5,  2,  4,  6,  7,  3,  10, 11, 12, 18, 13, 14,
                  15, 16, 17, 21, 22, 19, 20, 18, 11, 12, 21, 19, 20, 16, 15,
                  17, 14, 22, 13, 9,  8,  7,  3,  6,  5,  4,  1,  2,  10};
    l.hook = true;
  }
  L(34, 20, {dark(1), f(3), f(2), f(0)}).gate_ids = {7, 1, 9, 5, 2, 3, 4, 6, 10, 8, 0,
                                                     0, 2, 1, 9, 3, 5, 7, 6, 8,  4, 10};
  L(35, 27, {f(2), f(1), f(0), f(3)});

  // World 6
  L(36, 15, {f(0), f(1), f(2), f(3)});
  {
    auto& l = L(37, 19, {f(0), f(1), f(2), f(3)});
    l.scroll = 10;
    l.scroll_hidden = true;
    l.path_scales = {0.6, 0.1, 0.12};
    l.opened_sheds = 1;
  }
  {
    auto& l = L(38, 21, {f(0), dark(1), f(3), f(2)});
    l.scroll = 4;
    l.hook = true;
  }
  L(39, 28, {f(3), f(2), f(1), f(0)}).hook = true;
  L(40, 29, {f(1), f(0), f(3), f(2)}).hook = true;
  L(41, 35, {f(0), f(1), f(2), f(3)}).hook = true;
  // The parts add up to ten balls: four, two and two alike, then two single ones.
  L(42, 21, {f(0), f(1), f(2), dark(3, -3)}).spike_balls = times(4, S{0, 3}) + times(2, S{3, 0}) +
                                                           times(2, S{3, 3}) +
                                                           std::vector<S>{S{3, -3}, S{3, -0.5}};

  // World 7
  {
    auto& l = L(43, 32, {f(2), f(1), f(3), f(0)});
    l.fire_pipes = {pipe(0, mh0, 1, true)};
    l.hook = true;
  }
  {
    auto& l = L(44, 28, {f(1), dark(2), dark(3), f(0)});
    l.fire_pipes = {pipe(0, true, 1), pipe(2), pipe(0, mh0, 1), pipe(0, mh0, 45)};
    l.spike_balls = {S{0, 2}, S{0, 2}, S{1, 1}};
    l.path_scales = {0.1};
  }
  L(45, 20, {f(0), f(3), f(1), f(2)}).hook = true;
  {
    auto& l = L(46, 33, {f(0), f(2), f(1), f(3)});
    l.fire_pipes = times(4, pipe(3, mh0)) + times(2, pipe(3));
    l.spike_balls = times(3, S{0, 3}) + times(3, S{3, 0});
  }
  {
    auto& l = L(47, 24, {f(0), f(2), f(3), f(1)});
    l.gate_ids = {4, 3, 1, 2, 1, 2, 4, 3};
    l.hook = true;
  }
  {
    auto& l = L(48, 59, {f(0), f(1), f(2), f(3)});
    l.scroll = 8;
    l.bomb_points = {225};
    l.play_only = 1;
    l.hook = true;
  }
  // Thirteen pipes: seven alike, then six written out. The one with a sixth argument has length
  // 0.6 in place of the default 1.
  L(49, 20, {f(3), f(2), f(1), f(0)}).fire_pipes =
      times(7, pipe(0, mh0, 1)) + std::vector<FirePipeRecord>{pipe(0, true, 1, false, 1),
                                                              pipe(0, true, 1, true, 0, 0.6),
                                                              pipe(0, true, 1),
                                                              pipe(3, mh0),
                                                              pipe(3),
                                                              pipe(3)};
  // The tallies go into fields that the code above doesn't set, so neither pass overwrites the
  // other. A new level needs an entry in both.
  add_counts(r);
  return r;
}

}  // namespace

// Adds parts that must not overlap, or an entity would count twice. For level 26 that is 26
// further, 6 walls, 1 berry, 3 gates and 1 food, 37 in all. A hidden scroll counts as dark too.
int LevelRecord::dark_total() const {
  int n = dark_further + faces_off_dark + hidden_shade + berries_dark +
          static_cast<int>(dark_gates.size()) + (scroll_hidden ? 1 : 0);
  // The flag counts as 1 when set and 0 when not.
  for (const FoodRecord& f : foods) n += f.dark;
  return n;
}

// Level 23 has 11 further light entities and one light food, so 12.
int LevelRecord::light_total() const {
  int n = light_further;
  for (const FoodRecord& f : foods) n += f.light;
  return n;
}

// Level 11 gives 3: two hidden entities with their bodies off and the hidden scroll.
int LevelRecord::hidden_total() const {
  return hidden_shade + hidden_bodies_off + (scroll_hidden ? 1 : 0);
}

// Merges the listed z values with those that foods and pipes carry themselves, so the latter must
// not be listed again in `z`. Level 22 lists one 0.7 and has a pipe at 4, which gives {0.7, 1} and
// {4, 1}.
std::vector<ValueCount> LevelRecord::z_total() const {
  std::map<double, int> n;
  for (const ValueCount& v : z) n[v.value] += v.count;
  // A z of 0 is the default and isn't counted.
  for (const FoodRecord& f : foods)
    if (f.z != 0) n[f.z] += 1;
  for (const FirePipeRecord& p : fire_pipes)
    if (p.z != 0) n[p.z] += 1;
  // The map keeps its keys sorted, so the result runs from the lowest z to the highest. Values
  // merge only when they are exactly equal.
  std::vector<ValueCount> out;
  for (const auto& [v, c] : n) out.push_back({v, c});
  return out;
}

const LevelRecord* level_record(int n) {
  // Built on the first call and not changed afterwards, so the pointers handed out stay valid
  // until the program ends. Callers have to test for null.
  static const std::vector<LevelRecord> records = build();
  if (n < level_first || n > level_last) return nullptr;
  return &records[n];
}

// Each world has seven levels and `types` lists the worlds in order: level 7 gives (7 - 1) / 7 =
// 0, "obj_grass"; level 8 gives 1, "obj_desert"; level 49 gives 6, "obj_farm". Outside the range
// the result is an empty string, not null.
const char* world_setup_type(int n) {
  static const char* const types[] = {"obj_grass", "obj_desert", "obj_snow", "obj_city",
                                      "obj_beach", "obj_forest", "obj_farm"};
  if (n < level_first || n > level_last) return "";
  return types[(n - 1) / 7];
}

// Has no range check, unlike the two functions above: any number gets a name, and 12 gives
// "rm_level_12".
std::string level_room_name(int n) {
  return "rm_level_" + std::to_string(n);
}

}  // namespace levels
