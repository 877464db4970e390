// A boulder: a sphere of radius 10 whose lattice is snapped to whole units,
// so it reads as a lumpy, faceted stone. The origin is the rolling centre.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"
#include "models/hazards/hazard_models.hpp"

namespace {
using geo::Vec3;

// Snapped (x, y) where an ideal coordinate lies half-way: per column, on
// the rings at z -9 and 9, at z -5 and at z 5.
struct HalfWay {
  int column;
  double xy9[2], xym5[2], xy5[2];
};
constexpr HalfWay kHalfWay[] = {
    {1, {4, 2}, {8, 4}, {8, 4}},       {2, {2, 4}, {4, 7}, {4, 8}},
    {4, {-2, 4}, {-4, 8}, {-4, 8}},    {5, {-4, 2}, {-8, 4}, {-8, 4}},
    {7, {-4, -2}, {-8, -4}, {-8, -4}}, {8, {-3, -4}, {-4, -7}, {-4, -7}},
    {10, {2, -4}, {4, -7}, {4, -8}},   {11, {4, -3}, {7, -4}, {7, -4}},
};

Vec3 lattice(int k, int s) {
  s %= 12;
  if (k == 0) return {0, 0, -10};
  if (k == 6) return {0, 0, 10};
  double th = geo::rad(30.0 * k), ph = geo::rad(30.0 * s);
  Vec3 p{std::round(10 * std::sin(th) * std::cos(ph)), std::round(10 * std::sin(th) * std::sin(ph)),
         std::round(-10 * std::cos(th))};
  for (const HalfWay& h : kHalfWay) {
    if (h.column != s) continue;
    const double* xy = k == 1 || k == 5 ? h.xy9 : k == 2 ? h.xym5 : k == 4 ? h.xy5 : nullptr;
    if (xy) p.x = xy[0], p.y = xy[1];
  }
  return p + Vec3{};  // no negative zero
}

double longitude(double x, double y) {
  double a = std::atan2(y, x) * 180 / geo::kPi;
  return a < 0 ? a + 360 : a;
}

// A ring corner takes the longitude of its own snapped position; the seam
// column 12 takes 360 so that u never jumps inside a triangle.
geo::Corner ring_corner(int k, int s) {
  geo::Corner c;
  c.p = lattice(k, s);
  double phi = s == 12 ? 360 : longitude(c.p.x, c.p.y);
  c.u = 1 - phi / 360;
  c.v = std::acos(c.p.z / geo::length(c.p)) / geo::kPi;
  return c;
}

// A pole corner takes the longitude of the midpoint of the ring corners.
geo::Corner pole(int k, const geo::Corner& a, const geo::Corner& b) {
  geo::Corner c;
  c.p = lattice(k, 0);
  Vec3 m = (a.p + b.p) * 0.5;
  double phi = longitude(m.x, m.y);
  c.u = 1 - phi / 360;
  c.v = k == 0 ? 1 : 0;
  return c;
}
}  // namespace

void scr_mod_rock_round() {
  geo::TriList list;
  for (int s = 0; s < 12; ++s) {
    for (int k = 1; k <= 5; ++k) {
      geo::Corner a = ring_corner(k, s), b = ring_corner(k, s + 1);
      geo::Corner up = k == 5 ? pole(6, a, b) : ring_corner(k + 1, s + 1);
      geo::Corner down = k == 1 ? pole(0, a, b) : ring_corner(k - 1, s);
      list.add(a, b, up, 0);
      list.add(b, a, down, 0);
    }
  }
  list.smooth_normals();
  global.mod_rock_round = geo::write_model(list, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_rock_round();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_rock_round", "hazards", run, "txt_boulder", prim_triangle_list});
}  // namespace
