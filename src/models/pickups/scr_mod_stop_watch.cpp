// The stop watch of the head-up display: a twelve-sided yellow case with a
// dial, two hands, a translucent glass, a silver back and two buttons.
#include <cmath>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"

namespace {

using geo::Vec3;

// Red is the low byte: 65535 is 0x00FFFF, full red and green, and 16776960 is 0xFFFF00, full green
// and blue.
constexpr int kSilver = 12632256, kDarkGrey = 4210752, kYellow = 65535, kCyan = 16776960;
// Smoothing groups: the band, back and glass shade as one.
enum { kCase = 0, kDial, kInner, kHand1, kHand2, kStem1, kStem2, kSides1, kSides2, kCaps = 20 };

geo::Corner polar(double rho, double deg, double z, int colour, double alpha = 1) {
  geo::Corner c;
  c.p = {rho * std::cos(geo::rad(deg)), rho * std::sin(geo::rad(deg)), z};
  c.colour = colour, c.alpha = alpha;
  return c;
}

// About 31.18, so the case tapers by 4.82 from its widest ring at z 0 to the rings at z 9 and -9.
const double kInnerR = 36 * std::cos(geo::rad(30));
geo::Corner E(double a) {
  return polar(36, a, 0, kYellow);
}
geo::Corner U(double a, int colour = kYellow, double alpha = 1) {
  return polar(kInnerR, a, 9, colour, alpha);
}
geo::Corner L(double a, int colour = kYellow) {
  return polar(kInnerR, a, -9, colour);
}
geo::Corner D(double a, int colour) {
  return polar(kInnerR, a, 4.5, colour);
}

geo::Corner at(const Vec3& p, int colour) {
  geo::Corner c;
  c.p = p, c.colour = colour;
  return c;
}

// A frame for parts that stick out of the case: u points outward and t is u turned a quarter turn.
// A point lies s along u, on a circle of radius rho where phi 0 is toward t and 90 toward +z.
struct Axis {
  Vec3 u, t;
  Vec3 at(double s, double rho, double phi) const {
    double f = geo::rad(phi);
    return u * s + t * (rho * std::cos(f)) + Vec3{0, 0, rho * std::sin(f)};
  }
};

Axis axis(double deg) {
  double a = geo::rad(deg);
  return {{std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}};
}

// A five-sided tube without end caps. With k 1 it runs from 33.75, inside the case, to 38.25,
// where the button's inner cap covers it.
void stem(geo::TriList& l, double deg, double k, int group) {
  Axis ax = axis(deg);
  double rho = 2.25 * k, si = 36 - 2.25 * k, so = 36 + 2.25 * k;
  for (int i = 0; i < 5; ++i) {
    double f = 90 - 72.0 * i, fn = f - 72;
    auto O = [&](double p) { return at(ax.at(so, rho, p), kSilver); };
    auto I = [&](double p) { return at(ax.at(si, rho, p), kSilver); };
    l.add(O(f), O(fn), I(fn), group);
    l.add(I(fn), I(f), O(f), group);
  }
}

// Starts where the stem of the same k ends: k 1 spans 38.25 to 47.25. The two caps take caps_group
// and caps_group + 1, so each button needs a pair of its own.
void button(geo::TriList& l, double deg, double k, int sides_group, int caps_group) {
  Axis ax = axis(deg);
  double rho = 4.5 * k, si = 36 + 2.25 * k, so = 36 + 11.25 * k;
  for (int j = 0; j < 8; ++j) {
    double p = 90 - 45.0 * j, pn = p - 45;
    int side = j % 2 == 0 ? kDarkGrey : kSilver;
    auto O = [&](double a, int c) { return at(ax.at(so, rho, a), c); };
    auto I = [&](double a, int c) { return at(ax.at(si, rho, a), c); };
    l.add(O(p, side), O(pn, side), I(pn, side), sides_group);
    l.add(I(pn, side), I(p, side), O(p, side), sides_group);
    l.add(O(p, kSilver), at(ax.at(so, 0, 0), kSilver), O(pn, kSilver), caps_group);
    l.add(I(pn, kSilver), at(ax.at(si, 0, 0), kSilver), I(p, kSilver), caps_group + 1);
  }
}

model build(const std::vector<double>&) {
  geo::TriList list;
  for (int i = 0; i < 12; ++i) {
    double a = -75 + 30.0 * i, b = a + 30;
    list.add(L(a), L(b), E(b), kCase);
    list.add(E(a), E(b), U(b), kCase);
    list.add(E(b), E(a), L(a), kCase);
    list.add(U(b), U(a), E(a), kCase);
  }
  for (int i = 0; i < 12; ++i) {
    double a = -135 - 30.0 * i;
    list.add(D(a, kDarkGrey), D(a + 30, kDarkGrey), at({0, 0, 4.5}, kDarkGrey), kDial);
  }
  // Corners run in the opposite order to the dial's, which turns this fan toward -z.
  for (int i = 0; i < 12; ++i) {
    double a = -135 - 30.0 * i;
    list.add(L(a + 30, kSilver), L(a, kSilver), at({0, 0, -9}, kSilver), kCase);
  }
  for (int i = 0; i < 12; ++i) {
    double a = -45 + 30.0 * i, b = a + 30;
    list.add(D(a, kDarkGrey), U(a, kDarkGrey), D(b, kDarkGrey), kInner);
    list.add(U(a, kDarkGrey), U(b, kDarkGrey), D(b, kDarkGrey), kInner);
  }
  // Both hands lie between the dial at 4.5 and the rim at 9, with tips about 25.46 from the
  // centre, at 150 and 15 degrees. The second's base is 3.18 wide, half the first's.
  list.add(at({-4.3467, -1.1647, 6.75}, kSilver), at({-1.1647, 4.3467, 6.75}, kSilver),
           at({-22.0454, 12.7279, 6.75}, kSilver), kHand1);
  list.add(at({2.6617, 2.3605, 6.75}, kSilver), at({3.4854, -0.7134, 6.75}, kSilver),
           at({24.5887, 6.5885, 6.75}, kSilver), kHand2);
  // The glass is a shallow cone rising from the rim to z 13.5. It follows the dial and hands in
  // the list so that it blends over them.
  for (int i = 0; i < 12; ++i) {
    double a = -135 - 30.0 * i;
    geo::Corner apex = at({0, 0, 13.5}, kCyan);
    apex.alpha = 0.5;
    list.add(U(a, kCyan, 0.5), U(a + 30, kCyan, 0.5), apex, kCase);
  }
  stem(list, -75, 1, kStem1);
  button(list, -75, 1, kSides1, kCaps);
  stem(list, -105, 0.75, kStem2);
  button(list, -105, 0.75, kSides2, kCaps + 2);
  list.smooth_normals();
  global.mod_stop_watch = geo::write_model(list, geo::Writer::normal_color);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_stop_watch", "pickups", build, "txt_white", prim_triangle_list});

}  // namespace
