// The star fish: a low five-armed tent over a star outline on the ground,
// one smooth shell, pink on top and darker at the rim. Drawn with
// txt_noise (txt_noise_dark in the shade).
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

namespace {

constexpr int kRim = 5987289, kTop = 8421631;  // #D95B5B and #FF8080

// Seen from straight above: one texture copy over 30 x 30 units.
Corner sc(double x, double y, double z) {
  return C({x, y, z}, 0.5 + x / 30, 0.5 + y / 30, z > 0 ? kTop : kRim);
}

struct Arm {
  double p0[2], p1[2];  // plateau edge
  double crest[2];
  double t0[2], t1[2];  // tip corners: t0 beside the valley v0 next to p0
  double v0[2], v1[2];
};

}  // namespace

void scr_mod_star_fish() {
  TriList l;
  const Vec3 up{0, 0, 1};
  // Plateau: a fan from (0, 5).
  tri(l, sc(0, 5, 3), sc(3, 1, 3), sc(1.9, -2, 3), up, 0);
  tri(l, sc(0, 5, 3), sc(1.9, -2, 3), sc(-1.9, -2, 3), up, 0);
  tri(l, sc(0, 5, 3), sc(-1.9, -2, 3), sc(-3, 1, 3), up, 0);
  const Arm arms[3] = {
      {{1.9, -2}, {-1.9, -2}, {0, -10}, {1.9, -12}, {-1.9, -12}, {3.8, -4}, {-3.8, -4}},
      {{3, 1}, {1.9, -2}, {11, -2}, {14, -1}, {13, -4}, {6, 3}, {3.8, -4}},
      {{0, 5}, {3, 1}, {7, 11}, {7, 14}, {9, 11}, {0, 7}, {6, 3}},
  };
  // The -y arm is its own mirror; the other two come with their mirrors.
  for (int a = 0; a < 3; ++a) {
    for (double m : {1.0, -1.0}) {
      if (a == 0 && m < 0) continue;
      const Arm& r = arms[a];
      auto P = [&](const double* p, double z) { return sc(m * p[0], p[1], z); };
      Corner c = P(r.crest, 2);
      tri(l, P(r.p0, 3), P(r.p1, 3), c, up, 0);
      // Flanks, split from the crest to the valley.
      tri(l, P(r.p0, 3), c, P(r.v0, 0), up, 0);
      tri(l, c, P(r.t0, 0), P(r.v0, 0), up, 0);
      tri(l, P(r.p1, 3), c, P(r.v1, 0), up, 0);
      tri(l, c, P(r.t1, 0), P(r.v1, 0), up, 0);
      tri(l, c, P(r.t0, 0), P(r.t1, 0), up, 0);
    }
  }
  l.smooth_normals();
  global.mod_star_fish = geo::write_model(l, geo::Writer::normal_texture_color);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_star_fish();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_star_fish", "waterside", run, "txt_noise", prim_triangle_list});
}  // namespace
