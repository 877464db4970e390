#include "levels/room_check.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "levels/room_hooks.hpp"
#include "levels/rooms_install.hpp"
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

bool exists_in(const rt::Placement& p, bool trailer) {
  return !((p.trailer_only && !trailer) || (p.play_only && trailer));
}

std::vector<std::size_t> of_type(const RoomData& r, std::initializer_list<const char*> types,
                                 bool trailer) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < r.record.placements.size(); ++i) {
    const rt::Placement& p = r.record.placements[i];
    if (!exists_in(p, trailer)) continue;
    for (const char* t : types)
      if (p.type == t) out.push_back(i);
  }
  return out;
}

std::string num(double v) {
  return rt::format_number(v);
}
bool same(double a, double b) {
  return std::fabs(a - b) < 1e-9;
}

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
      const int want = trailer && fr.trailer_food >= 0 ? fr.trailer_food : fr.food;
      const std::string which = "food " + std::to_string(k + 1);
      if (!has_setting(p, "food") || !same(placed_value(p, "food", -1, trailer), want))
        c.at(foods[k], which + " must be food " + std::to_string(want) + mode);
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

void check_gates(Ctx& c, const LevelRecord& rec) {
  const auto& P = c.room.record.placements;
  auto sg = of_type(c.room, {"obj_switch", "obj_gate"}, false);
  std::vector<int> ids;
  for (std::size_t i : sg) {
    if (rec.gate_ids.empty() && has_setting(P[i], "gate_id")) c.at(i, "this level sets no gate_id");
    ids.push_back(static_cast<int>(placed_value(P[i], "gate_id", 0, false)));
  }
  if (rec.gate_ids.empty()) return;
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
    const bool ok =
        rec.gate_ids_shared ? n.first >= 1 && n.second >= 1 : n.first == 1 && n.second == 1;
    if (!ok)
      c.top("gate id " + std::to_string(id) + " stands on " + std::to_string(n.first) +
            " switches and " + std::to_string(n.second) + " gates");
  }
}

void check_mechanics(Ctx& c, const LevelRecord& rec) {
  const auto& P = c.room.record.placements;
  // Spike balls.
  std::vector<std::pair<double, double>> got, want;
  for (std::size_t i : of_type(c.room, {"obj_spike_ball"}, false))
    got.push_back({placed_value(P[i], "hspeed", 0, false), placed_value(P[i], "vspeed", 0, false)});
  for (const SpeedRecord& s : rec.spike_balls) want.push_back({s.h, s.v});
  if (!rec.spike_balls.empty() ||
      std::any_of(got.begin(), got.end(), [](auto& s) { return s.first != 0 || s.second != 0; })) {
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    if (got != want) c.top("the spike balls' speeds differ from the level's record");
  }
  // Fire pipes.
  using Pipe = std::tuple<double, double, double, double, double, double>;
  std::vector<Pipe> pg, pw;
  for (std::size_t i : of_type(c.room, {"obj_fire_pipe"}, false)) {
    const rt::Placement& p = P[i];
    pg.emplace_back(placed_value(p, "turn", 0, false), placed_value(p, "one_sided", 0, false),
                    placed_value(p, "may_hide_walls", 1, false),
                    std::max(0.0, placed_value(p, "alarm[1]", 0, false)),
                    placed_value(p, "z", 0, false), placed_value(p, "length", 1, false));
  }
  for (const FirePipeRecord& f : rec.fire_pipes)
    pw.emplace_back(f.turn, f.one_sided ? 1 : 0, f.may_hide_walls ? 1 : 0, f.blink_from, f.z,
                    f.length);
  std::sort(pg.begin(), pg.end());
  std::sort(pw.begin(), pw.end());
  if (pg != pw)
    c.top("the fire pipes (" + std::to_string(pg.size()) + ") differ from the level's record (" +
          std::to_string(pw.size()) + ")");
  // Bomb piles, in order.
  std::vector<double> points;
  for (std::size_t i : of_type(c.room, {"obj_bomb_pile"}, false))
    if (has_setting(P[i], "point")) points.push_back(placed_value(P[i], "point", -1, false));
  if (points != rec.bomb_points) c.top("the bomb piles' points differ from the level's record");
  // Path followers.
  std::vector<double> scales;
  for (std::size_t i : of_type(c.room, {"obj_car", "obj_fish"}, false))
    if (has_setting(P[i], "path_scale"))
      scales.push_back(placed_value(P[i], "path_scale", 1, false));
  if (sorted(scales) != sorted(rec.path_scales))
    c.top("the path scales differ from the level's record");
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

Rect footprint(const rt::Placement& p) {
  const double w = 32 * p.xscale, h = 32 * p.yscale;
  const double a = p.angle * M_PI / 180.0;
  const double ca = std::cos(a), sa = std::sin(a);
  // The entity's own x axis turned counter-clockwise on screen (y down).
  const double cx[4] = {0, w, w, 0}, cy[4] = {0, 0, h, h};
  Rect r{1e300, 1e300, -1e300, -1e300};
  for (int i = 0; i < 4; ++i) {
    const double x = p.x + cx[i] * ca + cy[i] * sa;
    const double y = p.y - cx[i] * sa + cy[i] * ca;
    r.l = std::min(r.l, x), r.r = std::max(r.r, x), r.t = std::min(r.t, y), r.b = std::max(r.b, y);
  }
  return r;
}

}  // namespace

