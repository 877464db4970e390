/*
 * Compares a room's placements with what the room must hold and floods its floor to see what the
 * dog can get to. Control starts in check_room, which picks the checks by room name; each check
 * gathers placement indices by type, reads settings through placed_value and appends messages to a
 * shared list. Couch, foods, coins and scroll are checked once for play and once for the trailer,
 * while gates, hazards and floods look at play. The level select refills its own flood for each
 * set of bought sections, so an answer holds for the latest fill. Strict misses become errors or
 * pending notes at the end.
 */
#include "levels/room_check.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "frontend/level_select_data.hpp"
#include "levels/menu_room_counts.hpp"
#include "levels/room_geometry.hpp"
#include "levels/room_design.hpp"
#include "levels/room_hooks.hpp"
#include "levels/rooms_install.hpp"
#include "levels/room_record_check.hpp"
#include "levels/rooms_install.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/types.hpp"

namespace levels {
namespace {

const char* const setup_types[] = {"obj_grass", "obj_desert", "obj_snow", "obj_city",
                                   "obj_beach", "obj_forest", "obj_farm"};

struct Ctx {
  const RoomData& room;
  std::vector<std::string>& errors;
  void at(std::size_t i, const std::string& msg) {
    int line = i < room.sources.size() ? room.sources[i].line : 1;
    errors.push_back(room.file + ":" + std::to_string(line) + ": " + msg);
  }
  void top(const std::string& msg) { errors.push_back(room.file + ":1: " + msg); }
};

}  // namespace

bool exists_in(const rt::Placement& p, bool trailer) {
  // Trailer-only placements drop out of play and play-only ones out of the trailer; one that
  // carries both flags is in neither.
  return !((p.trailer_only && !trailer) || (p.play_only && trailer));
}

std::vector<std::size_t> of_type(const RoomData& r, std::initializer_list<const char*> types,
                                 bool trailer) {
  // Indices come back in placement order, which the foods, gate ids and bomb piles are compared
  // by. Names must match exactly, so a type derived from a listed one is not found.
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < r.record.placements.size(); ++i) {
    const rt::Placement& p = r.record.placements[i];
    if (!exists_in(p, trailer)) continue;
    for (const char* t : types)
      if (p.type == t) out.push_back(i);
  }
  return out;
}

