/*
 * Compares what a room file places with the totals in its level's record and reports each
 * difference as a line of text. Each placement is first boiled down to a Facts, and the counts,
 * histograms and combination rules then run over that list. Sink turns a wanted and a found number
 * into a miss, or into nothing when they agree. The list keeps placement order, which the check of
 * dark switches and gates relies on to look facts up by placement index.
 */
#include "levels/room_record_check.hpp"

#include <cmath>
#include <map>

#include "levels/room_check.hpp"
#include "levels/room_geometry.hpp"

namespace levels {

// Bit k stands for names[k], so l is 1, t is 2, r is 4 and b is 8: a placement with t and b set to
// 0 gives 10. A face that is not mentioned counts as on. The order of names must stay in step with
// the face masks that records use.
int faces_off(const rt::Placement& p) {
  int m = 0;
  const char* names[4] = {"l", "t", "r", "b"};
  for (int k = 0; k < 4; ++k)
    if (has_setting(p, names[k]) && placed_value(p, names[k], 1, false) < 0.5) m |= 1 << k;
  return m;
}

namespace {

// What the strict counts ask of each placement, read once.
struct Facts {
  // Points into the room's own placement list, so the facts must not outlive the room or a change
  // to that list.
  const rt::Placement* p = nullptr;
  int faces = 0;
  bool dark = false, light = false, hidden = false, body_off = false;
  bool scroll = false, berries = false, opened = false;
  bool has_z2 = false, has_range = false;
  double z2 = 0, range = 0;
};

Facts facts_of(const RoomData& room, std::size_t i) {
  const rt::Placement& p = room.record.placements[i];
  Facts f;
  f.p = &p;
  f.faces = faces_off(p);
  f.dark = placed_value(p, "dark", 0, false) >= 0.5;
  f.light = placed_value(p, "light", 0, false) >= 0.5;
  f.hidden = placed_value(p, "visible", 1, false) < 0.5;
  // Sources may be shorter than the placements; one without a source entry counts as having its
  // body on.
  f.body_off = i < room.sources.size() && room.sources[i].body_off;
  f.scroll = p.type == "obj_scroll";
  f.berries = p.type == "obj_bush" && placed_value(p, "berries", 0, false) >= 0.5;
  f.opened = p.type == "obj_small_shed" && placed_value(p, "opened", 0, false) >= 0.5;
  f.has_z2 = has_setting(p, "z2");
  f.z2 = placed_value(p, "z2", 0, false);
  f.range = placed_value(p, "extended_range", 0, false);
  // A range written as 0 counts as no range, while a z2 written as 0 still sets has_z2.
  f.has_range = has_setting(p, "extended_range") && f.range != 0;
  return f;
}

// Lets a record's decimal value match the placed one despite rounding.
bool near(double a, double b) {
  return std::fabs(a - b) < 1e-6;
}

bool matches(const Facts& f, const Match& m) {
  // Match::any accepts both states, 1 asks for the flag to be on, and any other value asks for it
  // to be off.
  auto flag = [](int want, bool got) { return want == Match::any || (want == 1) == got; };
  if (m.type && f.p->type != m.type) return false;
  // some_face takes any nonzero mask; any other wanted mask must match exactly, so asking for 2
  // refuses a placement whose mask is 10.
  if (m.faces == some_face && f.faces == 0) return false;
  if (m.faces != Match::any && m.faces != some_face && f.faces != m.faces) return false;
  if (!flag(m.dark, f.dark) || !flag(m.hidden, f.hidden) || !flag(m.body_off, f.body_off) ||
      !flag(m.berries, f.berries) || !flag(m.opened, f.opened))
    return false;
  // The setting must be written on the placement: a wanted z2 of 0 is not met by one that leaves
  // z2 out.
  if (m.has_z2 && !(f.has_z2 && near(f.z2, m.z2))) return false;
  if (m.has_range && !(f.has_range && near(f.range, m.range))) return false;
  return true;
}

struct Sink {
  const RoomData& room;
  const LevelRecord& rec;
  std::vector<std::string>& misses;
  void count(const std::string& item, int want, int got) {
    if (want == got) return;
    misses.push_back(room.file + ":1: level " + std::to_string(rec.level) + ": " + item +
                     ": wanted " + std::to_string(want) + ", found " + std::to_string(got));
  }
  // A histogram of values: one miss per value whose count differs.
  void values(const std::string& item, const std::vector<ValueCount>& want,
              const std::map<double, int>& got) {
    // Joins both sides by value, wanted first and found second, so a value missing from one side
    // counts as 0 there. If the record wants 64 three times and the room has 64 twice and 96 once,
    // two misses follow: 64 wanted 3, found 2, and 96 wanted 0, found 1. Repeated values in the
    // record add up.
    std::map<double, std::pair<int, int>> all;
    for (const ValueCount& v : want) all[v.value].first += v.count;
    for (const auto& [v, n] : got) all[v].second += n;
    for (const auto& [v, n] : all) count(item + " " + rt::format_number(v), n.first, n.second);
  }
};

}  // namespace

void check_record_counts(const RoomData& room, const LevelRecord& rec,
                         std::vector<std::string>& misses) {
  Sink s{room, rec, misses};
  const auto& P = room.record.placements;
  std::vector<Facts> all;
  // Takes in each placement without filtering, so that all[i] describes placement i.
  for (std::size_t i = 0; i < P.size(); ++i) all.push_back(facts_of(room, i));
  auto n_of = [&](auto pred) {
    int n = 0;
    for (const Facts& f : all) n += pred(f) ? 1 : 0;
    return n;
  };

  s.count("wall entries with faces off", rec.faces_off, n_of([](const Facts& f) {
            return f.faces != 0;
          }));
  s.count("dark wall entries with faces off", rec.faces_off_dark,
          n_of([](const Facts& f) { return f.faces != 0 && f.dark; }));
  s.count("wall entries with all four faces off", rec.faces_off_all_four,
          n_of([](const Facts& f) { return f.faces == all_faces; }));
  s.count("dark entities", rec.dark_total(), n_of([](const Facts& f) { return f.dark; }));
  s.count("light entities", rec.light_total(), n_of([](const Facts& f) { return f.light; }));
  s.count("hidden entities (visible 0)", rec.hidden_total(),
          n_of([](const Facts& f) { return f.hidden; }));
  s.count("hidden dark entities besides the scroll", rec.hidden_shade,
          n_of([](const Facts& f) { return f.hidden && f.dark && !f.scroll; }));
  s.count("hidden entities with their bodies off", rec.hidden_bodies_off,
          n_of([](const Facts& f) { return f.hidden && f.body_off; }));
  s.count("bodies off", rec.bodies_off, n_of([](const Facts& f) { return f.body_off; }));
  s.count("invisible walls with shadows 0", rec.no_shadow_walls, n_of([](const Facts& f) {
            return has_setting(*f.p, "shadows") && placed_value(*f.p, "shadows", 1, false) < 0.5;
          }));
  s.count("bushes with berries", rec.berries, n_of([](const Facts& f) { return f.berries; }));
  s.count("dark bushes with berries", rec.berries_dark,
          n_of([](const Facts& f) { return f.berries && f.dark; }));

  // Zeros are treated differently by setting: a written z2 or depth of 0 is counted, while a z or
  // extended_range of 0 is left out. The record's lists must follow the same rule.
  std::map<double, int> z2, z, ranges, depths, tiles;
  for (const Facts& f : all) {
    const rt::Placement& p = *f.p;
    if (f.has_z2) z2[f.z2] += 1;
    if (has_setting(p, "z") && placed_value(p, "z", 0, false) != 0)
      z[placed_value(p, "z", 0, false)] += 1;
    if (f.has_range) ranges[f.range] += 1;
    if (has_setting(p, "depth")) depths[placed_value(p, "depth", 0, false)] += 1;
    // A floor tile that gives no tile_size is counted under size 1.
    if (placed_value(p, "tile", 0, false) >= 0.5) tiles[placed_value(p, "tile_size", 1, false)] += 1;
  }
  s.values("z2", rec.z2, z2);
  s.values("z", rec.z_total(), z);
  s.values("extended_range", rec.ranges, ranges);
  s.values("drawing depth", rec.depths, depths);
  s.values("floor tiles with tile 1 of tile_size", rec.tiles, tiles);

  for (const ComboRecord& c : rec.combos)
    s.count(c.item, c.count, n_of([&](const Facts& f) { return matches(f, c.match); }));

  // The dark switches and gates, by their place in the placement order.
  {
    // Unlike the counts above, this list holds only placements that exist in play, so trailer
    // variants do not shift the places.
    const auto sg = of_type(room, {"obj_switch", "obj_gate"}, false);
    std::string want, got;
    // Places count from 0 in the record and from 1 in the message: 0 and 2 print as 1 and 3. The
    // two sides are compared as text, so the record must list its places in rising order.
    for (int k : rec.dark_gates) want += " " + std::to_string(k + 1);
    for (std::size_t k = 0; k < sg.size(); ++k)
      if (all[sg[k]].dark) got += " " + std::to_string(k + 1);
    if (want != got)
      misses.push_back(room.file + ":1: level " + std::to_string(rec.level) +
                       ": dark switches and gates by place in their order: wanted" +
                       (want.empty() ? " none" : want) + ", found" + (got.empty() ? " none" : got));
  }

  // Every bomb pile points as the record says, where it names them.
  if (!rec.bomb_points.empty())
    s.count("bomb piles", static_cast<int>(rec.bomb_points.size()),
            static_cast<int>(of_type(room, {"obj_bomb_pile"}, false).size()));
  // An empty list leaves the number unchecked instead of asking for none; a list of three asks for
  // three followers in play.
  if (!rec.path_scales.empty())
    s.count("path followers (cars and fish)", static_cast<int>(rec.path_scales.size()),
            static_cast<int>(of_type(room, {"obj_car", "obj_fish"}, false).size()));
}

}  // namespace levels
