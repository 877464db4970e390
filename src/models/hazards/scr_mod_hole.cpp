// A pit: a 12-sided funnel seen from inside, a cover disc just above the
// ground that shows the hole from above, and a floor plane far below.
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
}  // namespace

void scr_mod_hole() {
  const double mouth = 16.875, base = mouth * 0.75;
  // The wall strip runs forward across two sides and back across the next two.
  const double strip_u[4] = {0.66015625, 0.77734375, 0.89453125, 0.77734375};
  auto ring = [](double r, int k, double z) {
    double a = geo::rad(30.0 * (k % 12));
    return Vec3{r * std::cos(a), r * std::sin(a), z};
  };
  geo::TriList list;
  for (int k = 0; k < 12; ++k) {
    double u0 = strip_u[k % 4], u1 = strip_u[(k + 1) % 4];
    auto M0 = at(ring(mouth, k, -1), u0, 0.0531), M1 = at(ring(mouth, k + 1, -1), u1, 0.0531);
    auto B0 = at(ring(base, k, -81), u0, 1), B1 = at(ring(base, k + 1, -81), u1, 1);
    list.add(M1, B1, B0, 0);
    list.add(B0, M0, M1, 0);
  }
  list.add(at({-31, 14, -81}, 0.8125, 0.984375), at({0, -35, -81}, 0.8125, 0.984375),
           at({27, 22, -81}, 0.8125, 0.984375), 0);
  auto cover = [](Vec3 p) { return at(p, 0.28125 + p.x / 60, 0.28125 + p.y / 60); };
  for (int k = 0; k < 12; ++k)
    list.add(cover(ring(mouth, k + 1, 2.25)), cover({0, 0, 2.25}), cover(ring(mouth, k, 2.25)), 0);
  auto floor = [](double x, double y) {
    return at({x, y, -88}, 0.671875 + x / 1500, 0.109375 + y / 1500);
  };
  auto A = floor(-111, -99), B = floor(112.5, -102), C = floor(108, 117), D = floor(-115.5, 117);
  list.add(A, B, D, 0);
  list.add(B, C, D, 0);
  list.smooth_normals();
  global.mod_hole = geo::write_model(list, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_hole();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_hole", "hazards", run, "txt_hole", prim_triangle_list});
}  // namespace
