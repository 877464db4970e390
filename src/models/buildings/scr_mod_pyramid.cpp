// The stepped pyramid: nine tiers and a door block on the +y side, in
// txt_dirt. The origin sits under the capstone's (-x, -y) corner and the
// footprint runs -8..9: the drawer's overlay offsets rely on exactly that.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

namespace {

constexpr int kFoot = 10267320;  // #B8AA9C, where a face meets the ground or ledge

// Corner colour of tier faces: the foot colour where v is 0.
Corner tc(const Vec3& p, double u, double v) {
  return C(p, u, v, v == 0 ? kFoot : kWhite);
}

// The four sides of a box x0..x1, y0..y1, z0..z1, u running counterclockwise
// seen from above (toward +x on the +y face), v from 0 at the foot to vt.
// `skip` leaves faces out: bit 0 +y, 1 +x, 2 -y, 3 -x.
void sides(TriList& l, double x0, double x1, double y0, double y1, double z0, double z1, double vt,
           unsigned skip = 0) {
  struct F {
    Vec3 s, e, out;
  } f[4] = {{{x0, y1, 0}, {x1, y1, 0}, {0, 1, 0}},
            {{x1, y1, 0}, {x1, y0, 0}, {1, 0, 0}},
            {{x1, y0, 0}, {x0, y0, 0}, {0, -1, 0}},
            {{x0, y0, 0}, {x0, y1, 0}, {-1, 0, 0}}};
  for (int i = 0; i < 4; ++i) {
    if (skip & (1u << i)) continue;
    double w = geo::length(f[i].e - f[i].s);
    Vec3 lo{0, 0, z0}, hi{0, 0, z1};
    quad(l, tc(f[i].s + lo, 0, 0), tc(f[i].e + lo, w, 0), tc(f[i].e + hi, w, vt),
         tc(f[i].s + hi, 0, vt), f[i].out);
  }
}

}  // namespace

void scr_mod_pyramid() {
  // Side v at the top edge, per tier.
  const double side_v[9] = {1.0625, 1.0714, 1.0833, 1.1, 1.125, 1.1667, 1.25, 1, 1};
  TriList l;
  for (int n = 1; n <= 9; ++n) {
    double lo = n - 9, hi = 10 - n, z0 = n - 1, z1 = n, w = hi - lo;
    quad(l, tc({lo, lo, z1}, 0, 0), tc({hi, lo, z1}, w, 0), tc({hi, hi, z1}, w, w),
         tc({lo, hi, z1}, 0, w), {0, 0, 1});
    sides(l, lo, hi, lo, hi, z0, z1, side_v[n - 1]);
  }
  // Door block. The lintel is white all over; it has no back and no underside.
  {
    TriList lintel;
    quad(lintel, C({-1.5, 8, 1.5}, 0, 0), C({1.5, 8, 1.5}, 3, 0), C({1.5, 10, 1.5}, 3, 2),
         C({-1.5, 10, 1.5}, 0, 2), {0, 0, 1});
    sides(lintel, -1.5, 1.5, 8, 10, 1, 1.5, 0.5, 1u << 2);
    lintel.set_colour(kWhite);
    l.append(lintel);
  }
  // Jambs: front and outer side shade like a tier side; the inner side,
  // deep in the doorway, is the foot colour throughout.
  for (int s = 0; s < 2; ++s) {
    double x0 = s == 0 ? -1.5 : 1, x1 = s == 0 ? -1 : 1.5;
    unsigned inner = s == 0 ? 1u << 1 : 1u << 3;
    sides(l, x0, x1, 9, 10, 0, 1, 1, (1u << 2) | inner);
    TriList in;
    sides(in, x0, x1, 9, 10, 0, 1, 1, 0xFu & ~inner);
    in.set_colour(kFoot);
    l.append(in);
  }
  l.smooth_normals();
  global.mod_pyramid = geo::write_model(l, geo::Writer::normal_texture_color);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_pyramid();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_pyramid", "buildings", run, "txt_dirt", prim_triangle_list});
}  // namespace
