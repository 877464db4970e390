// The apple: a dimpled body of revolution with a brown stem, coloured per
// vertex and shaded smooth.
#include <cmath>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"

namespace {

using geo::Vec3;

constexpr int kOrange = 33023, kRed = 19967, kGreen = 43622, kBrown = 16512;

// The apple's own frame: centre of the widest ring, its axis toward the
// stem, the across axis and up.
Vec3 frame(double u, double v, double w) {
  const double s = std::sqrt(0.5);
  Vec3 c{2 * std::sqrt(2.0), -std::sqrt(2.0), 0};
  return c + Vec3{s, -s, 0} * u + Vec3{s, s, 0} * v + Vec3{0, 0, 1} * w;
}

struct Ring {
  double u, p, q, r;
  Vec3 at(int j) const {
    double a = geo::rad(30.0 * (j % 12));
    return frame(u, p + r * std::cos(a), q + r * std::sin(a));
  }
};

// Skin colours by ring (1..5) and point; the poles are orange.
const char* const kSkin[5] = {"OOORRRRRRROO", "GGOORRRRROOG", "GGGORRRROOGG", "GGGOORROOOGG",
                              "OOOOOOOOOOOO"};

int skin(int ring, int j) {
  if (ring <= 0 || ring >= 6) return kOrange;
  switch (kSkin[ring - 1][j % 12]) {
    case 'R':
      return kRed;
    case 'G':
      return kGreen;
    default:
      return kOrange;
  }
}

model build(const std::vector<double>&) {
  // Ring 0 and ring 6 stand for the two poles.
  const Ring body[7] = {{-16, 0, 0, 0}, {-20.2568, 0, 0, 8}, {-11.2, 0, 0, 13.8568},
                        {0, 0, 0, 16},  {8, 0, 0, 13.8568},  {13.8568, 0, 0, 8},
                        {12.8, 0, 0, 0}};
  geo::TriList list;
  auto bc = [&](int ring, int j) {
    geo::Corner c;
    c.p = body[ring].at(j);
    c.colour = skin(ring, j);
    return c;
  };
  for (int col = 0; col < 12; ++col) {
    int j = (6 + col) % 12, jn = (j + 1) % 12;
    for (int k = 1; k <= 5; ++k) {
      list.add(bc(k, j), bc(k, jn), bc(k + 1, jn), 0);
      list.add(bc(k, jn), bc(k, j), bc(k - 1, j), 0);
    }
  }
  const Ring base{12.8, -1.6, 1.6, 1.6}, top{22.4, -3.072, 5.376, 2.304};
  auto sc = [&](const Ring& r, int j) {
    geo::Corner c;
    c.p = r.at(j);
    c.colour = kBrown;
    return c;
  };
  for (int col = 0; col < 12; ++col) {
    int j = (5 - col + 12) % 12, jn = (j + 1) % 12;
    list.add(sc(top, j), sc(base, j), sc(base, jn), 0);
    list.add(sc(base, jn), sc(top, jn), sc(top, j), 0);
    // The cap is a fan about point 10 of the top ring.
    if (j != 9 && j != 10) list.add(sc(top, jn), sc(top, 10), sc(top, j), 0);
  }
  list.smooth_normals();
  global.mod_apple = geo::write_model(list, geo::Writer::normal_color);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_apple", "food", build, "txt_white", prim_triangle_list});

}  // namespace
