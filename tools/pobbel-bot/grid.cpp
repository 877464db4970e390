/*
 * Turns the loaded room into a grid of cells and finds ways across it. build_grid reads the live
 * instances and physics bodies and sorts ground into solid, hazard, gated and costly cells, with
 * obstacles grown so that a way can be planned for the dog's centre as a point. dijkstra spreads
 * over that grid from one cell, trace_path turns its back links into a list of cells, and
 * line_free tests a straight run between two points. The grid is a snapshot: set_gate_open takes a
 * gate out of it, but a body that moves later is not followed.
 */
#include "grid.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <queue>
#include <string_view>

#include "runtime/paths.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/room.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"
#include "world/movers.hpp"

namespace bot {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A name without a registered type matches nothing, so the test is false and not an error.
bool named(const rt::Entity& e, std::string_view name) {
  const rt::TypeInfo* t = rt::type_by_name(name);
  return t && e.is(*t);
}

// Trees and fence posts switch their bodies on near the dog only; they are
// in the way wherever the dog goes.
bool is_type(const rt::Entity& e, const char* name) {
  const rt::TypeInfo* t = rt::type_by_name(name);
  return t && e.is(*t);
}

bool body_follows_dog(const rt::Entity& e) {
  for (const char* n : {"obj_tree", "obj_pine_tree", "obj_birch_tree", "obj_palm_tree",
                        "obj_tree_trimmed", "obj_fence_post"})
    if (named(e, n)) return true;
  return false;
}

// Distance from a point (in the body's own frame) to one of its shapes, 0
// inside.
double shape_distance(const rt::phys::Shape& s, double px, double py) {
  using rt::phys::ShapeKind;
  if (s.kind == ShapeKind::circle)
    return std::max(0.0, std::hypot(px - s.off_x, py - s.off_y) - s.radius);
  if (s.kind == ShapeKind::box) {
    // The overshoot past each side, 0 within it. For half sizes 10 and 5 and a point at (13, 9)
    // from the centre, dx is 3 and dy is 4, so the distance is 5.
    const double dx = std::max(0.0, std::fabs(px - s.off_x) - s.half_w);
    const double dy = std::max(0.0, std::fabs(py - s.off_y) - s.half_h);
    return std::hypot(dx, dy);
  }
  // A convex polygon: inside when on one side of every edge.
  const std::size_t n = s.points.size() / 2;
  // Too few points to enclose an area: the distance is so large that no caller's margin reaches
  // it.
  if (n < 3) return 1e9;
  bool inside_pos = true, inside_neg = true;
  double best = 1e18;
  for (std::size_t i = 0; i < n; ++i) {
    const double ax = s.points[2 * i], ay = s.points[2 * i + 1];
    const double bx = s.points[2 * ((i + 1) % n)], by = s.points[2 * ((i + 1) % n) + 1];
    const double ex = bx - ax, ey = by - ay;
    // The sign tells the side of the edge. Both flags are tracked so that either winding of the
    // points works, and a point exactly on an edge (0) clears neither.
    const double cross = ex * (py - ay) - ey * (px - ax);
    if (cross < 0) inside_pos = false;
    if (cross > 0) inside_neg = false;
    const double len2 = ex * ex + ey * ey;
    // The nearest point of the edge, as a fraction of its length held to 0..1 so that it can't
    // slide past an end. Two equal points in a row give length 0 and are measured as a single
    // point.
    double t = len2 > 0 ? ((px - ax) * ex + (py - ay) * ey) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(px - (ax + t * ex), py - (ay + t * ey)));
  }
  return (inside_pos || inside_neg) ? 0 : best;
}

// The box round a shape in the body's frame.
void shape_bounds(const rt::phys::Shape& s, double& l, double& t, double& r, double& b) {
  using rt::phys::ShapeKind;
  if (s.kind == ShapeKind::circle) {
    l = s.off_x - s.radius, r = s.off_x + s.radius, t = s.off_y - s.radius, b = s.off_y + s.radius;
    return;
  }
  if (s.kind == ShapeKind::box) {
    l = s.off_x - s.half_w, r = s.off_x + s.half_w, t = s.off_y - s.half_h, b = s.off_y + s.half_h;
    return;
  }
  l = t = 1e18, r = b = -1e18;
  for (std::size_t i = 0; i + 1 < s.points.size(); i += 2) {
    l = std::min(l, s.points[i]), r = std::max(r, s.points[i]);
    t = std::min(t, s.points[i + 1]), b = std::max(b, s.points[i + 1]);
  }
}

