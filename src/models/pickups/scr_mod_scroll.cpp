// The fact scroll: a strip of paper with both ends rolled up in opposite
// senses (an S in side view), every triangle written once for each face of
// the paper. The alpha argument goes into every vertex.
#include <cmath>
#include <vector>

#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"

namespace {

using geo::Vec3;

const double kColX[4] = {7.5, 3.5, -3.5, -7.5};
const double kColU[4] = {0, 0.25, 0.75, 1};
const double kColR[4] = {2.5, 2, 2, 2.5};

// Stations of an arm: 0 is the sheet edge, then the roll's 45..315 degree
// stations of the -y arm. v is in 256ths of the image.
constexpr int kEdge = 0;
int station(int deg) {
  return deg / 45;
}  // 45 -> 1, ..., 315 -> 7
const int kArmV[8] = {109, 167, 181, 195, 209, 223, 239, 255};

struct Pt {
  Vec3 p;
  double u, v;
};

// Point of the -y arm (minus) or the +y arm at column c and station s; the
// +y arm's station s is the -y arm's turned a half turn about x.
Pt arm(bool minus, int c, int s) {
  double r = kColR[c];
  double y, z;
  if (s == kEdge) {
    y = minus ? (r == 2.5 ? -2.5 : -3) : (r == 2.5 ? 3 : 3.5);
    z = minus ? 3.5 : -4;
  } else {
    double a = geo::rad(45.0 * s);
    y = -8.5 + r * std::cos(a);
    z = 4 + r * std::sin(a);
    if (!minus) y = -y, z = -z;
  }
  return {{kColX[c], y, z}, kColU[c], kArmV[s] / 256.0};
}

geo::Corner corner(const Pt& p) {
  geo::Corner c;
  c.p = p.p, c.u = p.u, c.v = p.v;
  return c;
}

// Step 1 of the list for one arm, with its station pairs given as (s, t),
// s nearer the roll's free end.
void arm_strips(geo::TriList& l, bool minus, const int (*pairs)[2]) {
  for (int a = 0; a < 3; ++a) {
    int b = a + 1;
    for (int k = 0; k < 7; ++k) {
      int s = pairs[k][0], t = pairs[k][1];
      l.add(corner(arm(minus, a, s)), corner(arm(minus, a, t)), corner(arm(minus, b, t)));
      l.add(corner(arm(minus, b, t)), corner(arm(minus, b, s)), corner(arm(minus, a, s)));
    }
  }
}

geo::Tri reversed(const geo::Tri& t, bool negate) {
  geo::Tri r = t;
  r.c[0] = t.c[2], r.c[2] = t.c[0];
  if (negate)
    for (auto& c : r.c) c.n = -c.n;
  return r;
}

model build(const std::vector<double>& args) {
  double alpha = args.empty() ? 1 : args[0];
  // Stations named by degrees: the -y roll's 45..315 map to 1..7.
  const int minus_pairs[7][2] = {{station(180), station(135)}, {station(135), station(90)},
                                 {station(90), station(45)},   {station(45), kEdge},
                                 {station(315), station(270)}, {station(270), station(225)},
                                 {station(225), station(180)}};
  // The +y arm's stations at 0, 315, ..., 45 degrees are the -y arm's at
  // 180, 135, ..., 225.
  auto plus = [&](int deg) { return station((deg + 180) % 360); };
  const int plus_pairs[7][2] = {
      {plus(0), plus(315)},  {plus(315), plus(270)}, {plus(270), plus(225)}, {plus(225), kEdge},
      {plus(135), plus(90)}, {plus(90), plus(45)},   {plus(45), plus(0)}};
  geo::TriList minus_arm, sheet, plus_arm;
  arm_strips(minus_arm, true, minus_pairs);
  arm_strips(plus_arm, false, plus_pairs);
  auto edge = [&](int c, bool minus_edge) {
    Pt p = arm(minus_edge, c, kEdge);
    p.v = minus_edge ? 109 / 256.0 : 0;
    return corner(p);
  };
  const int sheet_tris[6][3][2] = {{{2, 0}, {3, 1}, {2, 1}}, {{2, 0}, {3, 0}, {3, 1}},
                                   {{2, 0}, {2, 1}, {1, 1}}, {{1, 1}, {1, 0}, {2, 0}},
                                   {{1, 1}, {0, 1}, {0, 0}}, {{0, 0}, {1, 0}, {1, 1}}};
  for (auto& t : sheet_tris)
    sheet.add(edge(t[0][0], t[0][1]), edge(t[1][0], t[1][1]), edge(t[2][0], t[2][1]));

  // The upper face of the paper: the outside of the -y roll, the top of the
  // sheet and the inside of the +y roll (the +y arm's back triangles).
  geo::TriList upper;
  upper.append(minus_arm);
  upper.append(sheet);
  for (const auto& t : plus_arm.tris()) upper.tris().push_back(reversed(t, false));
  for (auto& t : upper.tris()) t.group = 0;
  upper.smooth_normals();

  geo::TriList front;
  for (size_t i = 0; i < 48; ++i) front.tris().push_back(upper.tris()[i]);
  for (size_t i = 48; i < upper.size(); ++i)
    front.tris().push_back(reversed(upper.tris()[i], true));
  geo::TriList list = front;
  for (const auto& t : front.tris()) list.tris().push_back(reversed(t, true));
  list.set_colour(16777215, alpha);
  return geo::write_model(list, geo::Writer::normal_texture_color);
}

POBBEL_REGISTER_MODEL({"scr_mod_scroll", "pickups", build, "txt_scroll", prim_triangle_list, {1}});

}  // namespace
