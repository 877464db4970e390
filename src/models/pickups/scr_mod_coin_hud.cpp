// The head-up display's coin: a closed twelve-sided coin, 1 thick, whose
// axis leans 40 degrees toward +y. Flat faces, smooth rim.
#include <cmath>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"

namespace {

using geo::Vec3;

const Vec3 kE1{1, 0, 0};
const Vec3 kE2{0, std::cos(geo::rad(40)), -std::sin(geo::rad(40))};
const Vec3 kN{0, std::sin(geo::rad(40)), std::cos(geo::rad(40))};
const Vec3 kBack = Vec3{0, -std::cos(geo::rad(30)), -std::sin(geo::rad(30))} * 0.5;
const Vec3 kFront = kBack + kN;

// Rim v by ring angle: up the strip over the first half, back down over the
// second, with a seam where the last side closes on the first.
double rim_v(int k) {
  static const double kSecondHalf[6] = {0.1281, 0.2469, 0.3656, 0.4531, 0.5406, 0.6438};
  if (k <= 6) return 0.6406 - 30.0 * k / 300.0;
  return kSecondHalf[k - 7];
}

model build(const std::vector<double>&) {
  geo::TriList list;
  auto ring = [&](bool front, int k, bool rim) {
    double a = geo::rad(30.0 * k);
    geo::Corner c;
    c.p = (front ? kFront : kBack) + kE1 * (5 * std::cos(a)) + kE2 * (5 * std::sin(a));
    if (rim) {
      c.u = front ? 0.9906 : 0.9219;
      c.v = rim_v(k);
    } else {
      c.u = 0.503 + 0.3983 * std::cos(a);
      c.v = 0.5037 + 0.4402 * std::sin(a);
      c.n = front ? kN : -kN;
    }
    return c;
  };
  auto centre = [&](bool front) {
    geo::Corner c;
    c.p = front ? kFront : kBack;
    c.u = 0.503, c.v = 0.5037;
    c.n = front ? kN : -kN;
    return c;
  };
  std::vector<size_t> rim_tris;
  for (int k = 0; k < 12; ++k) {
    int b = k + 1;
    rim_tris.push_back(list.size());
    list.add(ring(false, k, true), ring(false, b, true), ring(true, b, true), 0);
    rim_tris.push_back(list.size());
    list.add(ring(true, b, true), ring(true, k, true), ring(false, k, true), 0);
    list.add(ring(false, k, false), centre(false), ring(false, b, false), -2);
    list.add(ring(true, b, false), centre(true), ring(true, k, false), -2);
  }
  geo::TriList rims;
  for (size_t i : rim_tris) rims.tris().push_back(list.tris()[i]);
  rims.smooth_normals();
  for (size_t k = 0; k < rim_tris.size(); ++k) list.tris()[rim_tris[k]] = rims.tris()[k];
  global.mod_coin_hud = geo::write_model(list, geo::Writer::normal_texture);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_coin_hud", "pickups", build, "txt_coin", prim_triangle_list});

}  // namespace
