// The vase: a ten-sided body of revolution with a foot, a wide belly, a
// narrow neck and a flared mouth closed by a shallow funnel.
#include <cmath>

#include "engine/model_scripts.hpp"
#include "models/nature/plant_parts.hpp"
#include "models/yard/yard_models.hpp"

namespace {

using geo::Vec3;

struct Ring {
  double z, r, v;
};
const Ring kRings[4] = {{0, 5.6, 1}, {6, 8, 0.75}, {14, 2.8, 0.25}, {17, 4.8, 0.125}};

Vec3 ring_corner(const Ring& r, int k) {
  return plants::dir(36 * (k % 10)) * r.r + Vec3{0, 0, r.z};
}

const double kMouthUV[10][2] = {
    {0.8209, 0.1399}, {0.8072, 0.1526}, {0.7712, 0.1605}, {0.7267, 0.1605}, {0.6907, 0.1526},
    {0.6769, 0.1399}, {0.6907, 0.1272}, {0.7267, 0.1194}, {0.7712, 0.1194}, {0.8072, 0.1272}};

}  // namespace

model scr_mod_vase_simple(double tint) {
  geo::TriList list;
  for (int band = 0; band < 3; ++band) {
    const Ring &lo = kRings[band], &up = kRings[band + 1];
    for (int k = 0; k < 10; ++k) {
      // u falls from 1 to 0 once around; the seam is at corner 0.
      double u0 = 1 - k / 10.0, u1 = 1 - (k + 1) / 10.0;
      geo::Corner l0 = plants::at(ring_corner(lo, k), u0, lo.v);
      geo::Corner l1 = plants::at(ring_corner(lo, k + 1), u1, lo.v);
      geo::Corner u1c = plants::at(ring_corner(up, k + 1), u1, up.v);
      geo::Corner u0c = plants::at(ring_corner(up, k), u0, up.v);
      list.add(l0, l1, u1c, 0);
      list.add(u1c, u0c, l0, 0);
    }
  }
  geo::Corner centre = plants::at({0, 0, 16}, 0.7489, 0.1399);
  for (int i = 0; i < 10; ++i) {
    int k = (5 + i) % 10, k1 = (k + 1) % 10;
    list.add(centre, plants::at(ring_corner(kRings[3], k), kMouthUV[k][0], kMouthUV[k][1]),
             plants::at(ring_corner(kRings[3], k1), kMouthUV[k1][0], kMouthUV[k1][1]), 1);
  }
  list.smooth_normals();
  return plants::write_tinted(list, tint);
}

namespace {
model run(const std::vector<double>& args) {
  return scr_mod_vase_simple(args.empty() ? 16777215 : args[0]);
}
POBBEL_REGISTER_MODEL(
    {"scr_mod_vase_simple", "yard", run, "txt_vase", prim_triangle_list, {16777215}});
}  // namespace