bool has_setting(const rt::Placement& p, const char* field) {
  for (const rt::Setting& s : p.settings)
    if (s.field == field) return true;
  return false;
}

double placed_value(const rt::Placement& p, const char* field, double fallback, bool trailer) {
  double v = fallback;
  for (const rt::Setting& s : p.settings) {
    if (s.field != field) continue;
    const rt::FieldValue& fv = trailer && s.has_trailer ? s.trailer : s.value;
    if (!fv.is_text) v = fv.num;
  }
  return v;
}

void check_reachability(const RoomData& room, std::vector<std::string>& errors) {
  Ctx c{room, errors};
  const auto& P = room.record.placements;
  const double W = room.record.width, H = room.record.height;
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
  auto stamp = [&](const Rect& r, std::vector<char>& g, char v) {
    int x0 = std::max(0, static_cast<int>(std::floor((r.l - clearance) / cell)));
    int x1 = std::min(nx - 1, static_cast<int>(std::floor((r.r + clearance) / cell)));
    int y0 = std::max(0, static_cast<int>(std::floor((r.t - clearance) / cell)));
    int y1 = std::min(ny - 1, static_cast<int>(std::floor((r.b + clearance) / cell)));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const double px = (x + 0.5) * cell, py = (y + 0.5) * cell;
        if (px > r.l - clearance && px < r.r + clearance && py > r.t - clearance &&
            py < r.b + clearance)
          g[static_cast<std::size_t>(y) * nx + x] = v;
      }
  };
  for (std::size_t i = 0; i < P.size(); ++i) {
    const rt::Placement& p = P[i];
    if (p.type != "obj_wall" && p.type != "obj_invisible_wall") continue;
    if (!exists_in(p, false) || (i < room.sources.size() && room.sources[i].body_off)) continue;
    // Beyond the room's edge a wall loses its body at room start.
    if (p.x < 0 || p.y < 0 || p.x > W || p.y > H) continue;
    stamp(footprint(p), wall, 1);
  }
  std::vector<std::size_t> gates = of_type(room, {"obj_gate"}, false);
  std::vector<std::size_t> switches = of_type(room, {"obj_switch"}, false);
  std::set<int> open_ids;
  std::vector<char> seen;
  auto near = [&](double x, double y) {
    const int r = static_cast<int>(std::ceil(reach / cell));
    const int cx = static_cast<int>(std::floor(x / cell)),
              cy = static_cast<int>(std::floor(y / cell));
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
    std::vector<char> blocked = wall;
    for (std::size_t g : gates)
      if (!open_ids.count(static_cast<int>(placed_value(P[g], "gate_id", 0, false))))
        stamp(footprint(P[g]), blocked, 1);
    seen.assign(blocked.size(), 0);
    const rt::Placement& s = P[players[0]];
    int sx = static_cast<int>(std::floor(s.x / cell)),
        sy = static_cast<int>(std::floor(s.y / cell));
    if (sx < 0 || sy < 0 || sx >= nx || sy >= ny) {
      c.at(players[0], "the dog starts outside the room");
      return;
    }
    std::vector<int> stack{sy * nx + sx};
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
      if (!open_ids.count(id) && near(P[sw].x, P[sw].y)) {
        open_ids.insert(id);
        more = true;
      }
    }
    if (!more) break;
  }
  for (std::size_t i :
       of_type(room, {"obj_couch", "obj_coin", "obj_collectable", "obj_scroll"}, false))
    if (!near(P[i].x, P[i].y)) c.at(i, P[i].type + " cannot be reached from the dog's start");
}

void check_level_room(const RoomData& room, const LevelRecord& rec,
                      std::vector<std::string>& errors) {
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
  // The play and trailer passes find the same faults twice.
  std::vector<std::string> unique;
  for (std::string& e : errors)
    if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(std::move(e));
  errors.swap(unique);
}

bool check_room(const RoomData& room, bool strict, std::vector<std::string>& errors,
                std::vector<std::string>& warnings) {
  const std::size_t before = errors.size();
  for (std::size_t i = 0; i < room.record.placements.size(); ++i) {
    const rt::Placement& p = room.record.placements[i];
    const int line = i < room.sources.size() ? room.sources[i].line : 1;
    const std::string where = room.file + ":" + std::to_string(line) + ": ";
    const rt::TypeInfo* t = rt::type_by_name(p.type);
    if (!t) {
      (strict ? errors : warnings).push_back(where + "unknown type '" + p.type + "'");
      continue;
    }
    for (const rt::Setting& s : p.settings)
      if (!t->find_field(s.field))
        (strict ? errors : warnings).push_back(where + p.type + " has no field '" + s.field + "'");
  }
  if (int n = level_of(room.record.name))
    check_level_room(room, *level_record(n), errors);
  else if (!of_type(room, {"obj_player"}, false).empty())
    check_reachability(room, errors);
  return errors.size() == before;
}

}  // namespace levels