// Calls f(cell) for each cell whose centre lies within `grow` of the body's
// solid shapes, as the physics world has them.
template <class F>
void each_cell_near_body(const Grid& g, int body, double grow, F&& f) {
  // A body may have several shapes, and f is called once for each shape that reaches a cell, so
  // the same cell can come up twice. Callers must bear that: setting a flag is harmless, counting
  // needs the same repeats when undone.
  rt::phys::World& pw = rt::phys::world();
  const double bx = pw.x(body), by = pw.y(body);
  const double a = pw.angle(body) * kPi / 180;  // clockwise on screen, y down
  const double c = std::cos(a), s = std::sin(a);
  for (const rt::phys::Shape& sh : pw.shapes(body)) {
    double l, t, r, b;
    shape_bounds(sh, l, t, r, b);
    // The turned box's reach, grown.
    const double reach = std::max({std::hypot(l, t), std::hypot(r, t), std::hypot(l, b),
                                   std::hypot(r, b)}) + grow;
    const int x0 = std::max(0, static_cast<int>(std::floor((bx - reach) / kCell)));
    const int x1 = std::min(g.nx - 1, static_cast<int>(std::floor((bx + reach) / kCell)));
    const int y0 = std::max(0, static_cast<int>(std::floor((by - reach) / kCell)));
    const int y1 = std::min(g.ny - 1, static_cast<int>(std::floor((by + reach) / kCell)));
    for (int cy = y0; cy <= y1; ++cy)
      for (int cx = x0; cx <= x1; ++cx) {
        // With the body at 90 degrees, c is 0 and s is 1: a cell 10 to the right of it becomes (0,
        // -10), the side that pointed up before the turn.
        const double px = (cx + 0.5) * kCell - bx, py = (cy + 0.5) * kCell - by;
        // Into the body's frame: turn back by its angle.
        const double lx = c * px + s * py, ly = -s * px + c * py;
        // A cheap rejection by the grown box before the exact distance.
        if (lx < l - grow || lx > r + grow || ly < t - grow || ly > b + grow) continue;
        if (shape_distance(sh, lx, ly) < grow) f(g.index(cx, cy));
      }
  }
}

// Cells whose centre lies within `grow` of the instance's collision mask.
template <class F>
void each_cell_near_mask(const Grid& g, const rt::Entity& e, double grow, F&& f) {
  // An instance without a collision mask marks no cells.
  if (e.mask.none) return;
  const rt::OrientedBox b = e.shape();
  const rt::Box bb = b.bounds();
  const int x0 = std::max(0, static_cast<int>(std::floor((bb.left - grow) / kCell)));
  const int x1 = std::min(g.nx - 1, static_cast<int>(std::floor((bb.right + grow) / kCell)));
  const int y0 = std::max(0, static_cast<int>(std::floor((bb.top - grow) / kCell)));
  const int y1 = std::min(g.ny - 1, static_cast<int>(std::floor((bb.bottom + grow) / kCell)));
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx)
      if (b.overlaps_circle((cx + 0.5) * kCell, (cy + 0.5) * kCell, grow)) f(g.index(cx, cy));
}

}  // namespace

// A point outside the room lands in the nearest edge cell, so the result is a valid index for any
// finite point near the room. Callers that care about leaving the room must test that first, as
// line_free does.
int Grid::cell_of(double x, double y) const {
  int cx = std::clamp(static_cast<int>(std::floor(x / kCell)), 0, nx - 1);
  int cy = std::clamp(static_cast<int>(std::floor(y / kCell)), 0, ny - 1);
  return index(cx, cy);
}

void Grid::set_gate_open(std::size_t gi) {
  GateCells& gc = gates[gi];
  // The second call for the same gate must do nothing, or the counts of cells shared with another
  // gate would drop too far. A cell under two gates has count 2 and stays gated until both are
  // open.
  if (gc.open) return;
  gc.open = true;
  for (int c : gc.cells)
    if (gated[c] > 0) --gated[c];
}

bool Grid::line_free(Point a, Point b) const {
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  // Samples lie at most 3 units apart: a length of 10 gives 4 parts of 2.5 and so 5 samples. At
  // least one part keeps the division below valid when both points are the same.
  const int n = std::max(1, static_cast<int>(std::ceil(len / 3)));
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const int c = cell_of(x, y);
    if (!free(c)) return false;
    // Lets through the strip near walls (1.25) and slow ground (1.4), but not a whirlpool's pull
    // (3) or a lane of moving hazards (4 and up at caution 0). A straight run must not undo the
    // detour that the search paid for.
    if (cost[c] > 1.6f) return false;
  }
  return true;
}