namespace {

std::string num(double v) {
  return rt::format_number(v);
}
bool same(double a, double b) {
  return std::fabs(a - b) < 1e-9;
}

// Runs once for play and once for the trailer, since placements and settings can differ between
// the two. A wrong number of couches, foods or scrolls is reported by itself and skips the tests
// of the single items, which index the list and need it at its right length.
void check_mode(Ctx& c, const LevelRecord& rec, bool trailer) {
  const RoomData& r = c.room;
  const auto& P = r.record.placements;
  const std::string mode = trailer ? " in the trailer" : "";

  auto couches = of_type(r, {"obj_couch"}, trailer);
  if (couches.size() != 1) {
    c.top("expected one obj_couch" + mode + ", found " + std::to_string(couches.size()));
  } else if (!same(placed_value(P[couches[0]], "level", -1, trailer), rec.level)) {
    c.at(couches[0], "the couch's level must be " + std::to_string(rec.level));
  }

  auto foods = of_type(r, {"obj_collectable"}, trailer);
  if (foods.size() != 4) {
    c.top("expected four foods" + mode + ", found " + std::to_string(foods.size()));
  } else {
    for (int k = 0; k < 4; ++k) {
      const FoodRecord& fr = rec.foods[k];
      const rt::Placement& p = P[foods[k]];
      // With food 3 and trailer_food 7, play wants 3 and the trailer wants 7; with trailer_food -1
      // both want 3.
      const int want = trailer && fr.trailer_food >= 0 ? fr.trailer_food : fr.food;
      const std::string which = "food " + std::to_string(k + 1);
      if (!has_setting(p, "food") || !same(placed_value(p, "food", -1, trailer), want))
        c.at(foods[k], which + " must be food " + std::to_string(want) + mode);
      // The dark, light and z messages leave the mode out, so a fault present in both passes gives
      // two equal lines, which the caller folds into one.
      if ((placed_value(p, "dark", 0, trailer) >= 0.5) != fr.dark)
        c.at(foods[k], which + (fr.dark ? " must be dark" : " must not be dark"));
      if ((placed_value(p, "light", 0, trailer) >= 0.5) != fr.light)
        c.at(foods[k], which + (fr.light ? " must be light" : " must not be light"));
      if (!same(placed_value(p, "z", 0, trailer), fr.z))
        c.at(foods[k], which + " must lie at z " + num(fr.z));
    }
  }

  auto coins = of_type(r, {"obj_coin"}, trailer);
  if (static_cast<int>(coins.size()) != rec.coins)
    c.top("expected " + std::to_string(rec.coins) + " coins" + mode + ", found " +
          std::to_string(coins.size()));

  auto scrolls = of_type(r, {"obj_scroll"}, trailer);
  if (rec.scroll < 0 && !scrolls.empty()) c.at(scrolls[0], "this level holds no fact scroll");
  if (rec.scroll >= 0) {
    if (scrolls.size() != 1) {
      c.top("expected one fact scroll" + mode + ", found " + std::to_string(scrolls.size()));
    } else {
      const rt::Placement& p = P[scrolls[0]];
      if (!same(placed_value(p, "number", -1, trailer), rec.scroll))
        c.at(scrolls[0], "the scroll's number must be " + std::to_string(rec.scroll));
      const bool hidden = placed_value(p, "visible", 1, trailer) < 0.5;
      const bool dark = placed_value(p, "dark", 0, trailer) >= 0.5;
      if (rec.scroll_hidden && !(hidden && dark))
        c.at(scrolls[0], "the scroll must be hidden: visible=0 dark=1");
      if (!rec.scroll_hidden && hidden) c.at(scrolls[0], "the scroll must be visible");
    }
  }
}

std::vector<double> sorted(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Looks at play only. A record without ids asks just that no switch or gate sets one, and the
// pairing further down is then skipped.
void check_gates(Ctx& c, const LevelRecord& rec) {
  const auto& P = c.room.record.placements;
  auto sg = of_type(c.room, {"obj_switch", "obj_gate"}, false);
  std::vector<int> ids;
  for (std::size_t i : sg) {
    if (rec.gate_ids.empty() && has_setting(P[i], "gate_id")) c.at(i, "this level sets no gate_id");
    ids.push_back(static_cast<int>(placed_value(P[i], "gate_id", 0, false)));
  }
  if (rec.gate_ids.empty()) return;
  // Order counts: switches and gates form one list in placement order, so swapping two entries
  // with different ids is a miss even when each id still has its pair.
  if (ids != rec.gate_ids) {
    std::string want, got;
    for (int v : rec.gate_ids) want += " " + std::to_string(v);
    for (int v : ids) got += " " + std::to_string(v);
    c.top("switch and gate ids in placement order must be" + want + "; found" + got);
  }
  std::map<int, std::pair<int, int>> pairs;  // id -> switches, gates
  for (std::size_t i : sg) {
    int id = static_cast<int>(placed_value(P[i], "gate_id", 0, false));
    (P[i].type == "obj_switch" ? pairs[id].first : pairs[id].second) += 1;
  }
  for (const auto& [id, n] : pairs) {
    // With id 1 on one switch and two gates, the room passes only if gate_ids_shared is set. The
    // flag loosens the rule for every id of the level, but each id still needs at least one of
    // both.
    const bool ok =
        rec.gate_ids_shared ? n.first >= 1 && n.second >= 1 : n.first == 1 && n.second == 1;
    if (!ok)
      c.top("gate id " + std::to_string(id) + " stands on " + std::to_string(n.first) +
            " switches and " + std::to_string(n.second) + " gates");
  }
}

void check_mechanics(Ctx& c, const LevelRecord& rec) {
  const auto& P = c.room.record.placements;
  const std::string lv = "level " + std::to_string(rec.level) + ": ";
  // Spike balls, one miss per speed whose count differs.
  std::map<std::pair<double, double>, std::pair<int, int>> balls;  // speed -> wanted, found
  bool moving = false;
  // Found goes in second, wanted in first. If the record wants two balls at (0, 1) and the room
  // has one there and one at (1, 0), two misses follow: (0, 1) wanted 2, found 1, and (1, 0)
  // wanted 0, found 1.
  for (std::size_t i : of_type(c.room, {"obj_spike_ball"}, false)) {
    const double h = placed_value(P[i], "hspeed", 0, false), v = placed_value(P[i], "vspeed", 0, false);
    balls[{h, v}].second += 1;
    moving |= h != 0 || v != 0;
  }
  for (const SpeedRecord& sp : rec.spike_balls) balls[{sp.h, sp.v}].first += 1;
  // A record without spike balls lets resting ones pass uncounted. As soon as one moves, or the
  // record lists some, resting balls are compared too, under the speed (0, 0).
  if (!rec.spike_balls.empty() || moving)
    for (const auto& [sp, n] : balls)
      if (n.first != n.second)
        c.top(lv + "the spike balls at (" + num(sp.first) + ", " + num(sp.second) + "): wanted " +
              std::to_string(n.first) + ", found " + std::to_string(n.second));
  // Fire pipes with every setting, one miss per kind whose count differs.
  using Pipe = std::tuple<double, double, double, double, double, double>;
  std::map<Pipe, std::pair<int, int>> pipes;
  for (std::size_t i : of_type(c.room, {"obj_fire_pipe"}, false)) {
    const rt::Placement& p = P[i];
    // Flags become 0 or 1 so that a setting of 1 and the record's true give the same key. A
    // negative alarm[1] is raised to 0, the record's value for a pipe that never blinks.
    pipes[Pipe{placed_value(p, "turn", 0, false), placed_value(p, "one_sided", 0, false) >= 0.5,
               placed_value(p, "may_hide_walls", 1, false) >= 0.5,
               std::max(0.0, placed_value(p, "alarm[1]", 0, false)),
               placed_value(p, "z", 0, false), placed_value(p, "length", 1, false)}]
        .second += 1;
  }
  // The fields must stand in the same order as in the key above; all six are doubles, so the
  // compiler would accept a swap, and wanted and found would no longer meet.
  for (const FirePipeRecord& f : rec.fire_pipes)
    pipes[Pipe{f.turn, f.one_sided ? 1 : 0, f.may_hide_walls ? 1 : 0,
               static_cast<double>(f.blink_from), f.z, f.length}]
        .first += 1;
  // One wrong setting on one pipe shows up twice: the wanted kind is one short and the found kind
  // one over.
  for (const auto& [k, n] : pipes) {
    if (n.first == n.second) continue;
    const auto& [turn, one_sided, hide, blink, z, length] = k;
    std::string d = turn == 0 ? "not turning" : "turning " + num(turn);
    if (one_sided >= 0.5) d += ", one-sided";
    if (hide < 0.5) d += ", flames passing walls";
    if (blink > 0) d += ", blinking from step " + num(blink);
    if (z != 0) d += ", at z " + num(z);
    if (length != 1) d += ", length " + num(length);
    c.top(lv + "the fire pipes " + d + ": wanted " + std::to_string(n.first) + ", found " +
          std::to_string(n.second));
  }
  // Bomb piles, in order.
  std::vector<double> points;
  for (std::size_t i : of_type(c.room, {"obj_bomb_pile"}, false))
    if (has_setting(P[i], "point")) points.push_back(placed_value(P[i], "point", -1, false));
  if (points != rec.bomb_points) {
    std::string want, got;
    for (double v : rec.bomb_points) want += " " + num(v);
    for (double v : points) got += " " + num(v);
    c.top(lv + "the bomb piles' points in placement order: wanted" +
          (want.empty() ? " none" : want) + ", found" + (got.empty() ? " none" : got));
  }
  // Path followers.
  std::vector<double> scales;
  for (std::size_t i : of_type(c.room, {"obj_car", "obj_fish"}, false))
    if (has_setting(P[i], "path_scale"))
      scales.push_back(placed_value(P[i], "path_scale", 1, false));
  if (sorted(scales) != sorted(rec.path_scales)) {
    std::string want, got;
    for (double v : sorted(rec.path_scales)) want += " " + num(v);
    for (double v : sorted(scales)) got += " " + num(v);
    c.top(lv + "the path scales: wanted" + (want.empty() ? " none" : want) + ", found" +
          (got.empty() ? " none" : got));
  }
  // Opened sheds.
  int opened = 0;
  for (std::size_t i : of_type(c.room, {"obj_small_shed"}, false))
    opened += placed_value(P[i], "opened", 0, false) >= 0.5;
  if (opened != rec.opened_sheds)
    c.top("expected " + std::to_string(rec.opened_sheds) + " opened sheds, found " +
          std::to_string(opened));
  // Trailer variants.
  int po = 0, to = 0;
  for (const rt::Placement& p : P) {
    po += p.play_only;
    to += p.trailer_only;
  }
  if (po != rec.play_only || to != rec.trailer_only)
    c.top("expected " + std::to_string(rec.play_only) + " play-only and " +
          std::to_string(rec.trailer_only) + " trailer-only entities, found " + std::to_string(po) +
          " and " + std::to_string(to));
}

// ---- reachability ----

struct Rect {
  double l, t, r, b;
};

}  // namespace

bool has_setting(const rt::Placement& p, const char* field) {
  for (const rt::Setting& s : p.settings)
    if (s.field == field) return true;
  return false;
}

double placed_value(const rt::Placement& p, const char* field, double fallback, bool trailer) {
  // Later settings override earlier ones, and a text value leaves the number found so far. With
  // food=3 and a trailer value of 7 the result is 3 in play and 7 in the trailer.
  double v = fallback;
  for (const rt::Setting& s : p.settings) {
    if (s.field != field) continue;
    const rt::FieldValue& fv = trailer && s.has_trailer ? s.trailer : s.value;
    if (!fv.is_text) v = fv.num;
  }
  return v;
}

// The box a placed instance stands on: its type's body (scaled and turned
// with it), else its mask; false when it has neither.
bool solid_box(const rt::Placement& p, rt::Box& out) {
  const rt::TypeInfo* t = rt::type_by_name(p.type);
  if (!t) return false;
  // The two plain wall types go by their mask even when they have a body. bounds() gives the
  // upright box round the turned mask, so a 32 by 32 square at 45 degrees takes about 45 by 45.
  if (p.type == "obj_wall" || p.type == "obj_invisible_wall" || !t->body) {
    if (t->mask.none) return false;
    out = t->mask.place(p.x, p.y, p.xscale, p.yscale, p.angle).bounds();
    return true;
  }
  bool any = false;
  for (const rt::phys::Shape& s : t->body->shapes) {
    double l, tp, r, bt;
    if (s.kind == rt::phys::ShapeKind::polygon && s.points.size() >= 2) {
      l = r = s.points[0], tp = bt = s.points[1];
      for (std::size_t k = 0; k + 1 < s.points.size(); k += 2) {
        l = std::min(l, s.points[k]), r = std::max(r, s.points[k]);
        tp = std::min(tp, s.points[k + 1]), bt = std::max(bt, s.points[k + 1]);
      }
    } else {
      const double hw = s.kind == rt::phys::ShapeKind::circle ? s.radius : s.half_w;
      const double hh = s.kind == rt::phys::ShapeKind::circle ? s.radius : s.half_h;
      l = s.off_x - hw, r = s.off_x + hw, tp = s.off_y - hh, bt = s.off_y + hh;
    }
    // Scale is applied here, before turning, so place gets a scale of 1; passing the scale again
    // would apply it twice.
    const rt::Mask m = rt::Mask::rect(l * p.xscale, tp * p.yscale, r * p.xscale, bt * p.yscale);
    rt::Box b = m.place(p.x, p.y, 1, 1, p.angle).bounds();
    // The first shape seeds the result; from then on the box only grows round the further shapes.
    // A body without shapes leaves out untouched and returns false.
    if (!any) out = b;
    out.left = std::min(out.left, b.left), out.top = std::min(out.top, b.top);
    out.right = std::max(out.right, b.right), out.bottom = std::max(out.bottom, b.bottom);
    any = true;
  }
  return any;
}

// Whether placement i stands in the dog's way for the whole visit (walls, the
// wall family, static scenery; not gates, wall holes or bodies switched off),
// and the box it takes.
bool standing_solid(const RoomData& room, std::size_t i, rt::Box& out) {
  const rt::Placement& p = room.record.placements[i];
  if (!exists_in(p, false) || p.type == "obj_gate" || p.type == "obj_wall_hole") return false;
  if (i < room.sources.size() && room.sources[i].body_off) return false;
  const rt::TypeInfo* t = rt::type_by_name(p.type);
  const rt::TypeInfo* wall = rt::type_by_name("obj_par_wall");
  if (!t) return false;
  // Members of the wall family pass here even without a body and are then sized by their mask.
  // Anything else needs a static body that is not a sensor.
  if (!wall || !t->is(*wall)) {
    // Solid scenery outside the wall family: a static body of its own.
    if (!t->body || t->body->kind != rt::phys::BodyKind::static_body || t->body->sensor)
      return false;
  }
  // Still needed for the wall family, which skipped the test above: a member with a moving body
  // does not stand still.
  if (t->body && t->body->kind != rt::phys::BodyKind::static_body) return false;
  // Beyond the room's edge a member of the wall family loses its body.
  if (p.x < 0 || p.y < 0 || p.x > room.record.width || p.y > room.record.height) return false;
  return solid_box(p, out);
}

// Floods the floor from the dog's start, opens the gates whose switches it reached, and floods
// again until no new gate id turns up. Then the couch, coins, foods and scroll must lie near a
// flooded cell.
void check_reachability(const RoomData& room, std::vector<std::string>& errors) {
  Ctx c{room, errors};
  const auto& P = room.record.placements;
  const double W = room.record.width, H = room.record.height;
  // Cells are 8 units until the longer side passes 8192, then grow so that the grid stays within
  // 1024 cells a side: 10000 units give cells of 10 and 1000 cells.
  const double cell = std::max(8.0, std::ceil(std::max(W, H) / 1024.0));
  const int nx = static_cast<int>(std::ceil(W / cell)), ny = static_cast<int>(std::ceil(H / cell));
  constexpr double clearance = 11;  // a little under the dog's radius
  constexpr double reach = 24;      // how near the dog's centre must come to take a thing

  std::vector<std::size_t> players = of_type(room, {"obj_player"}, false);
  if (players.empty()) {
    c.top("the room has no obj_player start");
    return;
  }
  std::vector<char> wall(static_cast<std::size_t>(nx) * ny, 0);
  // Growing each box by the clearance lets the flood treat the dog as a point. The index range is
  // only a rough cut; the test on the cell's centre decides. With cells of 8, a box from 100 to
  // 132 grows to 89 to 143 and takes the cells centred at 92 to 140.
  auto stamp = [&](const Rect& r, std::vector<char>& g, char v) {
    int x0 = std::max(0, cell_index(((r.l - clearance) / cell)));
    int x1 = std::min(nx - 1, cell_index(((r.r + clearance) / cell)));
    int y0 = std::max(0, cell_index(((r.t - clearance) / cell)));
    int y1 = std::min(ny - 1, cell_index(((r.b + clearance) / cell)));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const double px = (x + 0.5) * cell, py = (y + 0.5) * cell;
        if (px > r.l - clearance && px < r.r + clearance && py > r.t - clearance &&
            py < r.b + clearance)
          g[static_cast<std::size_t>(y) * nx + x] = v;
      }
  };
  for (std::size_t i = 0; i < P.size(); ++i) {
    rt::Box b;
    if (standing_solid(room, i, b)) stamp(Rect{b.left, b.top, b.right, b.bottom}, wall, 1);
  }
  std::vector<std::size_t> gates = of_type(room, {"obj_gate"}, false);
  std::vector<std::size_t> switches = of_type(room, {"obj_switch"}, false);
  std::set<int> open_ids;
  std::vector<char> seen;
  // Captures seen by reference and so answers for the latest flood. A thing inside a blocked cell
  // still counts if a flooded centre lies within 24 units; with cells of 8 that looks 3 cells each
  // way.
  auto near = [&](double x, double y) {
    const int r = static_cast<int>(std::ceil(reach / cell));
    const int cx = cell_index((x / cell)),
              cy = cell_index((y / cell));
    for (int yy = cy - r; yy <= cy + r; ++yy)
      for (int xx = cx - r; xx <= cx + r; ++xx) {
        if (xx < 0 || yy < 0 || xx >= nx || yy >= ny) continue;
        const double dx = (xx + 0.5) * cell - x, dy = (yy + 0.5) * cell - y;
        if (dx * dx + dy * dy <= reach * reach && seen[static_cast<std::size_t>(yy) * nx + xx])
          return true;
      }
    return false;
  };
  for (;;) {
    // Starts from the walls again each round, so an opened gate vanishes without having to be
    // unstamped, which could also erase a wall under it.
    std::vector<char> blocked = wall;
    for (std::size_t g : gates)
      if (!open_ids.count(static_cast<int>(placed_value(P[g], "gate_id", 0, false)))) {
        rt::Box b;
        if (exists_in(P[g], false) && solid_box(P[g], b))
          stamp(Rect{b.left, b.top, b.right, b.bottom}, blocked, 1);
      }
    seen.assign(blocked.size(), 0);
    const rt::Placement& s = P[players[0]];
    int sx = cell_index((s.x / cell)),
        sy = cell_index((s.y / cell));
    if (sx < 0 || sy < 0 || sx >= nx || sy >= ny) {
      c.at(players[0], "the dog starts outside the room");
      return;
    }
    std::vector<int> stack{sy * nx + sx};
    // The start cell is taken without looking at blocked, so a dog placed close to a wall can
    // still step out to free cells.
    seen[stack[0]] = 1;
    while (!stack.empty()) {
      int k = stack.back();
      stack.pop_back();
      int x = k % nx, y = k / nx;
      const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
      for (int d = 0; d < 4; ++d) {
        int X = x + dx[d], Y = y + dy[d];
        if (X < 0 || Y < 0 || X >= nx || Y >= ny) continue;
        int q = Y * nx + X;
        if (seen[q] || blocked[q]) continue;
        seen[q] = 1;
        stack.push_back(q);
      }
    }
    bool more = false;
    for (std::size_t sw : switches) {
      int id = static_cast<int>(placed_value(P[sw], "gate_id", 0, false));
      // One reached switch opens every gate of its id. The flood is not redone until the next
      // round, so ids found here widen the search only then.
      if (!open_ids.count(id) && near(P[sw].x, P[sw].y)) {
        open_ids.insert(id);
        more = true;
      }
    }
    // Leaving here means the last flood already had every id in open_ids opened, so seen is final
    // for the tests below.
    if (!more) break;
  }
  for (std::size_t i :
       of_type(room, {"obj_couch", "obj_coin", "obj_collectable", "obj_scroll"}, false))
    if (!near(P[i].x, P[i].y)) c.at(i, P[i].type + " cannot be reached from the dog's start");
}

