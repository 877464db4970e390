// The trophy of the head-up display: a cup with two handles on a stem and a
// round foot, its axis along y with the mouth toward -y. Smooth all over.
#include <cmath>
#include <vector>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"

namespace {

using geo::Vec3;
using Ring = std::vector<Vec3>;

// Eight corners from +x toward +z.
Ring ring8(double y, double r) {
  Ring p;
  for (int k = 0; k < 8; ++k) {
    double a = geo::rad(45.0 * k);
    p.push_back({r * std::cos(a), y, r * std::sin(a)});
  }
  return p;
}

geo::Corner c(const Vec3& p) {
  geo::Corner r;
  r.p = p, r.colour = 65535;
  return r;
}

void band(geo::TriList& l, const Ring& P, const Ring& Q) {
  size_t n = P.size();
  for (size_t k = 0; k < n; ++k) {
    size_t k1 = (k + 1) % n;
    l.add(c(P[k]), c(P[k1]), c(Q[k1]), 0);
    l.add(c(Q[k1]), c(Q[k]), c(P[k]), 0);
  }
}

// Adds the triangle wound so that it faces `out`.
void facing(geo::TriList& l, Vec3 a, Vec3 b, Vec3 d, const Vec3& out) {
  if (geo::dot(geo::cross(b - a, d - a), out) < 0) std::swap(a, b);
  l.add(c(a), c(b), c(d), 0);
}

// An elbow: on each side of z 0 a pentagon through the shared inner corner,
// the side and outer corners before the bend and the outer and side corners
// after it, fanned from the side corner after the bend.
void elbow(geo::TriList& l, const Ring& before, const Ring& after) {
  // Section corners: 0 and 2 in the plane z 0, 1 at z +3, 3 at z -3.
  auto inner = [](const Ring& s, const Vec3& shared) { return s[0] == shared ? 0 : 2; };
  Vec3 shared = before[0] == after[0] || before[0] == after[2] ? before[0] : before[2];
  Vec3 outer_b = before[2 - inner(before, shared)];
  Vec3 outer_a = after[2 - inner(after, shared)];
  for (int side : {1, 3}) {
    Vec3 sb = before[side], sa = after[side];
    Vec3 out{0, 0, side == 1 ? 1.0 : -1.0};
    facing(l, sa, shared, sb, out);
    facing(l, sa, sb, outer_b, out);
    facing(l, sa, outer_b, outer_a, out);
  }
}

geo::TriList left_handle() {
  const Ring up_in = {{-21, -32.4, 0}, {-21, -29.4, 3}, {-21, -26.4, 0}, {-21, -29.4, -3}};
  const Ring up_out = {{-33, -32.4, 0}, {-33, -29.4, 3}, {-33, -26.4, 0}, {-33, -29.4, -3}};
  const Ring out_top = {{-33, -26.4, 0}, {-36, -26.4, 3}, {-39, -26.4, 0}, {-36, -26.4, -3}};
  const Ring out_bot = {{-33, -20.4, 0}, {-36, -20.4, 3}, {-39, -20.4, 0}, {-36, -20.4, -3}};
  const Ring low_out = {
      {-33, -20.4, 0}, {-35.1015, -18.2985, 3}, {-37.2228, -16.1772, 0}, {-35.1015, -18.2985, -3}};
  const Ring low_in = {
      {-8.2523, -1.6919, 0}, {-10.3736, 0.4294, 3}, {-12.4949, 2.5508, 0}, {-10.3736, 0.4294, -3}};
  geo::TriList l;
  band(l, up_in, up_out);
  band(l, out_bot, out_top);
  band(l, low_in, low_out);
  elbow(l, out_bot, low_out);
  elbow(l, up_out, out_top);
  return l;
}

model build(const std::vector<double>&) {
  geo::TriList list;
  Ring lower = ring8(0, 18), mouth = ring8(-36, 24);
  band(list, lower, mouth);
  for (int k = 0; k < 8; ++k) list.add(c(lower[(k + 1) % 8]), c(lower[k]), c({0, 24, 0}), 0);
  geo::TriList left = left_handle();
  list.append(left);
  for (auto t : left.tris()) {
    for (auto& k : t.c) k.p.x = -k.p.x;
    std::swap(t.c[0], t.c[1]);
    list.tris().push_back(t);
  }
  const Ring stem_low = {{3, 33, 0}, {0, 33, 3}, {-3, 33, 0}, {0, 33, -3}};
  const Ring stem_top = {{3, 12, 0}, {0, 12, 3}, {-3, 12, 0}, {0, 12, -3}};
  band(list, stem_low, stem_top);
  Ring rim = ring8(36, 12);
  for (int k = 0; k < 8; ++k) list.add(c(rim[k]), c(rim[(k + 1) % 8]), c({0, 30, 0}), 0);
  list.smooth_normals();
  global.mod_trophy = geo::write_model(list, geo::Writer::normal_color);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_trophy", "pickups", build, "txt_white", prim_triangle_list});

}  // namespace