Grid build_grid(int caution) {
  Grid g;
  const rt::RoomRecord& room = rt::rooms()[rt::room()];
  g.width = room.width;
  g.height = room.height;
  // Rounded up, so a part cell at the right or bottom edge still has a column or row.
  g.nx = std::max(1, static_cast<int>(std::ceil(g.width / kCell)));
  g.ny = std::max(1, static_cast<int>(std::ceil(g.height / kCell)));
  const std::size_t n = static_cast<std::size_t>(g.nx) * g.ny;
  g.solid.assign(n, 0);
  g.hazard.assign(n, 0);
  g.gated.assign(n, 0);
  g.cost.assign(n, 1.0f);

  rt::phys::World& pw = rt::phys::world();
  const rt::TypeInfo* gate_t = rt::type_by_name("obj_gate");
  const rt::TypeInfo* hazard_t = rt::type_by_name("obj_par_hazerd");
  const rt::TypeInfo* player_t = rt::type_by_name("obj_player");
  // Closeness to walls: cells near a body cost a little more, so ways keep
  // to the middle of a corridor.
  std::vector<std::uint8_t> near(n, 0);
  for (const rt::Entity* e : rt::world().instances()) {
    if (!e->alive() || e->body < 0 || !pw.exists(e->body)) continue;
    if (player_t && e->is(*player_t)) continue;
    // Gates are handled before the solid test and left out of it, whatever state their body is in,
    // so that opening one needs no rebuild. The cell list may hold repeats; each entry adds one
    // here and set_gate_open takes one off for each, so the counts balance.
    if (gate_t && e->is(*gate_t)) {
      GateCells gc;
      gc.id = e->id;
      gc.gate_id = rt::field_number(*e, "gate_id", 0);
      each_cell_near_body(g, e->body, kDogRadius, [&](int c) { gc.cells.push_back(c); });
      for (int c : gc.cells) ++g.gated[c];
      g.gates.push_back(std::move(gc));
      continue;
    }
    // A body that is switched off is open ground only while its instance is active. A deactivated
    // instance still counts as solid, as do the trees and posts that body_follows_dog names.
    const bool solid = pw.active(e->body) || !e->active() || body_follows_dog(*e);
    if (!solid) continue;
    each_cell_near_body(g, e->body, kDogRadius, [&](int c) { g.solid[c] = 1; });
    each_cell_near_body(g, e->body, kDogRadius + 10, [&](int c) { near[c] = 1; });
  }
  // Done once all bodies are in, since a later one may make a near cell solid. This is a plain
  // assignment, so it must come before the hazard and slow-ground passes, which only raise costs.
  for (std::size_t i = 0; i < n; ++i)
    if (near[i] && !g.solid[i]) g.cost[i] = 1.25f;

  // Standing hazards, grown by the hit box (a 24 x 16 box that turns with
  // the dog: up to 14.4 from its centre) and a margin. Holes and
  // whirlpools swallow only near their centre; their pull and rim are
  // kept clear all the same.
  const rt::TypeInfo* spike_t = rt::type_by_name("obj_spike_ball");
  const rt::TypeInfo* hole_t = rt::type_by_name("obj_hole");
  const rt::TypeInfo* pool_t = rt::type_by_name("obj_whirlpool");
  for (const rt::Entity* e : rt::world().instances()) {
    if (!e->alive() || !hazard_t || !e->is(*hazard_t)) continue;
    bool standing = false;
    double grow = 18;
    if (spike_t && e->is(*spike_t)) {
      // A rolling ball blocks no cells; its lane is priced further down instead.
      standing = !static_cast<const obj_spike_ball*>(e)->moving();
    } else if (hole_t && e->is(*hole_t)) {
      standing = true;
      grow = 16;
    } else if (pool_t && e->is(*pool_t)) {
      standing = true;
      // 1.6 over the hit box's reach, where the default of 18 leaves 3.6.
      grow = 16;
      // The pull reaches 70 units past its area: slow going there.
      each_cell_near_mask(g, *e, 70, [&](int c) { g.cost[c] = std::max(g.cost[c], 3.0f); });
    }
    if (standing) each_cell_near_mask(g, *e, grow, [&](int c) { g.hazard[c] = 1; });
  }

  // Where moving hazards go: the lanes of rolling spike balls (straight on,
  // back from what stops them), the loops of cars and sharks, the reach of
  // fire pipes and bomb piles. Ways cost more there, so they cross a lane
  // instead of running along it; the look-ahead picks the moment.
  const float lane = 4.0f + 2.0f * static_cast<float>(caution);
  // Raises the cost of cells whose centre is inside the circle. It keeps the larger value, so
  // overlapping circles don't add up and their order doesn't matter.
  auto mark_lane = [&](double x, double y, double r, float c) {
    const int x0 = std::max(0, static_cast<int>(std::floor((x - r) / kCell)));
    const int x1 = std::min(g.nx - 1, static_cast<int>(std::floor((x + r) / kCell)));
    const int y0 = std::max(0, static_cast<int>(std::floor((y - r) / kCell)));
    const int y1 = std::min(g.ny - 1, static_cast<int>(std::floor((y + r) / kCell)));
    for (int cy = y0; cy <= y1; ++cy)
      for (int cx = x0; cx <= x1; ++cx) {
        const double dx = (cx + 0.5) * kCell - x, dy = (cy + 0.5) * kCell - y;
        const int i = g.index(cx, cy);
        if (dx * dx + dy * dy <= r * r) g.cost[i] = std::max(g.cost[i], c);
      }
  };
  const rt::TypeInfo* wall_t = rt::type_by_name("obj_par_wall");
  for (const rt::Entity* e : rt::world().instances()) {
    if (!e->alive()) continue;
    if (spike_t && e->is(*spike_t)) {
      const auto* b = static_cast<const obj_spike_ball*>(e);
      if (!b->moving() || !wall_t) continue;
      // Replays the ball's motion on copies, leaving the instance untouched.
      double x = b->x, y = b->y, vx = b->x_speed, vy = b->y_speed;
      // Half the longer side of the scaled mask plus the dog's margin: a 32 unit mask at scale 1
      // gives 16 + 18 = 34.
      const double r = std::max(e->mask.right - e->mask.left, e->mask.bottom - e->mask.top) *
                           std::max(std::fabs(e->image_xscale), std::fabs(e->image_yscale)) / 2 +
                       18;
      // The cap ends a course that neither leaves the room nor closes on itself.
      for (int k = 0; k < 900; ++k) {
        x += vx;
        y += vy;
        if (x < -64 || y < -64 || x > g.width + 64 || y > g.height + 64) break;
        if (rt::world().any_overlap_shape(
                e->mask.place(x, y, e->image_xscale, e->image_yscale, e->image_angle), wall_t, e)) {
          // Both parts flip, so the ball goes back along its own line and doesn't glance off. As
          // they only change sign, the exact comparison of speeds below is sound.
          vx = -vx;
          vy = -vy;
        }
        // Every second step is enough: the radius is at least 18, so neighbouring circles still
        // meet at speeds up to 18 a step.
        if (k % 2 == 0) mark_lane(x, y, r, lane);
        // Back where it began, going the same way: the lane is whole.
        if (k > 2 && std::fabs(x - b->x) < 1e-6 && std::fabs(y - b->y) < 1e-6 &&
            vx == b->x_speed && vy == b->y_speed)
          break;
      }
    } else if (is_type(*e, "obj_car") || is_type(*e, "obj_shark")) {
      const int path = e->path_index;
      // Not on a path: only its surroundings are marked.
      if (path < 0) {
        mark_lane(e->x, e->y, 60, lane);
        continue;
      }
      // Path points are taken relative to the path's first point, then scaled, turned and set down
      // at the instance's own path start.
      const double x0 = rt::path_get_x(path, 0), y0 = rt::path_get_y(path, 0);
      const double a = e->path_orientation * kPi / 180, ca = std::cos(a), sa = std::sin(a);
      // At orientation 90, ca is 0 and sa is 1, so a path point 10 to the right ends up 10 above
      // the start.
      for (int k = 0; k <= 200; ++k) {
        const double t = k / 200.0;
        const double px = (rt::path_get_x(path, t) - x0) * e->path_scale;
        const double py = (rt::path_get_y(path, t) - y0) * e->path_scale;
        // Counter-clockwise on screen with y down.
        mark_lane(e->path_xstart + ca * px + sa * py, e->path_ystart - sa * px + ca * py, 54, lane);
      }
    } else if (is_type(*e, "obj_fire_pipe")) {
      // A fixed circle, priced whether or not it is firing now. Caution adds 1 a level here and 2
      // for lanes: at caution 2 a pipe costs 5 and a lane 8.
      mark_lane(e->x, e->y, 130, 3.0f + static_cast<float>(caution));
    } else if (is_type(*e, "obj_bomb_pile")) {
      mark_lane(e->x, e->y, 110, 2.0f + static_cast<float>(caution));
    }
  }

  // Slow ground: bushes and corn damp the dog.
  for (const char* slow : {"obj_bush", "obj_corn"}) {
    const rt::TypeInfo* t = rt::type_by_name(slow);
    if (!t) continue;
    for (const rt::Entity* e : rt::world().instances())
      if (e->alive() && e->is(*t))
        each_cell_near_mask(g, *e, kDogRadius, [&](int c) { g.cost[c] = std::max(g.cost[c], 1.4f); });
  }
  // The room's edge.
  for (int cy = 0; cy < g.ny; ++cy)
    for (int cx = 0; cx < g.nx; ++cx) {
      const double x = (cx + 0.5) * kCell, y = (cy + 0.5) * kCell;
      // The dog's centre can't come closer to the edge than its radius. This also closes a part
      // cell whose centre lies beyond the room.
      if (x < kDogRadius || y < kDogRadius || x > g.width - kDogRadius || y > g.height - kDogRadius)
        g.solid[g.index(cx, cy)] = 1;
    }
  return g;
}