namespace {

// ---- the level select: which ways each section's gates close ----

std::string placed_text(const rt::Placement& p, const char* field) {
  std::string v;
  for (const rt::Setting& s : p.settings)
    if (s.field == field && s.value.is_text) v = s.value.str;
  return v;
}

// A flood fill of the map at 8 units a cell with the dog's clearance round
// every solid box; gates of the sections in `open` are gone.
class SelectMap {
 public:
  static constexpr double cell = 8, clearance = 11, reach = 20;
  // Keeps a reference to the room, which must outlive the map. Standing solids are stamped once
  // here; gates are left to fill, as they change from call to call.
  SelectMap(const RoomData& room) : room_(room) {
    W_ = room.record.width, H_ = room.record.height;
    nx_ = static_cast<int>(std::ceil(W_ / cell)), ny_ = static_cast<int>(std::ceil(H_ / cell));
    fixed_.assign(static_cast<std::size_t>(nx_) * ny_, 0);
    const auto& P = room.record.placements;
    for (std::size_t i = 0; i < P.size(); ++i) {
      rt::Box b;
      if (standing_solid(room, i, b)) stamp(b, fixed_);
    }
  }

  // Fills from (x, y) with the gates of `open` sections gone.
  void fill(double x, double y, const std::set<int>& open) {
    std::vector<char> blocked = fixed_;
    for (std::size_t i : of_type(room_, {"obj_gate"}, false)) {
      const rt::Placement& g = room_.record.placements[i];
      if (open.count(static_cast<int>(placed_value(g, "section_id", -1, false)))) continue;
      rt::Box b;
      if (solid_box(g, b)) stamp(b, blocked);
    }
    // Cleared before the early return, so a start outside the map or on a blocked cell leaves
    // nothing reached and an area of 0, not the result of the previous fill.
    seen_.assign(blocked.size(), 0);
    const int sx = cell_index((x / cell)),
              sy = cell_index((y / cell));
    if (sx < 0 || sy < 0 || sx >= nx_ || sy >= ny_ || blocked[idx(sx, sy)]) return;
    std::vector<int> stack{static_cast<int>(idx(sx, sy))};
    seen_[stack[0]] = 1;
    while (!stack.empty()) {
      const int k = stack.back();
      stack.pop_back();
      const int cx = k % nx_, cy = k / nx_;
      const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
      for (int d = 0; d < 4; ++d) {
        const int X = cx + dx[d], Y = cy + dy[d];
        if (X < 0 || Y < 0 || X >= nx_ || Y >= ny_) continue;
        const std::size_t q = idx(X, Y);
        if (seen_[q] || blocked[q]) continue;
        seen_[q] = 1;
        stack.push_back(static_cast<int>(q));
      }
    }
  }
  // Whether the last fill came within touching distance of (x, y).
  bool reached(double x, double y) const {
    // Needs an earlier fill, because seen_ has no cells until then. A reach of 20 looks at ceil(20
    // / 8) = 3 cells each way, and the distance test cuts the corners off.
    const int r = static_cast<int>(std::ceil(reach / cell));
    const int cx = cell_index((x / cell)),
              cy = cell_index((y / cell));
    for (int yy = cy - r; yy <= cy + r; ++yy)
      for (int xx = cx - r; xx <= cx + r; ++xx) {
        if (xx < 0 || yy < 0 || xx >= nx_ || yy >= ny_) continue;
        const double dx = (xx + 0.5) * cell - x, dy = (yy + 0.5) * cell - y;
        if (dx * dx + dy * dy <= reach * reach && seen_[idx(xx, yy)]) return true;
      }
    return false;
  }
  // Whether the dog fits at (x, y) with every gate standing.
  bool open_ground(double x, double y) const {
    const int cx = cell_index((x / cell)),
              cy = cell_index((y / cell));
    return cx >= 0 && cy >= 0 && cx < nx_ && cy < ny_ && !fixed_[idx(cx, cy)];
  }
  std::size_t area() const {
    return static_cast<std::size_t>(std::count(seen_.begin(), seen_.end(), 1));
  }

