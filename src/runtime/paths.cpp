/*
 * Stores paths by index and moves entities along them. Each entity carries its own progress, a
 * fraction of the path's length, and a start offset in the room. path_start sets both,
 * path_advance adds one step's share to the fraction, and placed turns the fraction into a room
 * position by way of point_at, applying scale, turn and offset. The store is one list shared by
 * the whole program, and its indexes hold until paths_clear empties it.
 */
#include "runtime/paths.hpp"

#include <cmath>
#include <memory>

namespace rt {
namespace {
constexpr double kPi = 3.14159265358979323846;

// Each path has its own allocation, so a pointer from path_get stays good while path_add makes the
// list grow.
std::vector<std::unique_ptr<Path>>& store() {
  static std::vector<std::unique_ptr<Path>> s;
  return s;
}

// Four points make four sides when closed and three when open; two closed points make two, there
// and back.
int segments(const Path& p) {
  int n = static_cast<int>(p.points.size());
  if (n < 2) return 0;
  return p.closed ? n : n - 1;
}

const PathPoint& seg_end(const Path& p, int i) {
  return p.points[(i + 1) % p.points.size()];
}

double seg_len(const Path& p, int i) {
  const PathPoint& a = p.points[i];
  const PathPoint& b = seg_end(p, i);
  return std::hypot(b.x - a.x, b.y - a.y);
}

PathPoint point_at(const Path& p, double pos) {
  if (p.points.empty()) return {};
  if (p.points.size() == 1) return p.points[0];
  double total = 0;
  for (int i = 0; i < segments(p); ++i) total += seg_len(p, i);
  if (total <= 0) return p.points[0];
  if (pos < 0) pos = 0;
  if (pos > 1) pos = 1;
  double want = pos * total;
  for (int i = 0; i < segments(p); ++i) {
    double l = seg_len(p, i);
    if (want <= l || i == segments(p) - 1) {
      double t = l > 0 ? std::min(1.0, want / l) : 0;
      const PathPoint& a = p.points[i];
      const PathPoint& b = seg_end(p, i);
      return PathPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    want -= l;
  }
  return p.points.back();
}

// Where the instance stands at its path position.
PathPoint placed(const Entity& e, const Path& p, double pos) {
  PathPoint q = point_at(p, pos);
  PathPoint o = p.points.empty() ? PathPoint{} : p.points[0];
  double dx = (q.x - o.x) * e.path_scale, dy = (q.y - o.y) * e.path_scale;
  double a = e.path_orientation * kPi / 180.0;
  double c = std::cos(a), s = std::sin(a);
  if (e.path_orientation == 0) c = 1, s = 0;
  // Counter-clockwise on screen, y downward.
  return PathPoint{e.path_xstart + dx * c + dy * s, e.path_ystart - dx * s + dy * c};
}

}  // namespace

int path_add(std::string name, std::vector<PathPoint> points, bool closed) {
  store().push_back(std::make_unique<Path>(Path{std::move(name), std::move(points), closed}));
  return static_cast<int>(store().size()) - 1;
}

int path_set(std::string name, std::vector<PathPoint> points, bool closed) {
  const int i = path_find(name);
  if (i < 0) return path_add(std::move(name), std::move(points), closed);
  store()[i]->points = std::move(points);
  store()[i]->closed = closed;
  return i;
}

int path_find(std::string_view name) {
  for (std::size_t i = 0; i < store().size(); ++i)
    if (store()[i] && store()[i]->name == name) return static_cast<int>(i);
  return -1;
}

const Path* path_get(int index) {
  if (index < 0 || index >= static_cast<int>(store().size())) return nullptr;
  return store()[index].get();
}

void paths_clear() {
  store().clear();
}

int path_get_number(int path) {
  const Path* p = path_get(path);
  return p ? static_cast<int>(p->points.size()) : 0;
}

double path_get_point_x(int path, int n) {
  const Path* p = path_get(path);
  if (!p || n < 0 || n >= static_cast<int>(p->points.size())) return 0;
  return p->points[n].x;
}

double path_get_point_y(int path, int n) {
  const Path* p = path_get(path);
  if (!p || n < 0 || n >= static_cast<int>(p->points.size())) return 0;
  return p->points[n].y;
}

double path_get_length(int path) {
  const Path* p = path_get(path);
  if (!p) return 0;
  double total = 0;
  for (int i = 0; i < segments(*p); ++i) total += seg_len(*p, i);
  return total;
}

double path_get_x(int path, double pos) {
  const Path* p = path_get(path);
  return p ? point_at(*p, pos).x : 0;
}

double path_get_y(int path, double pos) {
  const Path* p = path_get(path);
  return p ? point_at(*p, pos).y : 0;
}

void path_start(Entity& e, int path, double speed, PathEnd end, bool absolute) {
  const Path* p = path_get(path);
  if (!p || p->points.empty()) {
    // An unknown or empty path also ends the one being followed.
    path_end(e);
    return;
  }
  e.path_index = path;
  e.path_speed = speed;
  e.path_endaction = end;
  e.path_position = speed < 0 ? 1 : 0;
  PathPoint o = p->points[0];
  if (absolute) {
    e.path_xstart = o.x;
    e.path_ystart = o.y;
    PathPoint q = placed(e, *p, e.path_position);
    e.x = q.x;
    e.y = q.y;
  } else {
    // The path's point at the start position lies on the instance.
    e.path_xstart = e.path_ystart = 0;
    // With the start offset at zero, placed gives the bare position of the start point. On an
    // unturned, unscaled path from x 0 to 100 followed backward by an instance at 300, q.x is 100
    // and the offset becomes 200. Scale and orientation must be set before this.
    PathPoint q = placed(e, *p, e.path_position);
    e.path_xstart = e.x - q.x;
    e.path_ystart = e.y - q.y;
  }
}

void path_end(Entity& e) {
  e.path_index = -1;
  e.path_speed = 0;
}

void path_advance(Entity& e) {
  const Path* p = path_get(e.path_index);
  if (!p) return;
  double len = path_get_length(e.path_index) * std::abs(e.path_scale);
  if (len <= 0) return;
  double ox = e.x, oy = e.y;
  // The scaled length turns units into a fraction: speed 5 on 200 units adds 0.025.
  e.path_position += e.path_speed / len;
  if (e.path_position >= 1 || e.path_position < 0) {
    bool forward = e.path_position >= 1;
    // How far the step went past the end, negative when backward: 1.03 gives 0.03, and -0.03 stays
    // as it is. Restart then goes on at 0.03 or 0.97, reverse at 0.97 or 0.03.
    double over = forward ? e.path_position - 1 : e.path_position;
    PathPoint first = placed(e, *p, 0), last = placed(e, *p, 1);
    switch (e.path_endaction) {
      case PathEnd::stop:
        e.path_position = forward ? 1 : 0;
        {
          PathPoint q = placed(e, *p, e.path_position);
          e.x = q.x, e.y = q.y;
        }
        path_end(e);
        if (e.x != ox || e.y != oy) e.direction = point_direction(ox, oy, e.x, e.y);
        return;
      case PathEnd::restart:
        e.path_position = forward ? over : 1 + over;
        break;
      case PathEnd::continue_:
        // Go on from where the path ended: shift it by its end-to-start offset.
        if (forward) {
          e.path_xstart += last.x - first.x;
          e.path_ystart += last.y - first.y;
          e.path_position = over;
        } else {
          e.path_xstart -= last.x - first.x;
          e.path_ystart -= last.y - first.y;
          e.path_position = 1 + over;
        }
        break;
      case PathEnd::reverse:
        e.path_speed = -e.path_speed;
        e.path_position = forward ? 1 - over : -over;
        break;
    }
    // A step longer than the whole path can still leave the fraction outside 0..1 here.
    if (e.path_position < 0) e.path_position = 0;
    if (e.path_position > 1) e.path_position = 1;
  }
  PathPoint q = placed(e, *p, e.path_position);
  e.x = q.x;
  e.y = q.y;
  if (e.x != ox || e.y != oy) e.direction = point_direction(ox, oy, e.x, e.y);
}

double point_direction(double x1, double y1, double x2, double y2) {
  // y is negated because it grows downward: a target straight above gives 90. The fold lifts
  // atan2's negative half, so -90 becomes 270.
  if (x1 == x2 && y1 == y2) return 0;
  double d = std::atan2(-(y2 - y1), x2 - x1) * 180.0 / kPi;
  return d < 0 ? d + 360 : d;
}

double point_distance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

double lengthdir_x(double len, double dir) {
  return len * std::cos(dir * kPi / 180.0);
}
double lengthdir_y(double len, double dir) {
  return -len * std::sin(dir * kPi / 180.0);
}

}  // namespace rt
