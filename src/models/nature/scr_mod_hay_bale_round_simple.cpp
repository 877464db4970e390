// The round hay bale: an eight-sided roll lying along x, sagging onto the
// ground, with a shallow dome at each end.
#include "engine/model_scripts.hpp"
#include "models/nature/plant_models.hpp"
#include "models/nature/plant_parts.hpp"

namespace {

using geo::Vec3;

// By theta / 45: outer and inner ring (y, z), end texture of each ring.
struct RingCorner {
  double oy, oz, iy, iz, ou, ov, iu, iv;
};
const RingCorner kRing[8] = {
    {21, 14.7, 16.8, 14.7, 0, 0.5, 0.1, 0.5},
    {14.8493, 31.6493, 11.8794, 28.6794, 0.1464, 0.1464, 0.2172, 0.2172},
    {0, 37.8, 0, 33.6, 0.5, 0, 0.5, 0.1},
    {-14.8493, 31.6493, -11.8794, 28.6794, 0.8536, 0.1464, 0.7828, 0.2172},
    {-21, 14.7, -16.8, 14.7, 1, 0.5, 0.9, 0.5},
    {-14.8493, 1.9507, -11.8794, 4.9207, 0.8536, 0.8536, 0.7828, 0.7828},
    {0, 0, 0, 4.2, 0.5, 1, 0.5, 0.9},
    {14.8493, 1.9507, 11.8794, 4.9207, 0.1464, 0.8536, 0.2172, 0.7828},
};

geo::Corner outer(int theta, double x, double u, double v) {
  const RingCorner& r = kRing[(theta / 45) % 8];
  return plants::at({x, r.oy, r.oz}, u, v);
}
geo::Corner outer_end(int theta, double x) {
  const RingCorner& r = kRing[(theta / 45) % 8];
  return plants::at({x, r.oy, r.oz}, r.ou, r.ov);
}
geo::Corner inner_end(int theta, double x) {
  const RingCorner& r = kRing[(theta / 45) % 8];
  return plants::at({x, r.iy, r.iz}, r.iu, r.iv);
}

// One end: the ring from the body to the cap, then the cap.
geo::TriList end_at_plus_x() {
  geo::TriList l;
  for (int j = 0; j < 8; ++j) {
    int a = (180 + 45 * j) % 360, b = a + 45;
    l.add(outer_end(a, 21), outer_end(b, 21), inner_end(b, 27.3));
    l.add(inner_end(b, 27.3), inner_end(a, 27.3), outer_end(a, 21));
  }
  const int cap[6][3] = {{135, 45, 90}, {135, 0, 45},    {0, 135, 180},
                         {315, 0, 180}, {225, 270, 315}, {225, 315, 180}};
  for (const auto& c : cap)
    l.add(inner_end(c[0], 27.3), inner_end(c[1], 27.3), inner_end(c[2], 27.3));
  return l;
}

}  // namespace

model scr_mod_hay_bale_round_simple(double tint) {
  geo::TriList list;
  for (int j = 0; j < 8; ++j) {
    int a = (180 + 45 * j) % 360, b = a + 45;
    double ua = j / 8.0, ub = (j + 1) / 8.0;
    geo::Corner A = outer(a, -21, ua, 0), B = outer(b, -21, ub, 0);
    geo::Corner C = outer(b, 21, ub, 1), D = outer(a, 21, ua, 1);
    list.add(A, B, C);
    list.add(C, D, A);
  }
  geo::TriList plus = end_at_plus_x();
  list.append(plus);
  // The other end mirrors it; swapping two corners keeps it facing out.
  for (geo::Tri t : plus.tris()) {
    std::swap(t.c[0], t.c[1]);
    for (auto& c : t.c) c.p.x = -c.p.x;
    list.add(t.c[0], t.c[1], t.c[2]);
  }
  for (auto& t : list.tris()) t.group = 0;
  list.smooth_normals();
  return plants::write_tinted(list, tint);
}

namespace {
model run(const std::vector<double>& args) {
  return scr_mod_hay_bale_round_simple(args.empty() ? 16777215 : args[0]);
}
POBBEL_REGISTER_MODEL(
    {"scr_mod_hay_bale_round_simple", "plants", run, "txt_hay", prim_triangle_list, {16777215}});
}  // namespace