 private:
  std::size_t idx(int x, int y) const { return static_cast<std::size_t>(y) * nx_ + x; }
  void stamp(const rt::Box& r, std::vector<char>& g) const {
    const int x0 = std::max(0, cell_index(((r.left - clearance) / cell)));
    const int x1 = std::min(nx_ - 1, cell_index(((r.right + clearance) / cell)));
    const int y0 = std::max(0, cell_index(((r.top - clearance) / cell)));
    const int y1 = std::min(ny_ - 1, cell_index(((r.bottom + clearance) / cell)));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const double px = (x + 0.5) * cell, py = (y + 0.5) * cell;
        if (px > r.left - clearance && px < r.right + clearance && py > r.top - clearance &&
            py < r.bottom + clearance)
          g[idx(x, y)] = 1;
      }
  }
  const RoomData& room_;
  double W_ = 0, H_ = 0;
  int nx_ = 0, ny_ = 0;
  std::vector<char> fixed_, seen_;
};

}  // namespace

// Plays through the sections in the order they are listed and asks after each fill what the dog
// can get to. A missing start or Cost button ends the check early, as the later steps index both.
void check_level_select(const RoomData& room, std::vector<std::string>& errors) {
  Ctx c{room, errors};
  const auto& P = room.record.placements;
  const double W = room.record.width, H = room.record.height;
  const std::vector<std::size_t> players = of_type(room, {"obj_player"}, false);
  if (players.size() != 1) {
    c.top("expected one obj_player start");
    return;
  }
  const rt::Placement& dog = P[players[0]];

  // Portals by world; every one of the 50 levels once.
  std::map<int, std::vector<std::size_t>> by_world;
  std::set<int> numbers;
  for (std::size_t i : of_type(room, {"obj_level_port"}, false)) {
    const int n = static_cast<int>(placed_value(P[i], "number", -1, false));
    if (!numbers.insert(n).second) c.at(i, "a second portal for level " + std::to_string(n));
    // Level 0 is grouped by itself as world 0, whatever level_world gives for it, because it alone
    // must be reachable before the tutorial. The world setting is compared as text, so a numeric 1
    // reads as empty and is a fault.
    const int w = n == 0 ? 0 : level_world(n);
    if (placed_text(P[i], "world") != std::to_string(level_world(n)))
      c.at(i, "the portal of level " + std::to_string(n) + " belongs to world " +
                  std::to_string(level_world(n)));
    by_world[w].push_back(i);
  }
  // Fifty different whole numbers with 0 as the lowest and 49 as the highest can only be 0 to 49.
  // The size test comes first, so an empty set is never dereferenced.
  if (numbers.size() != 50 || *numbers.begin() != 0 || *numbers.rbegin() != 49)
    c.top("expected one portal for each of the levels 0 to 49");

  for (std::size_t i : of_type(room, {"obj_gate", "obj_button", "obj_level_port"}, false))
    if (P[i].x < 0 || P[i].y < 0 || P[i].x >= W || P[i].y >= H)
      c.at(i, P[i].type + " stands outside the room");

  std::map<int, std::size_t> cost;  // section -> its Cost button
  for (std::size_t i : of_type(room, {"obj_button"}, false))
    if (placed_text(P[i], "label") == "Cost")
      cost[static_cast<int>(placed_value(P[i], "section_id", -1, false))] = i;
  // After this loop each section has a button in cost. The lookups by cost[id] below rely on it,
  // since the operator would insert index 0 for a missing section.
  for (const SectionInfo& s : level_select_sections) {
    const int id = static_cast<int>(s.section_id);
    if (!cost.count(id)) {
      c.top("no Cost button sells section " + std::to_string(id));
      return;
    }
    const rt::Placement& b = P[cost[id]];
    if (placed_value(b, "cost", -1, false) != s.cost ||
        placed_value(b, "locked", -2, false) != s.locked)
      c.at(cost[id], "the Cost button of section " + std::to_string(id) +
                         " has another price or prerequisite");
  }

  SelectMap map(room);
  const double shift = level_select_untutored_shift;
  // A world counts only when all its portals are reached. With 6 of 7 reached it is left out of
  // got and reported; with none reached it is left out silently, and the caller's comparison
  // decides.
  auto reachable_worlds = [&](std::set<int>& got) {
    got.clear();
    for (const auto& [w, list] : by_world) {
      int n = 0;
      for (std::size_t i : list) n += map.reached(P[i].x, P[i].y);
      if (n == static_cast<int>(list.size()))
        got.insert(w);
      else if (n > 0)
        c.at(list[0], "only part of world " + std::to_string(w) + "'s portals can be reached");
    }
  };
  auto names = [](const std::set<int>& s) {
    std::string out;
    for (int w : s) out += " " + std::to_string(w);
    return out.empty() ? std::string(" none") : out;
  };

  // Before the tutorial: only the tutorial portal, from the moved start.
  std::set<int> open, got;
  // open is still empty, so every gate stands. The entrance test below asks about this same fill
  // and must stay ahead of the next one.
  map.fill(dog.x - shift, dog.y, open);
  reachable_worlds(got);
  if (got != std::set<int>{0})
    c.at(players[0], "before the tutorial the dog reaches the portals of worlds" + names(got) +
                         "; only the tutorial's may be reached");
  const Point2 untutored = level_select_entrance_before_tutorial;
  if (!map.reached(untutored.x, untutored.y))
    c.top("before the tutorial World 1's entrance lies apart from the dog's start");

  // After it, each purchase of the chain opens the next world, in order.
  open.insert(static_cast<int>(section_tutorial));
  // The tutorial section is open and nothing is bought yet, so worlds 0 and 1 are expected. Each
  // purchase adds the next number: after the first the set is {0, 1, 2}. This relies on
  // level_select_sections listing the chain in order.
  std::set<int> want{0, 1};
  int next_world = 2;
  std::size_t last_area = 0;
  for (const SectionInfo& s : level_select_sections) {
    const int id = static_cast<int>(s.section_id);
    const bool chained = s.section_id == section_chain_1 || s.locked != section_none;
    if (!chained) continue;
    // Filled before this section is opened: the button has to be reachable while its own gates
    // still stand, or the dog could never buy the way through.
    map.fill(dog.x, dog.y, open);
    reachable_worlds(got);
    if (got != want)
      c.top("with sections" + names(open) + " open the dog reaches worlds" + names(got) +
            "; expected" + names(want));
    if (!map.reached(P[cost[id]].x, P[cost[id]].y))
      c.at(cost[id], "the Cost button of section " + std::to_string(id) +
                         " cannot be reached once it is offered");
    // Taken before the section opens, so after the loop it holds the area before the last
    // purchase, which the final fill must exceed.
    last_area = map.area();
    open.insert(id);
    want.insert(next_world++);
  }
  map.fill(dog.x, dog.y, open);
  reachable_worlds(got);
  if (got != want)
    c.top("with the whole chain bought the dog reaches worlds" + names(got) + "; expected" +
          names(want));
  if (map.area() <= last_area) c.top("the last purchase of the chain opens no way");

  // The stand-alone sections each open ground of their own.
  for (const SectionInfo& s : level_select_sections) {
    if (s.section_id == section_chain_1 || s.locked != section_none) continue;
    const int id = static_cast<int>(s.section_id);
    map.fill(dog.x, dog.y, open);
    const std::size_t before = map.area();
    if (!map.reached(P[cost[id]].x, P[cost[id]].y))
      c.at(cost[id], "the Cost button of section " + std::to_string(id) + " cannot be reached");
    // A copy, so that each stand-alone section is tried against the bought chain alone and none
    // can lean on ground another one opened.
    std::set<int> more = open;
    more.insert(id);
    map.fill(dog.x, dog.y, more);
    if (map.area() <= before)
      c.at(cost[id], "buying section " + std::to_string(id) + " opens no way");
  }

  // All bought: everything on the map within reach.
  for (const SectionInfo& s : level_select_sections) open.insert(static_cast<int>(s.section_id));
  // This fill stays current to the end of the function; check_entrance asks it about reach, so no
  // other fill may come between.
  map.fill(dog.x, dog.y, open);
  for (std::size_t i : of_type(room, {"obj_level_port", "obj_button", "obj_scroll"}, false))
    if (!map.reached(P[i].x, P[i].y))
      c.at(i, P[i].type + " cannot be reached with every section bought");

  // Each entrance on open ground inside its own world's marker, clear of portals.
  std::map<int, std::vector<std::size_t>> markers;
  for (std::size_t i : of_type(room, {"obj_last_world"}, false))
    markers[static_cast<int>(placed_value(P[i], "world", 0, false))].push_back(i);
  const rt::TypeInfo* marker_type = rt::type_by_name("obj_last_world");
  const rt::TypeInfo* port_type = rt::type_by_name("obj_level_port");
  auto check_entrance = [&](int w, Point2 e) {
    const std::string at =
        "the entrance of world " + std::to_string(w) + " (" + num(e.x) + ", " + num(e.y) + ")";
    if (!map.open_ground(e.x, e.y) || !map.reached(e.x, e.y)) c.top(at + " is not on open ground");
    for (const auto& [mw, list] : markers)
      for (std::size_t i : list) {
        // A foreign marker is tested with a circle of radius 1 and the own marker with the bare
        // point, so an entrance that just brushes a neighbour's edge is a fault.
        const bool inside =
            marker_type &&
            marker_type->mask.place(P[i].x, P[i].y, P[i].xscale, P[i].yscale, P[i].angle)
                .overlaps_circle(e.x, e.y, 1);
        if (inside && mw != w) c.at(i, at + " lies in the marker of world " + std::to_string(mw));
      }
    bool in_own = false;
    // The operator adds an empty list for a world without a marker, so the loop finds nothing and
    // the entrance is reported as outside.
    for (std::size_t i : markers[w])
      in_own |= marker_type &&
                marker_type->mask.place(P[i].x, P[i].y, P[i].xscale, P[i].yscale, P[i].angle)
                    .contains(e.x, e.y);
    if (!in_own) c.top(at + " lies outside its world's marker");
    if (port_type)
      for (std::size_t i : of_type(room, {"obj_level_port"}, false)) {
        const rt::OrientedBox pb =
            port_type->mask.place(P[i].x, P[i].y, P[i].xscale, P[i].yscale, P[i].angle);
        if (pb.overlaps_circle(e.x, e.y, rt::phys::kDogRadius))
          c.at(i, at + " touches this portal");
      }
  };
  for (int w = 1; w <= world_count; ++w) check_entrance(w, level_select_entrances[w - 1]);
  check_entrance(1, level_select_entrance_before_tutorial);
  if (!map.open_ground(dog.x, dog.y) || !map.open_ground(dog.x - shift, dog.y))
    c.at(players[0], "the dog's starts are not on open ground");
}

