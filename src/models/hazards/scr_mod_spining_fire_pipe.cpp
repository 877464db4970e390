// The fire pipe: a pentagonal pipe with hexagonal flanges, lying across a
// pentagonal axle post. The origin is the post's foot, the pivot it turns on.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"
#include "models/hazards/hazard_models.hpp"

namespace {
using geo::Vec3;

geo::Corner at(Vec3 p, double u, double v) {
  geo::Corner c;
  c.p = p, c.u = u, c.v = v;
  return c;
}

enum Group { post_sides, post_top, body, rim_left, rim_right, face };

// Makes one flange, a slab from x = lo to x = hi about the centre y 0, z 4. Corner 0 is the
// lowest, at z 0.85, and the numbering goes round by way of +y. The end faces take group -1; only
// the rim uses `rim`.
void add_flange(geo::TriList& list, double lo, double hi, double rim_u0, double face_c, int rim) {
  const double H[6][2] = {{0, 0.85}, {3.1177, 2.425},  {3.1177, 5.575},
                          {0, 7.15}, {-3.1177, 5.575}, {-3.1177, 2.425}};
  // The exact compare works because x is always lo or hi itself. v follows m without a wrap and
  // falls from 5/30 at m = 1 to 1/30 at m = 5.
  auto rim_at = [&](int m, double x) {
    return at({x, H[m % 6][0], H[m % 6][1]}, x == lo ? rim_u0 : rim_u0 + 0.05, (6.0 - m) / 30);
  };
  auto face_at = [&](double x, double y, double z) {
    return at({x, y, z}, face_c - 0.0025 * (z - 4), 0.1 - 0.01 * y);
  };
  for (int m = 0; m < 6; ++m) {
    // The two lower sides that meet at the bottom corner have no rim.
    if (m >= 1 && m <= 4) {
      list.add(rim_at(m, lo), rim_at(m + 1, lo), rim_at(m + 1, hi), rim);
      list.add(rim_at(m + 1, hi), rim_at(m, hi), rim_at(m, lo), rim);
    }
    const double* a = H[m];
    const double* b = H[(m + 1) % 6];
    list.add(face_at(lo, a[0], a[1]), face_at(lo, 0, 4), face_at(lo, b[0], b[1]), -1);
    list.add(face_at(hi, b[0], b[1]), face_at(hi, 0, 4), face_at(hi, a[0], a[1]), -1);
  }
}
}  // namespace

void scr_mod_spining_fire_pipe() {
  geo::TriList list;
  auto post = [](int k) {
    double a = geo::rad(72.0 * (k % 5));
    return Vec3{1.5 * std::cos(a), 1.5 * std::sin(a), 0};
  };
  for (int k = 0; k < 5; ++k) {
    Vec3 f0 = post(k), f1 = post(k + 1);
    Vec3 t0 = f0 + Vec3{0, 0, 6.5}, t1 = f1 + Vec3{0, 0, 6.5};
    // post() wraps at 5 so that the last side closes exactly on the first point, but v counts on
    // down to 0.4 instead of jumping back to 0.6.
    double v0 = 0.6 - 0.04 * k, v1 = 0.6 - 0.04 * (k + 1);
    list.add(at(f0, 0.4, v0), at(f1, 0.4, v1), at(t1, 0.6, v1), post_sides);
    list.add(at(t1, 0.6, v1), at(t0, 0.6, v0), at(f0, 0.4, v0), post_sides);
    auto top = [](Vec3 p) { return at(p, 0.5 + 0.02 * p.y, 0.5 - 0.02 * p.x); };
    list.add(top(t1), top({0, 0, 6.5}), top(t0), post_top);
  }
  // Corner 0 points straight down, at z 4.15 - 2.4 = 1.75, which leaves a flat side on top at
  // about z 6.09; the post's top at 6.5 stands clear of it.
  auto ring = [](int j, double x) {
    double a = geo::rad(-90.0 + 72.0 * (j % 5));
    return Vec3{x, 2.4 * std::cos(a), 4.15 + 2.4 * std::sin(a)};
  };
  for (int j = 0; j < 5; ++j) {
    double v0 = 1 - 0.2 * j, v1 = 1 - 0.2 * (j + 1);
    list.add(at(ring(j, -10), 0, v0), at(ring(j + 1, -10), 0, v1), at(ring(j + 1, 10), 1, v1),
             body);
    list.add(at(ring(j + 1, 10), 1, v1), at(ring(j, 10), 1, v0), at(ring(j, -10), 0, v0), body);
  }
  // The body has no ends of its own: the flanges' inner faces, at x -10 and 10, close it.
  add_flange(list, -11, -10, 0, 0.015, rim_left);
  add_flange(list, 10, 11, 0.95, 0.965, rim_right);
  // The post's top and the flange faces are flat: one plane each.
  for (auto& t : list.tris())
    if (t.group == post_top) t.group = -1;
  // Needs every triangle with its final group, so it comes after the regrouping and before the
  // write.
  list.smooth_normals();
  global.mod_spining_fire_pipe = geo::write_model(list, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_spining_fire_pipe();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_spining_fire_pipe", "hazards", run, "txt_fire_pipe",
                       prim_triangle_list});
}  // namespace