// Cheapest ways from one cell to the others. The start is not tested, so a search can begin on a
// blocked cell and lead out of it. With stop_at the search ends early, and cells not settled by
// then hold kInf or a distance that may still be too high; only settled ones, the wanted cells
// reached among them, are final.
Field dijkstra(const Grid& g, int from, bool relaxed, const std::vector<int>& stop_at,
               float gate_cost) {
  // A price on gated cells implies the relaxed test, whatever the caller passed.
  if (gate_cost > 0) relaxed = true;
  const std::size_t n = g.solid.size();
  Field f;
  f.dist.assign(n, kInf);
  f.prev.assign(n, -1);
  std::vector<std::uint8_t> want;
  int left = 0;
  if (!stop_at.empty()) {
    want.assign(n, 0);
    // Negative entries are skipped and repeats count once; otherwise the countdown would never
    // reach 0 and the search would run on over the whole room.
    for (int c : stop_at)
      if (c >= 0 && !want[c]) want[c] = 1, ++left;
  }
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> q;
  f.dist[from] = 0;
  q.push({0, from});
  static const int dx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  static const int dy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  auto passable = [&](int c) { return relaxed ? g.free_relaxed(c) : g.free(c); };
  while (!q.empty()) {
    auto [d, c] = q.top();
    q.pop();
    // An outdated entry: the queue can't lower a key, so a cheaper way pushes the cell again and
    // the old entry is dropped here.
    if (d > f.dist[c]) continue;
    if (!want.empty() && want[c]) {
      // A popped cell is final, as no step has a negative cost.
      want[c] = 0;
      if (--left == 0) break;
    }
    const int cx = c % g.nx, cy = c / g.nx;
    for (int k = 0; k < 8; ++k) {
      const int x = cx + dx[k], y = cy + dy[k];
      if (!g.inside(x, y)) continue;
      const int m = g.index(x, y);
      if (!passable(m)) continue;
      // A diagonal step needs both cells beside it passable, or the way would cut across the
      // corner of an obstacle.
      if (k >= 4 && (!passable(g.index(cx + dx[k], cy)) || !passable(g.index(cx, cy + dy[k]))))
        continue;
      // Distance times the mean cost of the two cells, so a step costs the same both ways: from
      // cost 1 straight into a lane of 4 it is 2.5 cell widths.
      const float step = (k >= 4 ? 1.41421356f : 1.0f) * static_cast<float>(kCell) * 0.5f *
                         (g.cost[c] + g.cost[m]);
      float nd = d + step;
      // Charged for each gated cell entered and not once a gate, so a way through three gated
      // cells pays three times.
      if (gate_cost > 0 && g.gated[m] > 0) nd += gate_cost;
      if (nd < f.dist[m]) {
        f.dist[m] = nd;
        f.prev[m] = c;
        q.push({nd, m});
      }
    }
  }
  return f;
}

// Cells from the start to `to`, both included. An unreached or negative target gives an empty
// list, and a target equal to the start gives that one cell.
std::vector<int> trace_path(const Field& f, int to) {
  std::vector<int> p;
  if (to < 0 || f.dist[to] == kInf) return p;
  // The start's back link is -1, which ends the walk.
  for (int c = to; c >= 0; c = f.prev[c]) p.push_back(c);
  std::reverse(p.begin(), p.end());
  return p;
}

}  // namespace bot