void check_profile_room(const RoomData& room, std::vector<std::string>& errors) {
  Ctx c{room, errors};
  const std::vector<std::size_t> players = of_type(room, {"obj_player"}, false);
  if (players.size() != 1) {
    c.top("expected one obj_player start");
    return;
  }
  SelectMap map(room);
  const rt::Placement& dog = room.record.placements[players[0]];
  if (!map.open_ground(dog.x, dog.y)) c.at(players[0], "the dog starts inside something solid");
  // With an empty set every gate stands. If the start is blocked this fill marks nothing, and each
  // button and portal is reported along with the start.
  map.fill(dog.x, dog.y, {});
  for (std::size_t i : of_type(room, {"obj_button", "obj_profile_port"}, false)) {
    const rt::Placement& p = room.record.placements[i];
    if (!map.reached(p.x, p.y)) c.at(i, p.type + " cannot be reached from the dog's start");
  }
}

// Faults in what the level must hold go to errors; the record's strict counts and the design rules
// go to misses, which check_room files by strictness. No step stops the next, so one run lists as
// much as it can.
void check_level_room(const RoomData& room, const LevelRecord& rec,
                      std::vector<std::string>& errors, std::vector<std::string>& misses) {
  Ctx c{room, errors};
  if (room.record.name != level_room_name(rec.level))
    c.top("the room of level " + std::to_string(rec.level) + " is named " +
          level_room_name(rec.level));
  std::vector<std::size_t> setups;
  for (std::size_t i = 0; i < room.record.placements.size(); ++i)
    for (const char* t : setup_types)
      if (room.record.placements[i].type == t) setups.push_back(i);
  if (setups.size() != 1)
    c.top("expected one world setup entity, found " + std::to_string(setups.size()));
  else if (room.record.placements[setups[0]].type != world_setup_type(rec.level))
    c.at(setups[0], std::string("the world setup of this level is ") + world_setup_type(rec.level));
  for (const char* fixed : {"obj_player", "obj_hud", "obj_arrow"})
    if (of_type(room, {fixed}, false).size() != 1) c.top(std::string("expected one ") + fixed);
  check_mode(c, rec, false);
  check_mode(c, rec, true);
  check_gates(c, rec);
  check_mechanics(c, rec);
  if (static_cast<bool>(level_hook(rec.level)) != rec.hook)
    c.top("the level's hook does not match its record");
  check_reachability(room, errors);
  check_record_counts(room, rec, misses);
  check_level_design(room, rec.level, misses);
  // The play and trailer passes find the same faults twice.
  std::vector<std::string> unique;
  // Keeps the first of equal messages and so their order. Strings are moved into unique, and the
  // search looks only there, never at the emptied ones.
  for (std::string& e : errors)
    if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(std::move(e));
  errors.swap(unique);
}

