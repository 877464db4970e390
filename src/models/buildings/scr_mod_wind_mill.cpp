// The windmill tower: four angle legs along the edges of a leaning frustum,
// two flat ring frames between them and a drum lying on top, drawn with
// txt_wind_mill. The footprint is centred on (1.4, 1.4), not the origin.
#include <cmath>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

namespace {

// Frustum: base square lo0..hi0 at z 0, every side leaning in 1 in 10.
constexpr double kLo = -17.2, kHi = 20, kTop = 80;
double lo_at(double z) {
  return kLo + 0.1 * z;
}
double hi_at(double z) {
  return kHi - 0.1 * z;
}

// A flat square ring at height z, four mitred strips, top faces only.
void frame(TriList& l, double z, double olo, double ohi, double ilo, double ihi) {
  // Corners counterclockwise from (+x, -y): each strip starts at one.
  const Vec3 o[4] = {{ohi, olo, z}, {ohi, ohi, z}, {olo, ohi, z}, {olo, olo, z}};
  const Vec3 i[4] = {{ihi, ilo, z}, {ihi, ihi, z}, {ilo, ihi, z}, {ilo, ilo, z}};
  for (int k = 0; k < 4; ++k) {
    int n = (k + 1) % 4;
    quad(l, C(o[k], 1, 0), C(o[n], 1, 1), C(i[n], 0, 1), C(i[k], 0, 0), {0, 0, 1});
  }
}

}  // namespace

void scr_mod_wind_mill() {
  TriList l;
  // Legs: two 4-wide flanges per corner, lying in the two side planes.
  const double sx[4] = {1, 1, -1, -1}, sy[4] = {1, -1, -1, 1};
  for (int k = 0; k < 4; ++k) {
    auto corner = [&](double z) {
      return Vec3{sx[k] > 0 ? hi_at(z) : lo_at(z), sy[k] > 0 ? hi_at(z) : lo_at(z), z};
    };
    Vec3 b = corner(0), t = corner(kTop);
    // The flange in the x side plane runs along y toward the other corner.
    Vec3 alongy{0, -sy[k] * 4, 0}, alongx{-sx[k] * 4, 0, 0};
    Vec3 outx{sx[k] * 0.995, 0, 0.0995}, outy{0, sy[k] * 0.995, 0.0995};
    quad(l, C(b, 1, 0), C(b + alongy, 0, 0), C(t + alongy, 0, 1), C(t, 1, 1), outx);
    quad(l, C(b, 1, 0), C(b + alongx, 0, 0), C(t + alongx, 0, 1), C(t, 1, 1), outy);
  }
  frame(l, 20, -14.8, 17.6, -13.6, 16.4);
  frame(l, 48.8, -12, 14.8, -10.8, 13.6);
  l.flat_normals();

  // Drum: a 12-sided prism along x, open along its bottom. Corners every
  // 30 degrees from +y toward +z; the sides run from -60 to 240 degrees.
  TriList drum;
  const double r = 10.8, cy = 1.2, cz = 81.2, x0 = 12, x1 = -9.2;
  const double side_v[11] = {0.0052, 0.0885, 0.1719, 0.2552, 0.3385, 0.4688,
                             0.6145, 0.7448, 0.8281, 0.9115, 0.9948};
  auto at = [&](double x, double deg) {
    return Vec3{x, cy + r * std::cos(geo::rad(deg)), cz + r * std::sin(geo::rad(deg))};
  };
  for (int i = 0; i < 10; ++i) {
    double a = -60 + 30 * i, b = a + 30;
    Corner pa = C(at(x0, a), 0, side_v[i]), pb = C(at(x0, b), 0, side_v[i + 1]);
    Corner qa = C(at(x1, a), 1, side_v[i]), qb = C(at(x1, b), 1, side_v[i + 1]);
    // Split from the +x end at the larger angle to the -x end at the smaller.
    Vec3 out = at(0, (a + b) / 2) - Vec3{0, cy, cz};
    tri(drum, pa, pb, qa, out, 0);
    tri(drum, pb, qb, qa, out, 0);
  }
  drum.smooth_normals();
  l.append(drum);
  // Ends: fans from the bottom corner, flat projections of the disc.
  TriList ends;
  for (int e = 0; e < 2; ++e) {
    double x = e == 0 ? x0 : x1;
    auto ec = [&](double deg) {
      Vec3 p = at(x, deg);
      if (e == 0) return C(p, 0.6559 - 0.025 * (p.y - 1.2), 0.2891 + 0.025 * (92 - p.z));
      return C(p, 0.3441 + 0.025 * (p.y - 1.2), 0.0703 + 0.025 * (92 - p.z));
    };
    for (int i = 1; i <= 10; ++i)
      tri(ends, ec(270), ec(270 + 30 * i), ec(270 + 30 * (i + 1)), {e == 0 ? 1.0 : -1.0, 0, 0});
  }
  ends.flat_normals();
  l.append(ends);
  global.mod_wind_mill = geo::write_model(l, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_wind_mill();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_wind_mill", "buildings", run, "txt_wind_mill", prim_triangle_list});
}  // namespace
