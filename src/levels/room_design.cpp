#include "levels/room_design.hpp"

#include <algorithm>
#include <cmath>
#include <queue>

#include "levels/room_check.hpp"
#include "levels/room_geometry.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/types.hpp"

namespace levels {
namespace {

constexpr double clearance = 11;  // a little under the dog's radius, as the reachability check

const char* const fixed_types[] = {"obj_player", "obj_hud",   "obj_arrow",  "obj_grass",
                                   "obj_desert", "obj_snow",  "obj_city",   "obj_beach",
                                   "obj_forest", "obj_farm",  "obj_controller"};

bool is_a(const rt::Placement& p, const char* parent) {
  const rt::TypeInfo* t = rt::type_by_name(p.type);
  const rt::TypeInfo* a = rt::type_by_name(parent);
  return t && a && t->is(*a);
}

// What ends a run: the hazard family, and the fire pipes and bomb piles
// whose flames and bombs do.
bool is_hazard(const rt::Placement& p) {
  return is_a(p, "obj_par_hazerd") || p.type == "obj_fire_pipe" || p.type == "obj_bomb_pile" ||
         p.type == "obj_bomb";
}

// The area a placement takes on the ground: its mask, else its body, else
// its point.
rt::Box footprint(const rt::Placement& p) {
  const rt::TypeInfo* t = rt::type_by_name(p.type);
  if (t && !t->mask.none) return t->mask.place(p.x, p.y, p.xscale, p.yscale, p.angle).bounds();
  rt::Box b;
  if (solid_box(p, b)) return b;
  b.left = b.right = p.x;
  b.top = b.bottom = p.y;
  return b;
}

double distance_to(const rt::Box& b, double x, double y) {
  const double dx = std::max({b.left - x, 0.0, x - b.right});
  const double dy = std::max({b.top - y, 0.0, y - b.bottom});
  return std::hypot(dx, dy);
}

// The walkable floor: where the dog's centre fits, reached from its start
// with every gate sunk.
class Floor {
 public:
  Floor(const RoomData& room, double sx, double sy)
      // 8 units a cell; coarser in rooms too large for a fine map.
      : cell(std::max(8.0, std::ceil(std::max(room.record.width, room.record.height) / 1024.0))) {
    nx = std::max(1, static_cast<int>(std::ceil(room.record.width / cell)));
    ny = std::max(1, static_cast<int>(std::ceil(room.record.height / cell)));
    std::vector<char> blocked(size(), 0);
    for (std::size_t i = 0; i < room.record.placements.size(); ++i) {
      rt::Box b;
      if (!standing_solid(room, i, b)) continue;
      const int x0 = std::max(0, cell_index(((b.left - clearance) / cell)));
      const int x1 = std::min(nx - 1, cell_index(((b.right + clearance) / cell)));
      const int y0 = std::max(0, cell_index(((b.top - clearance) / cell)));
      const int y1 = std::min(ny - 1, cell_index(((b.bottom + clearance) / cell)));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const double px = (x + 0.5) * cell, py = (y + 0.5) * cell;
          if (px > b.left - clearance && px < b.right + clearance && py > b.top - clearance &&
              py < b.bottom + clearance)
            blocked[idx(x, y)] = 1;
        }
    }
    open.assign(size(), 0);
    int s = nearest(blocked, sx, sy);
    if (s < 0) return;
    std::vector<int> stack{s};
    open[s] = 1;
    while (!stack.empty()) {
      const int k = stack.back();
      stack.pop_back();
      const int cx = k % nx, cy = k / nx;
      const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
      for (int d = 0; d < 4; ++d) {
        const int X = cx + dx[d], Y = cy + dy[d];
        if (!inside(X, Y) || open[idx(X, Y)] || blocked[idx(X, Y)]) continue;
        open[idx(X, Y)] = 1;
        stack.push_back(static_cast<int>(idx(X, Y)));
      }
    }
  }

  double cell;
  int nx = 0, ny = 0;
  std::vector<char> open;