// Level 0 keeps a record of its own beside the 49: its couch, the 20 coins
// the level select counts for it, its foods, fact, hazards and bomb pile.
void check_tutorial_room(const RoomData& room, std::vector<std::string>& errors) {
  // Fields not set here keep their defaults and are checked as such: no light or dark foods, no
  // gate_id, no path scales, no opened sheds and no play-only or trailer-only placements.
  LevelRecord rec;
  rec.level = 0;
  rec.coins = tutorial_total_coins;
  rec.foods = {FoodRecord{1}, FoodRecord{0}, FoodRecord{2}, FoodRecord{3}};
  rec.scroll = 1;
  rec.spike_balls = {SpeedRecord{0, 1}};
  rec.fire_pipes = {FirePipeRecord{2, false, false}};
  rec.bomb_points = {45};
  Ctx c{room, errors};
  for (const char* fixed : {"obj_player", "obj_hud", "obj_arrow", "obj_tutorial"})
    if (of_type(room, {fixed}, false).size() != 1) c.top(std::string("expected one ") + fixed);
  check_mode(c, rec, false);
  check_mode(c, rec, true);
  check_gates(c, rec);
  check_mechanics(c, rec);
  check_reachability(room, errors);
  std::vector<std::string> unique;
  for (std::string& e : errors)
    if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(std::move(e));
  errors.swap(unique);
}

