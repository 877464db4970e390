// The hot dog: a bent sausage in the groove of a bun, with a ketchup ribbon
// along its top. Laid out in the hot dog's own frame, 35 degrees off y.
#include <array>
#include <cmath>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"

namespace {

using geo::Vec3;

constexpr int kSausage = 6192842, kSausageMid = 3759020, kSausageDark = 2901637;
constexpr int kBunLight = 8302535, kBun = 6988991, kBunDark = 5412020, kBunDarkest = 4225429;
constexpr int kKetchup = 166;

// Ring corners in ring order: top (the groove in the bun), upper right,
// lower right, bottom, lower left, upper left.
constexpr int kTop = 0, kUR = 1, kLR = 2, kBottom = 3, kLL = 4, kUL = 5;
constexpr double kCornerDeg[6] = {90, 30, -30, -90, -150, 150};

// Frame point (u, v, z) in model coordinates.
Vec3 to_model(const Vec3& f) {
  const double c = std::cos(geo::rad(35)), s = std::sin(geo::rad(35));
  return {f.x * c - f.y * s, f.x * s + f.y * c, f.z};
}

// Turns a frame point 5 degrees about the line along u through (vp, zp),
// so that both ends rise.
Vec3 bend(const Vec3& p, double vp, double zp) {
  const double c = std::cos(geo::rad(5)), s = std::sin(geo::rad(5));
  double dv = p.y - vp, dz = p.z - zp;
  if (p.y > vp) return {p.x, vp + dv * c - dz * s, zp + dv * s + dz * c};
  return {p.x, vp + dv * c + dz * s, zp - dv * s + dz * c};
}

struct Ring {
  std::array<Vec3, 6> p;  // frame points
  std::array<int, 6> colour;
};

Vec3 corner(double v, double centre, double r, int k) {
  double a = geo::rad(kCornerDeg[k]);
  return {r * std::cos(a), v, centre + r * std::sin(a)};
}

// The sausage's rings after the bend: 0 middle, 1/2 the + end and cap,
// 3/4 the - end and cap; tips apart.
struct Tube {
  Ring ring[5];
  Vec3 tip_plus, tip_minus;
  int tip_colour;
};

Tube sausage() {
  Tube t;
  const double centre = 3.75;
  const double vs[5] = {0, 15, 17.25, -15, -17.25};
  const double rs[5] = {4.5, 4.5, 3.41, 4.5, 3.41};
  for (int i = 0; i < 5; ++i) {
    for (int k = 0; k < 6; ++k) {
      Vec3 p = corner(vs[i], centre, rs[i], k);
      // The middle ring is not bent; its bottom corner is only used by the bun.
      if (i != 0) p = bend(p, 0, centre);
      t.ring[i].p[k] = p;
      bool low = k == kLR || k == kLL;
      int c = low ? kSausageMid : kSausage;
      if (k == kBottom) c = (i == 1 || i == 3) ? kSausageDark : kSausageMid;
      t.ring[i].colour[k] = c;
    }
  }
  t.tip_plus = bend({0, 18.75, centre}, 0, centre);
  t.tip_minus = bend({0, -18.75, centre}, 0, centre);
  t.tip_colour = kSausage;
  return t;
}

Tube bun(const Tube& s) {
  auto stretch = [](Vec3 p, double dv) {
    return Vec3{1.5625 * p.x, p.y + dv, 1.5625 * (p.z - 3.75) - 0.1875};
  };
  Tube b;
  const double dv[5] = {0, 2.25, 2.25, -2.25, -2.25};
  // The groove corner's move per ring: the middle and both end rings move
  // toward +v, the caps outward.
  const Vec3 groove[5] = {
      {0, 0.75, -7.5}, {0, 0.75, -7.5}, {0, 0.75, -5.25}, {0, 0.75, -7.5}, {0, -0.75, -5.25}};
  for (int i = 0; i < 5; ++i) {
    for (int k = 0; k < 6; ++k) {
      Vec3 p = s.ring[i].p[k];
      if (i == 0 && k == kBottom) p = {0, 0, -0.75};
      p = stretch(p, dv[i]);
      if (k == kTop) p = p + groove[i];
      b.ring[i].p[k] = p;
      int c = kBun;
      if (k == kUR || k == kUL) c = kBunLight;
      if (k == kTop) c = i == 0 ? kBunDarkest : kBunDark;
      b.ring[i].colour[k] = c;
    }
  }
  b.tip_plus = stretch(s.tip_plus, 2.25);
  b.tip_minus = stretch(s.tip_minus, -2.25);
  b.tip_colour = kBunLight;
  return b;
}

geo::Corner at(const Ring& r, int k) {
  geo::Corner c;
  c.p = to_model(r.p[k]);
  c.colour = r.colour[k];
  return c;
}

// A tube face (a, b) between the inner ring i and the outer ring o; both
// sides split along a of i to b of o.
void tube_face(geo::TriList& l, const Ring& i, const Ring& o, int a, int b, bool plus) {
  if (plus) {
    l.add(at(i, a), at(i, b), at(o, b), 0);
    l.add(at(o, b), at(o, a), at(i, a), 0);
  } else {
    l.add(at(i, b), at(i, a), at(o, b), 0);
    l.add(at(o, a), at(o, b), at(i, a), 0);
  }
}

void cap_face(geo::TriList& l, const Ring& e, const Ring& c, const geo::Corner& t, int a, int b,
              bool plus) {
  if (plus) {
    l.add(at(e, a), at(e, b), at(c, b), 0);
    l.add(at(c, a), at(c, b), t, 0);
    l.add(at(c, b), at(c, a), at(e, a), 0);
  } else {
    l.add(at(e, b), at(e, a), at(c, b), 0);
    l.add(at(c, b), at(c, a), t, 0);
    l.add(at(c, a), at(c, b), at(e, a), 0);
  }
}

void write_tube(geo::TriList& l, const Tube& t, bool closed_bottom) {
  for (bool plus : {true, false}) {
    const Ring& mid = t.ring[0];
    const Ring& end = t.ring[plus ? 1 : 3];
    const Ring& cap = t.ring[plus ? 2 : 4];
    for (int a = 0; a < 6; ++a) {
      int b = (a + 1) % 6;
      // The sausage is open underneath between its end rings.
      if (!closed_bottom && (a == kLR || a == kBottom)) continue;
      tube_face(l, mid, end, a, b, plus);
    }
    geo::Corner tip;
    tip.p = to_model(plus ? t.tip_plus : t.tip_minus);
    tip.colour = t.tip_colour;
    for (int a = 0; a < 6; ++a) cap_face(l, end, cap, tip, a, (a + 1) % 6, plus);
  }
}

void write_ketchup(geo::TriList& l) {
  struct P {
    double u, v, z;
  };
  const P L[6] = {{-3, -16.5, 6},    {-1.5, -9, 7.5}, {-3.75, -4.5, 6},
                  {-0.75, 1.5, 7.5}, {-3.75, 7.5, 6}, {-0.75, 11.25, 7.5}};
  const P H[7] = {{0, 0, 0},          {0.75, -11.25, 9.75}, {-2.25, -3.75, 9.75}, {1.5, 0.75, 9.75},
                  {-1.5, 6.75, 9.75}, {1.5, 11.25, 9.75},   {-1.5, 16.5, 7.5}};
  const P R[6] = {{0, 0, 0},    {3, -11.25, 6},   {0, -3.75, 7.5},
                  {3, 2.25, 6}, {0.75, 7.5, 7.5}, {3.75, 11.25, 6}};
  auto c = [](const P& p) {
    geo::Corner k;
    // Points that hang down the sausage's side bend about a lower line.
    k.p = to_model(bend({p.u, p.v, p.z}, -1.5, p.z == 6 ? -0.75 : 0.75));
    k.colour = kKetchup;
    return k;
  };
  for (int k = 0; k <= 4; ++k) {
    l.add(c(L[k]), c(H[k + 1]), c(L[k + 1]), 0);
    l.add(c(H[k + 1]), c(H[k + 2]), c(L[k + 1]), 0);
  }
  l.add(c(R[1]), c(H[1]), c(L[0]), 0);
  l.add(c(R[1]), c(H[2]), c(H[1]), 0);
  for (int k = 2; k <= 5; ++k) {
    l.add(c(R[k]), c(H[k]), c(R[k - 1]), 0);
    l.add(c(R[k]), c(H[k + 1]), c(H[k]), 0);
  }
}

model build(const std::vector<double>&) {
  geo::TriList list;
  Tube s = sausage();
  write_tube(list, s, false);
  write_tube(list, bun(s), true);
  write_ketchup(list);
  list.smooth_normals();
  global.mod_hot_dog = geo::write_model(list, geo::Writer::normal_color);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_hot_dog", "food", build, "txt_white", prim_triangle_list});

}  // namespace