  std::size_t size() const { return static_cast<std::size_t>(nx) * ny; }
  std::size_t idx(int x, int y) const { return static_cast<std::size_t>(y) * nx + x; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < nx && y < ny; }
  bool walkable(int x, int y) const { return inside(x, y) && open[idx(x, y)]; }
  // The open cell nearest (x, y) within the dog's touching reach; -1: none.
  int nearest(const std::vector<char>& blocked, double x, double y) const {
    const int cx = cell_index((x / cell)), cy = cell_index((y / cell));
    int best = -1;
    double bd = 1e18;
    const int r = static_cast<int>(std::ceil(24 / cell)) + 1;
    for (int yy = cy - r; yy <= cy + r; ++yy)
      for (int xx = cx - r; xx <= cx + r; ++xx) {
        if (!inside(xx, yy) || blocked[idx(xx, yy)]) continue;
        const double d = std::hypot((xx + 0.5) * cell - x, (yy + 0.5) * cell - y);
        if (d < bd && d <= 24) bd = d, best = static_cast<int>(idx(xx, yy));
      }
    return best;
  }
  int nearest_open(double x, double y) const {
    std::vector<char> closed(size());
    for (std::size_t i = 0; i < size(); ++i) closed[i] = !open[i];
    return nearest(closed, x, y);
  }
};

struct Design {
  const RoomData& room;
  int level;
  std::vector<std::string>& misses;
  void miss(const std::string& what, std::size_t at = static_cast<std::size_t>(-1)) {
    const int line = at < room.sources.size() ? room.sources[at].line : 1;
    misses.push_back(room.file + ":" + std::to_string(line) + ": level " + std::to_string(level) +
                     ": design: " + what);
  }
};

std::string num(double v) {
  return rt::format_number(std::round(v));
}

// Whether the walkable floor holds a solid island all round which the dog
// can walk: a piece of the rest of the room (8-connected) that keeps off
// the room's edge and is wide enough.
bool has_loop(const Floor& f) {
  std::vector<char> seen(f.size(), 0);
  for (int y = 0; y < f.ny; ++y)
    for (int x = 0; x < f.nx; ++x) {
      if (f.open[f.idx(x, y)] || seen[f.idx(x, y)]) continue;
      bool edge = false;
      int x0 = x, x1 = x, y0 = y, y1 = y;
      std::vector<int> stack{static_cast<int>(f.idx(x, y))};
      seen[stack[0]] = 1;
      while (!stack.empty()) {
        const int k = stack.back();
        stack.pop_back();
        const int cx = k % f.nx, cy = k / f.nx;
        x0 = std::min(x0, cx), x1 = std::max(x1, cx), y0 = std::min(y0, cy), y1 = std::max(y1, cy);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int X = cx + dx, Y = cy + dy;
            if (!f.inside(X, Y)) {
              edge = true;
              continue;
            }
            const std::size_t q = f.idx(X, Y);
            if (f.open[q] || seen[q]) continue;
            seen[q] = 1;
            stack.push_back(static_cast<int>(q));
          }
      }
      const double wide = std::max(x1 - x0 + 1, y1 - y0 + 1) * f.cell - 2 * clearance;
      if (!edge && wide >= design_island_min) return true;
    }
  return false;
}

// Whether the coin at cell `from` sits at the end of a side path: walking
// out from it, the floor within reach leads on through one opening only,
// and a narrow one (a room's corner is no side path).
bool at_side_path_end(const Floor& f, int from) {
  const double reach = design_side_path_reach;
  std::vector<double> dist(f.size(), -1);
  using Q = std::pair<double, int>;
  std::priority_queue<Q, std::vector<Q>, std::greater<Q>> q;
  dist[from] = 0;
  q.push({0, from});
  std::vector<int> reached;
  while (!q.empty()) {
    auto [d, k] = q.top();
    q.pop();
    if (d > dist[k]) continue;
    reached.push_back(k);
    const int cx = k % f.nx, cy = k / f.nx;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        const int X = cx + dx, Y = cy + dy;
        if (!f.walkable(X, Y)) continue;
        if (dx && dy && !(f.walkable(cx + dx, cy) && f.walkable(cx, cy + dy))) continue;
        const double nd = d + f.cell * ((dx && dy) ? std::sqrt(2.0) : 1.0);
        if (nd > reach) continue;
        const std::size_t n = f.idx(X, Y);
        if (dist[n] >= 0 && dist[n] <= nd) continue;
        dist[n] = nd;
        q.push({nd, static_cast<int>(n)});
      }
  }
  // The frontier: reached cells next to walkable floor beyond reach.
  std::vector<char> front(f.size(), 0);
  for (int k : reached) {
    const int cx = k % f.nx, cy = k / f.nx;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (f.walkable(cx + dx, cy + dy) && dist[f.idx(cx + dx, cy + dy)] < 0) front[k] = 1;
  }
  int pieces = 0;
  double widest = 0;
  for (int k : reached) {
    if (front[k] != 1) continue;
    ++pieces;
    int x0 = k % f.nx, x1 = x0, y0 = k / f.nx, y1 = y0;
    std::vector<int> stack{k};
    front[k] = 2;
    while (!stack.empty()) {
      const int j = stack.back();
      stack.pop_back();
      const int cx = j % f.nx, cy = j / f.nx;
      x0 = std::min(x0, cx), x1 = std::max(x1, cx), y0 = std::min(y0, cy), y1 = std::max(y1, cy);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int X = cx + dx, Y = cy + dy;
          if (!f.inside(X, Y) || front[f.idx(X, Y)] != 1) continue;
          front[f.idx(X, Y)] = 2;
          stack.push_back(static_cast<int>(f.idx(X, Y)));
        }
    }
    widest = std::max(widest, std::max(x1 - x0 + 1, y1 - y0 + 1) * f.cell);
  }
  return pieces <= 1 && widest <= design_side_path_width;
}

}  // namespace