bool check_room(const RoomData& room, const CheckOptions& opts, CheckResult& out) {
  const bool held = opts.strict || room.strict();
  const std::size_t before = out.errors.size();
  // The game refuses to start on a name it does not know.
  unknown_names(room, out.errors);
  // Each kind of room: its faults to `errors`, its strict misses to `misses`.
  std::vector<std::string> misses;
  std::vector<std::string>& errors = out.errors;
  // A nonzero level_of picks the level check; zero falls through to the names. The record is
  // dereferenced at once, so a nonzero n has to lie within 1 to 49, where level_record gives no
  // nullptr.
  if (int n = level_of(room.record.name))
    check_level_room(room, *level_record(n), errors, misses);
  else if (room.record.name == "rm_tutorial")
    check_tutorial_room(room, errors);
  else if (room.record.name == "rm_level_select")
    check_level_select(room, errors);
  else if (room.record.name == "rm_profile_select" || room.record.name == "rm_delete_profile")
    check_profile_room(room, errors);
  else if (!of_type(room, {"obj_player"}, false).empty())
    check_reachability(room, errors);
  check_menu_room_counts(room, errors);
  // A held room gets its misses as errors; otherwise they wait in pending and do not change the
  // result.
  std::vector<std::string>& to = held ? out.errors : out.pending;
  for (std::string& m : misses)
    if (std::find(to.begin(), to.end(), m) == to.end()) to.push_back(std::move(m));
  return out.errors.size() == before;
}

bool check_room(const RoomData& room, bool strict, std::vector<std::string>& errors,
                std::vector<std::string>& warnings) {
  CheckResult r;
  // Checks into a fresh result, so what the caller's lists already hold has no bearing on ok.
  // Pending misses end up among the warnings, after the ordinary ones.
  const bool ok = check_room(room, CheckOptions{strict}, r);
  errors.insert(errors.end(), r.errors.begin(), r.errors.end());
  warnings.insert(warnings.end(), r.warnings.begin(), r.warnings.end());
  warnings.insert(warnings.end(), r.pending.begin(), r.pending.end());
  return ok;
}

}  // namespace levels
