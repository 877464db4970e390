// The windmill's wheel: a five-sided shaft along x and eight twisted sails,
// drawn with txt_metal and culling off. The hub centre is the origin and x
// the turning axis.
#include <cmath>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

void scr_mod_wind_mill_blade() {
  TriList l;
  // Shaft: corners at 180, 252, 324, 36 and 108 degrees from +y toward +z.
  const double r = 1.2, xb = -18.4, xf = 21.6;
  auto at = [&](double x, double deg) {
    return Vec3{x, r * std::cos(geo::rad(deg)), r * std::sin(geo::rad(deg))};
  };
  TriList shaft;
  for (int i = 0; i < 5; ++i) {
    double a = 180 + 72 * i, b = a + 72;
    double ua = 0.2 * i, ub = 0.2 * (i + 1);
    Corner fa = C(at(xf, a), ua, 1), fb = C(at(xf, b), ub, 1);
    Corner ba = C(at(xb, a), ua, 0), bb = C(at(xb, b), ub, 0);
    Vec3 out = at(0, (a + b) / 2);
    // Split from the +x end at the larger angle to the -x end at the smaller.
    tri(shaft, fa, fb, ba, out, 0);
    tri(shaft, fb, bb, ba, out, 0);
  }
  shaft.smooth_normals();
  l.append(shaft);
  TriList end;
  auto ec = [&](double deg) {
    Vec3 p = at(xb, deg);
    return C(p, 0.5462 + 0.05 * (p.y + 1.2), 0.5594 - 0.05 * p.z);
  };
  for (int i = 1; i <= 3; ++i)
    tri(end, ec(180), ec(180 + 72 * i), ec(180 + 72 * (i + 1)), {-1, 0, 0});
  end.flat_normals();
  l.append(end);

  // Sails: the first points to -y; the others are it turned about x in 45
  // degree steps (from -y toward +z), then nudged within the wheel plane.
  const double shift[8][2] = {
      {0, 0},           {-0.0172, 0.12},   {-0.3444, -0.1828}, {0.0098, 0.2344}, {-0.2448, 0.2788},
      {0.0068, 0.0902}, {-0.3488, 0.1788}, {-0.1372, 0.093}};
  for (int s = 0; s < 8; ++s) {
    TriList sail;
    Corner A = C({22, -28, -1.2}, 0, 0), B = C({22, 0, -0.8}, 1, 0), Cc = C({22, 0, 0.8}, 1, 1),
           D = C({25.2, -26.4, 3.2}, 0, 1);
    sail.add(A, B, Cc, 0);
    sail.add(Cc, D, A, 0);
    sail.smooth_normals();
    sail.transform(geo::Rx(-45.0 * s), {0, shift[s][0], shift[s][1]});
    l.append(sail);
  }
  global.mod_wind_mill_blade = geo::write_model(l, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_wind_mill_blade();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_wind_mill_blade", "buildings", run, "txt_metal",
                       prim_triangle_list});
}  // namespace