void check_level_design(const RoomData& room, int level, std::vector<std::string>& misses) {
  Design d{room, level, misses};
  const auto& P = room.record.placements;
  const auto players = of_type(room, {"obj_player"}, false);
  if (players.empty()) return;  // the record check reports it
  const double sx = P[players[0]].x, sy = P[players[0]].y;

  // No hazard near the start.
  for (std::size_t i = 0; i < P.size(); ++i) {
    if (!exists_in(P[i], false) || !is_hazard(P[i])) continue;
    const double dist = distance_to(footprint(P[i]), sx, sy);
    if (dist < design_hazard_clear)
      d.miss(P[i].type + " lies " + num(dist) + " units from the dog's start; wanted at least " +
                 num(design_hazard_clear),
             i);
  }

  // The first screen invites.
  {
    int shown = 0;
    for (std::size_t i : of_type(room, {"obj_coin", "obj_collectable", "obj_switch", "obj_couch"},
                                 false))
      shown += std::fabs(P[i].x - sx) <= design_screen_w / 2 &&
               std::fabs(P[i].y - sy) <= design_screen_h / 2;
    if (!shown)
      d.miss("the first screen (538 x 302 round the start) shows no coin, food, switch or couch: "
             "wanted 1 or more, found 0");
  }

  Floor f(room, sx, sy);

  // A loop from stage 2 on.
  const int stage = (level - 1) % 7 + 1;
  if (stage >= 2 && !has_loop(f))
    d.miss("the walkable floor has no loop (a solid island with floor all round): wanted 1 or "
           "more, found 0");

  // No empty square of a screen's height.
  {
    std::vector<char> used(f.size(), 0);
    for (const rt::Placement& p : P) {
      if (!exists_in(p, false) || is_a(p, "obj_floor_piece") || is_a(p, "obj_par_contr")) continue;
      bool fixed = false;
      for (const char* t : fixed_types) fixed |= p.type == t;
      if (fixed) continue;
      const int cx = cell_index((p.x / f.cell)),
                cy = cell_index((p.y / f.cell));
      if (f.inside(cx, cy)) used[f.idx(cx, cy)] = 1;
    }
    // Summed counts of cells that are not empty walkable floor.
    const int k = static_cast<int>(std::ceil(design_empty_side / f.cell));
    std::vector<int> sum(static_cast<std::size_t>(f.nx + 1) * (f.ny + 1), 0);
    auto S = [&](int x, int y) -> int& { return sum[static_cast<std::size_t>(y) * (f.nx + 1) + x]; };
    for (int y = 0; y < f.ny; ++y)
      for (int x = 0; x < f.nx; ++x)
        S(x + 1, y + 1) = S(x, y + 1) + S(x + 1, y) - S(x, y) +
                          (!f.open[f.idx(x, y)] || used[f.idx(x, y)] ? 1 : 0);
    bool found = false;
    for (int y = 0; y + k <= f.ny && !found; ++y)
      for (int x = 0; x + k <= f.nx && !found; ++x)
        if (S(x + k, y + k) - S(x, y + k) - S(x + k, y) + S(x, y) == 0) {
          found = true;
          d.miss("an empty square of walkable floor " + num(k * f.cell) + " units wide at (" +
                 num(x * f.cell) + ", " + num(y * f.cell) + "); wanted none wider than " +
                 num(design_empty_side));
        }
  }

  // Coins in trails, or alone at the end of a side path.
  {
    const auto coins = of_type(room, {"obj_coin"}, false);
    for (std::size_t i : coins) {
      bool trail = false;
      for (std::size_t j : coins)
        trail |= j != i && std::hypot(P[i].x - P[j].x, P[i].y - P[j].y) <= design_coin_trail;
      if (trail) continue;
      const int at = f.nearest_open(P[i].x, P[i].y);
      if (at < 0) continue;  // out of reach: the reachability check reports it
      if (!at_side_path_end(f, at))
        d.miss("a lone coin: no other coin within 48 units and not at the end of a side path", i);
    }
  }
}

}  // namespace levels
