/*
 * Holds the placements of menu, tutorial and bonus rooms to fixed totals, and floods the floor to
 * see whether each button and portal can be reached by itself. A single pass adds up the
 * placements that are not trailer-only; the entry point at the end picks the expectations by the
 * room's name and compares them through a small reporter that appends to the caller's error list.
 * The flood is separate from the totals: it reads the placements directly and runs first. A room
 * whose name is not listed leaves the error list as it was.
 */
#include "levels/menu_room_counts.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "levels/room_check.hpp"
#include "runtime/mask.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/types.hpp"

namespace levels {
namespace {

// When a field is set more than once the last text wins, and a missing or numeric setting gives an
// empty string. The wall images count on that: a wall without my_wall lands under the key "".
std::string text_of(const rt::Placement& p, const char* field) {
  std::string v;
  for (const rt::Setting& s : p.settings)
    if (s.field == field && s.value.is_text) v = s.value.str;
  return v;
}

// Numbers stand in for flags, so half is the dividing line: 1 is set, 0 and a missing field are
// not.
bool set(const rt::Placement& p, const char* field) {
  return placed_value(p, field, 0, false) >= 0.5;
}

// Goes by the type's fields: whatever declares a face field t counts, so a new type with that
// field joins the wall totals. An unknown type is no wall.
bool is_wall(const rt::Placement& p) {
  const rt::TypeInfo* t = rt::type_by_name(p.type);
  return t && t->find_field("t");
}

// What a room's placements add up to, outside the trailer.
struct Tally {
  int walls = 0;
  std::map<std::string, int> faces_off;  // "t", "b", "l", "r"
  std::map<std::string, int> wall_images;  // "" for the default image
  int hedges = 0;                          // walls with my_hedge set
  int dark_walls = 0, dark_others = 0;
  int body_off = 0;
  std::multiset<double> ranges_body_off, ranges_others;
  std::map<double, int> tile_sizes;  // tiles with `tile` set, by size
  int invisible_without_shadows = 0;
  std::vector<std::size_t> with_code;  // placements given settings or body_off
};

Tally tally(const RoomData& room) {
  Tally t;
  const auto& P = room.record.placements;
  for (std::size_t i = 0; i < P.size(); ++i) {
    const rt::Placement& p = P[i];
    if (p.trailer_only) continue;
    // sources runs parallel to the placements but may be shorter; a placement beyond its end
    // counts as having its body on.
    const bool off = i < room.sources.size() && room.sources[i].body_off;
    if (!p.settings.empty() || off) t.with_code.push_back(i);
    const bool wall = is_wall(p);
    if (wall) {
      ++t.walls;
      // A face counts as off only when the setting is there and reads below half. With t=0 and b=1
      // the wall adds one to "t" and nothing to "b"; a wall that sets no face adds nothing.
      for (const char* f : {"t", "b", "l", "r"})
        if (has_setting(p, f) && placed_value(p, f, 1, false) < 0.5) ++t.faces_off[f];
      ++t.wall_images[text_of(p, "my_wall")];
      t.hedges += set(p, "my_hedge");
    }
    if (set(p, "dark")) ++(wall ? t.dark_walls : t.dark_others);
    t.body_off += off;
    const double range = placed_value(p, "extended_range", 0, false);
    // A range of 0 reads the same as none and is left out. The split by body lets the level select
    // test both groups, while the other rooms join them again.
    if (range != 0) (off ? t.ranges_body_off : t.ranges_others).insert(range);
    if (p.type == "obj_tile" && set(p, "tile")) ++t.tile_sizes[placed_value(p, "tile_size", 1, false)];
    if (p.type == "obj_invisible_wall" && has_setting(p, "shadows") &&
        placed_value(p, "shadows", 1, false) < 0.5)
      ++t.invisible_without_shadows;
  }
  return t;
}

std::string list(const std::multiset<double>& s) {
  std::string out;
  for (double v : s) out += (out.empty() ? "" : ", ") + rt::format_number(v);
  return "{" + out + "}";
}

struct Report {
  const RoomData& room;
  std::vector<std::string>& errors;
  void expect(const char* what, int got, int want) {
    if (got != want)
      errors.push_back(room.file + ":1: expected " + std::to_string(want) + " " + what +
                       ", found " + std::to_string(got));
  }
  // Multisets make the comparison blind to placement order but not to repeats: {150, 150} differs
  // from {150}.
  void expect(const char* what, const std::multiset<double>& got,
              const std::multiset<double>& want) {
    if (got != want)
      errors.push_back(room.file + ":1: expected " + what + " " + list(want) + ", found " +
                       list(got));
  }
};

void level_select(const Tally& t, Report& r) {
  r.expect("walls and wall pieces", t.walls, 61);
  const std::pair<const char*, int> faces[] = {{"t", 27}, {"b", 27}, {"l", 24}, {"r", 23}};
  for (auto [f, n] : faces) {
    const std::string what = std::string("walls with face ") + f + " off";
    r.expect(what.c_str(), t.faces_off.count(f) ? t.faces_off.at(f) : 0, n);
  }
  auto images = [&](const char* name) {
    return t.wall_images.count(name) ? t.wall_images.at(name) : 0;
  };
  r.expect("hedge walls (bck_wall)", images("bck_wall"), 9);
  r.expect("walls dressed as hedges (my_hedge)", t.hedges, 9);
  r.expect("city walls (bck_wall_city)", images("bck_wall_city"), 9);
  r.expect("stone walls (txt_stone)", images("txt_stone"), 8);
  // The 26 are the walls of the three named images, 9 + 9 + 8, which leaves 35. The four image
  // counts add up to all 61 walls, so a wall with some other image makes one of these lines fail.
  r.expect("walls of the default image", images(""), 61 - 26);
  r.expect("dark walls", t.dark_walls, 10);
  r.expect("dark entities besides the walls", t.dark_others, 4);
  r.expect("instances with their body off", t.body_off, 29);
  r.expect("ranges among the bodies off", t.ranges_body_off, {30, 30, 30, 100, 130, 350});
  r.expect("ranges of the others", t.ranges_others, {400});
}

// Room 9 keeps its couch and its two language buttons; every other placed
// instance that creation code would touch removes itself there.
void demo_menu(const RoomData& room, const Tally& t, Report& r) {
  for (std::size_t i : t.with_code) {
    const rt::Placement& p = room.record.placements[i];
    const std::string label = text_of(p, "label");
    // The n with a tilde is spelled as its two UTF-8 bytes, so the match does not hang on the
    // encoding of the source. The o after the second byte is no hex digit, which ends the escape
    // there.
    const bool kept = p.type == "obj_couch" ||
                      (p.type == "obj_button" && (label == "English" || label == "Espa\xc3\xb1ol"));
    if (!kept) {
      const int line = i < room.sources.size() ? room.sources[i].line : 1;
      r.errors.push_back(room.file + ":" + std::to_string(line) + ": " + p.type +
                         " would remove itself in this room; leave it out or give it nothing");
    }
  }
}

// Gives a default box when the type is unknown or has no mask; callers look at valid before they
// use the result.
rt::OrientedBox box_of(const rt::Placement& p) {
  const rt::TypeInfo* t = rt::type_by_name(p.type);
  if (!t || t->mask.none) return {};
  return t->mask.place(p.x, p.y, p.xscale, p.yscale, p.angle);
}

// From the dog's start, every button and portal can be reached without
// touching another on the way: a flood of the floor at 8 units a cell in
// which walls and the other buttons and portals stand in the dog's way.
// Walls that stand on a button belong to the systems where it is missing.
void choices_in_reach(const RoomData& room, std::vector<std::string>& errors) {
  const auto& P = room.record.placements;
  std::vector<std::size_t> choices, walls;
  const rt::Placement* dog = nullptr;
  for (std::size_t i = 0; i < P.size(); ++i) {
    if (P[i].trailer_only) continue;
    if (P[i].type == "obj_player") dog = &P[i];
    if (P[i].type == "obj_button" || P[i].type == "obj_profile_port") choices.push_back(i);
    if (is_wall(P[i]) || P[i].type == "obj_invisible_wall") walls.push_back(i);
  }
  if (!dog) return;
  constexpr double cell = 8, dog_r = rt::phys::kDogRadius;
  // Rounded up so that a partial cell at the right or bottom edge is still part of the grid: a
  // width of 100 gives 13 columns.
  const int nx = static_cast<int>(std::ceil(room.record.width / cell));
  const int ny = static_cast<int>(std::ceil(room.record.height / cell));
  auto centre = [&](int cx, int cy) {
    return std::pair{(cx + 0.5) * cell, (cy + 0.5) * cell};
  };
  std::vector<char> wall_cell(static_cast<std::size_t>(nx) * ny, 0);
  std::vector<rt::OrientedBox> wall_boxes;
  for (std::size_t w : walls) {
    const rt::OrientedBox b = box_of(P[w]);
    bool on_choice = false;
    for (std::size_t c : choices) on_choice |= b.valid && b.contains(P[c].x, P[c].y);
    if (b.valid && !on_choice) wall_boxes.push_back(b);
  }
  for (int cy = 0; cy < ny; ++cy)
    for (int cx = 0; cx < nx; ++cx) {
      const auto [x, y] = centre(cx, cy);
      // The circle is one unit smaller than the dog. A gap exactly as wide as the dog then stays
      // open to a cell whose centre lies less than a unit off its middle; at full size the cell
      // would have to be perfectly centred.
      for (const rt::OrientedBox& b : wall_boxes)
        if (b.overlaps_circle(x, y, dog_r - 1)) wall_cell[cy * nx + cx] = 1;
    }
  const int sx = static_cast<int>(dog->x / cell), sy = static_cast<int>(dog->y / cell);
  // Each target needs a flood of its own, because the boxes that block the way are all the choices
  // except the one sought.
  for (std::size_t target : choices) {
    const rt::OrientedBox goal = box_of(P[target]);
    std::vector<rt::OrientedBox> others;
    for (std::size_t c : choices)
      if (c != target) others.push_back(box_of(P[c]));
    std::vector<char> seen(wall_cell.size(), 0);
    std::deque<std::pair<int, int>> todo;
    bool reached = false;
    auto open = [&](int cx, int cy) {
      if (cx < 0 || cy < 0 || cx >= nx || cy >= ny) return false;
      const std::size_t k = static_cast<std::size_t>(cy) * nx + cx;
      if (seen[k] || wall_cell[k]) return false;
      // Marked before the test against the other choices, so a cell that fails it is not tested
      // again from its next neighbour. A mark therefore means looked at, not reached.
      seen[k] = 1;
      const auto [x, y] = centre(cx, cy);
      for (const rt::OrientedBox& o : others)
        if (o.valid && o.overlaps_circle(x, y, dog_r)) return false;
      return true;
    };
    if (open(sx, sy)) todo.emplace_back(sx, sy);
    while (!todo.empty() && !reached) {
      const auto [cx, cy] = todo.front();
      todo.pop_front();
      const auto [x, y] = centre(cx, cy);
      if (goal.valid && goal.overlaps_circle(x, y, dog_r)) reached = true;
      // Only the four straight neighbours are tried, so the flood cannot slip diagonally between
      // two blocked cells.
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        if (open(cx + dx, cy + dy)) todo.emplace_back(cx + dx, cy + dy);
    }
    if (!reached) {
      const int line = target < room.sources.size() ? room.sources[target].line : 1;
      errors.push_back(room.file + ":" + std::to_string(line) + ": " + P[target].type +
                       " cannot be reached from the dog's start without running over another");
    }
  }
}

}  // namespace

void check_menu_room_counts(const RoomData& room, std::vector<std::string>& errors) {
  const std::string& name = room.record.name;
  const Tally t = tally(room);
  Report r{room, errors};
  std::multiset<double> ranges = t.ranges_others;
  ranges.insert(t.ranges_body_off.begin(), t.ranges_body_off.end());
  const int dark = t.dark_walls + t.dark_others;
  auto faces_off = [&](const char* f) { return t.faces_off.count(f) ? t.faces_off.at(f) : 0; };
  auto tiles = [&](double size) { return t.tile_sizes.count(size) ? t.tile_sizes.at(size) : 0; };
  if (name == "rm_profile_select" || name == "rm_delete_profile" || name == "rm_settings" ||
      name == "rm_trailer_ending" || name == "rm_demo_menu")
    choices_in_reach(room, errors);
  if (name == "rm_level_select") {
    level_select(t, r);
  } else if (name == "rm_tutorial") {
    r.expect("walls with face t off", faces_off("t"), 4);
    r.expect("dark entities", dark, 9);
    r.expect("floor tiles of size 3", tiles(3), 5);
    r.expect("floor tiles of size 2", tiles(2), 1);
    r.expect("floor tiles of size 1", tiles(1), 1);
  } else if (name == "rm_profile_select") {
    r.expect("ranges", ranges, {150, 150});
    r.expect("instances with their body off", t.body_off, 1);
    r.expect("dark entities", dark, 5);
    r.expect("walls with face t off", faces_off("t"), 2);
  } else if (name == "rm_delete_profile") {
    r.expect("ranges", ranges, {150, 150});
    r.expect("dark entities", dark, 5);
  } else if (name == "rm_about") {
    r.expect("dark entities", dark, 1);
  } else if (name == "rm_stats") {
    r.expect("ranges", ranges, {90});
    r.expect("dark entities", dark, 2);
  } else if (name == "rm_facts") {
    r.expect("placed instances given creation code", static_cast<int>(t.with_code.size()), 10);
  } else if (name == "rm_challenges") {
    r.expect("ranges", ranges, {200});
    r.expect("floor tiles of size 2", tiles(2), 4);
    // Counts the distinct sizes other than 2, not the tiles. Sizes 1, 2 and 3 give 3 - 1 = 2, and
    // a room with size 2 alone gives 0.
    r.expect("floor tiles of other sizes", static_cast<int>(t.tile_sizes.size()) - (tiles(2) > 0), 0);
  } else if (name == "rm_trailer_ending") {
    r.expect("ranges", ranges, {100, 100, 200, 200});
    r.expect("dark entities", dark, 5);
    r.expect("floor tiles of size 1", tiles(1), 1);
    r.expect("invisible walls without shadows", t.invisible_without_shadows, 1);
  } else if (name == "rm_demo_menu") {
    demo_menu(room, t, r);
  }
}

}  // namespace levels
