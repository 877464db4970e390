#include "runtime/mask.hpp"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {
constexpr double kPi = 3.14159265358979323846;

// Projection radius of the box on the axis (ax, ay).
double radius_on(const OrientedBox& b, double ax, double ay) {
  return b.hw * std::abs(b.ux * ax + b.uy * ay) + b.hh * std::abs(b.vx * ax + b.vy * ay);
}

// Strict separation test along one axis; touching counts as separated.
bool separated(const OrientedBox& a, const OrientedBox& b, double ax, double ay) {
  double d = std::abs((b.cx - a.cx) * ax + (b.cy - a.cy) * ay);
  return d >= radius_on(a, ax, ay) + radius_on(b, ax, ay) - 1e-9;
}
}  // namespace

OrientedBox Mask::place(double x, double y, double xscale, double yscale, double angle) const {
  OrientedBox o;
  if (none) return o;
  o.valid = true;
  // Scale first (a negative scale mirrors the rectangle about the origin).
  double l = left * xscale, r = right * xscale, t = top * yscale, b = bottom * yscale;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  double lcx = (l + r) / 2, lcy = (t + b) / 2;
  o.hw = (r - l) / 2;
  o.hh = (b - t) / 2;
  // Counter-clockwise on screen with y pointing down.
  double c = 1, s = 0;
  if (angle != 0) {
    double a = angle * kPi / 180.0;
    c = std::cos(a);
    s = std::sin(a);
  }
  o.ux = c;
  o.uy = -s;
  o.vx = s;
  o.vy = c;
  o.cx = x + lcx * o.ux + lcy * o.vx;
  o.cy = y + lcx * o.uy + lcy * o.vy;
  return o;
}

Box OrientedBox::bounds() const {
  double ex = hw * std::abs(ux) + hh * std::abs(vx);
  double ey = hw * std::abs(uy) + hh * std::abs(vy);
  return Box{cx - ex, cy - ey, cx + ex, cy + ey};
}

bool OrientedBox::overlaps(const OrientedBox& o) const {
  if (!valid || !o.valid) return false;
  if (hw <= 0 || hh <= 0 || o.hw <= 0 || o.hh <= 0) return false;
  return !separated(*this, o, ux, uy) && !separated(*this, o, vx, vy) &&
         !separated(*this, o, o.ux, o.uy) && !separated(*this, o, o.vx, o.vy);
}

bool OrientedBox::overlaps_box(const Box& b) const {
  OrientedBox o;
  o.valid = true;
  o.cx = (b.left + b.right) / 2;
  o.cy = (b.top + b.bottom) / 2;
  o.hw = (b.right - b.left) / 2;
  o.hh = (b.bottom - b.top) / 2;
  return overlaps(o);
}

bool OrientedBox::overlaps_circle(double px, double py, double r) const {
  if (!valid || r < 0) return false;
  // The circle centre in the box's frame, clamped to the box.
  double dx = px - cx, dy = py - cy;
  double lx = dx * ux + dy * uy, ly = dx * vx + dy * vy;
  double qx = std::clamp(lx, -hw, hw), qy = std::clamp(ly, -hh, hh);
  double ex = lx - qx, ey = ly - qy;
  return ex * ex + ey * ey <= r * r && hw > 0 && hh > 0;
}

bool OrientedBox::contains(double px, double py) const {
  if (!valid) return false;
  double dx = px - cx, dy = py - cy;
  double lx = dx * ux + dy * uy, ly = dx * vx + dy * vy;
  // Half-open like Box::contains: the left and top edges belong to the box.
  return lx >= -hw - 1e-9 && lx < hw - 1e-9 && ly >= -hh - 1e-9 && ly < hh - 1e-9;
}

double box_gap(const Box& a, const Box& b) {
  double dx = std::max({0.0, b.left - a.right, a.left - b.right});
  double dy = std::max({0.0, b.top - a.bottom, a.top - b.bottom});
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace rt
