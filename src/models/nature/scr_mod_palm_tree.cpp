// The palm: a bent five-sided trunk, sixteen fronds in four sets and two
// coconuts under the crown.
#include <cmath>

#include "engine/model_scripts.hpp"
#include "models/nature/plant_models.hpp"
#include "models/nature/plant_parts.hpp"

namespace {

using geo::Vec3;
using plants::at;

// Each side is a quad from the floor ring to the middle ring plus one triangle up to the apex, 15
// triangles in all. The bend comes from the centres: x goes from -1.5 at the floor to -5.2 at z
// 25, then back to 1.5 at z 52.
void trunk(geo::TriList& list) {
  Vec3 base[5], mid[5];
  for (int k = 0; k < 5; ++k) {
    base[k] = Vec3{-1.5, 0.5, 0} + plants::dir(72 * k) * 5.5;
    mid[k] = Vec3{-5.2, 0.4, 25} + plants::dir(72 * k) * 4.4;
  }
  const Vec3 apex{1.5, -0.5, 52};
  // Indexed like the ring corners. Corner 0 needs a second base u, 0.1059, for the last side,
  // while the middle ring uses 0.0978 there on both sides.
  const double base_u[5] = {0.0945, 0.0703, 0.0461, 0.0219, 0.0734};
  const double mid_u[5] = {0.0978, 0.0655, 0.0435, 0.0215, 0.0682};
  for (int k = 0; k < 5; ++k) {
    int k1 = (k + 1) % 5;
    // The last side closes the wrap: its base corner 0 takes the far edge.
    double u1 = k == 4 ? 0.1059 : base_u[k1];
    list.add(at(base[k], base_u[k], 0.7813), at(base[k1], u1, 0.7813),
             at(mid[k1], mid_u[k1], 0.6812));
    list.add(at(mid[k1], mid_u[k1], 0.6812), at(mid[k], mid_u[k], 0.6812),
             at(base[k], base_u[k], 0.7813));
  }
  for (int k = 0; k < 5; ++k) {
    int k1 = (k + 1) % 5;
    list.add(at(mid[k], mid_u[k], 0.6812), at(mid[k1], mid_u[k1], 0.6812),
             at(apex, 0.0469, 0.4063));
  }
}

// root, near a, near b, far b, far a, tip
using Frond = Vec3[6];
// Height 52 at the root matches the trunk's apex, so a change to either one has to be carried over
// to the other.
const Frond kArched = {{0, 1, 52},     {-14, -1, 63}, {-10, -16, 63},
                       {-29, -24, 63}, {-36, -8, 63}, {-47, -22, 52}};
const Frond kDrooping = {{-0.7071, 0.7071, 52},   {-10.1924, -13.6066, 55},
                         {3.2426, -21.3848, 55},  {-4.5355, -38.4767, 51},
                         {-20.799, -32.1127, 51}, {-15.6777, -48.7904, 41}};
const Frond kLow = {{0.9066, 0.8369, 51.8847},   {11.9982, 9.1243, 50.2235},
                    {3.8983, 18.295, 48.0952},   {13.7658, 27.2124, 40.4116},
                    {24.3556, 18.2668, 42.1529}, {23.8579, 28.8783, 30.0721}};
const Frond kRaised = {{-0.0542, -0.0523, 52.6764}, {-2.2353, -9.1715, 64.8167},
                       {11.198, -11.6153, 64.3674}, {10.459, -26.2406, 72.7951},
                       {-4.736, -25.2212, 74.8604}, {3.9049, -40.6631, 75.0287}};
// Same corner order as Frond, so the two must be reordered together. Down the picture v runs from
// 0.9813 at the root to 0 at the tip.
const double kFrondUV[6][2] = {{0.4344, 0.9813}, {0.375, 0.7188},  {0.8438, 0.7031},
                               {0.7813, 0.2031}, {0.3438, 0.3438}, {0.4375, 0}};

// Quarter turns about the z axis through the origin, done by swapping coordinates so that no
// rounding creeps in: {-14, -1, 63} at 90 becomes {1, -14, 63}. An angle outside 90, 180 and 270
// leaves the point unturned.
Vec3 turn(const Vec3& p, int deg) {
  switch (deg) {
    case 90:
      return {-p.y, p.x, p.z};
    case 180:
      return {-p.x, -p.y, p.z};
    case 270:
      return {p.y, -p.x, p.z};
    default:
      return p;
  }
}

// The shift is added after the turn, so it is in model axes whatever the angle.
void frond(geo::TriList& list, const Frond& f, int deg, const Vec3& shift = {}) {
  geo::Corner c[6];
  for (int i = 0; i < 6; ++i) c[i] = at(turn(f[i], deg) + shift, kFrondUV[i][0], kFrondUV[i][1]);
  // These names index c, so their order has to follow the corner order of Frond.
  enum { root, near_a, near_b, far_b, far_a, tip };
  list.add(c[near_a], c[near_b], c[root]);
  list.add(c[near_a], c[far_b], c[near_b]);
  list.add(c[far_a], c[far_b], c[near_a]);
  list.add(c[far_a], c[tip], c[far_b]);
}

// A six-sided tapered drum without a bottom face; the upper ring is 0.64 times as wide as the
// lower.
void coconut(geo::TriList& list, const Vec3& shift) {
  const double r = 1.5 * std::sqrt(3.0);
  Vec3 bottom[6], top[6];
  for (int k = 0; k < 6; ++k) {
    bottom[k] = Vec3{0, -2, 49.5} + plants::dir(60 * k) * r + shift;
    top[k] = Vec3{0, -2, 52.5} + plants::dir(60 * k) * (0.64 * r) + shift;
  }
  // Takes k + 1 rather than the wrapped k1, so the last side runs on from 0.9622 to 0.9939 instead
  // of back to 0.8039.
  auto col = [](int j) { return geo::round4(0.8039 + j * 0.19 / 6); };
  for (int k = 0; k < 6; ++k) {
    int k1 = (k + 1) % 6;
    list.add(at(bottom[k], col(k), 0.12), at(bottom[k1], col(k + 1), 0.12),
             at(top[k1], col(k + 1), 0.06));
    // The lid is a fan around top[3]. Sides 2 and 3 already touch that corner and would give
    // triangles of no area.
    if (k == 0 || k == 1 || k == 4 || k == 5)
      list.add(at(top[k], col(k), 0.06), at(top[k1], col(k + 1), 0.06), at(top[3], col(k + 1), 0));
    list.add(at(top[k1], col(k + 1), 0.06), at(top[k], col(k), 0.06), at(bottom[k], col(k), 0.12));
  }
}

}  // namespace

model scr_mod_palm_tree(double tint) {
  geo::TriList list;
  trunk(list);
  // The shift moves this root from (0, 1, 52) to (1, 0, 52), the point where the 270 degree copy
  // also starts.
  frond(list, kArched, 0, {1, -1, 0});
  for (int deg : {270, 180, 90}) frond(list, kArched, deg);
  for (int deg : {0, 270, 180, 90}) frond(list, kDrooping, deg);
  coconut(list, {});
  coconut(list, {1, 4, -1});
  for (int deg : {0, 180, 90, 270}) frond(list, kLow, deg);
  for (int deg : {0, 270, 180, 90}) frond(list, kRaised, deg);
  // Has to come after the last part is added and before the smoothing that reads the groups.
  for (auto& t : list.tris()) t.group = 0;  // smoothed over the whole model, by position
  list.smooth_normals();
  return plants::write_tinted(list, tint);
}

namespace {
model run(const std::vector<double>& args) {
  return scr_mod_palm_tree(args.empty() ? 16777215 : args[0]);
}
POBBEL_REGISTER_MODEL(
    {"scr_mod_palm_tree", "plants", run, "txt_palm_tree", prim_triangle_list, {16777215}});
}  // namespace
