// The couch that ends a level: two side panels and a seat base (boxes), two
// curved arms, three seat cushions and three leaning back cushions. The
// curved parts are half-elliptic profiles swept along an axis and closed by
// quarter-ellipsoid caps; they sample the right half of the couch image.
#include <array>
#include <cmath>
#include <vector>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"

namespace {

using geo::Vec3;

// Most of the couch is laid out on a grid of 8/11.
constexpr double kStep = 8.0 / 11.0;
constexpr double g(double n) {
  return n * kStep;
}

geo::Corner corner(const Vec3& p, double u, double v) {
  geo::Corner c;
  c.p = p, c.u = u, c.v = v;
  return c;
}

// Adds the triangle wound to face `out`.
void facing(geo::TriList& l, geo::Corner a, geo::Corner b, geo::Corner c, const Vec3& out,
            int group) {
  if (geo::dot(geo::cross(b.p - a.p, c.p - a.p), out) < 0) std::swap(a, b);
  l.add(a, b, c, group);
}

enum class Face { py, my, mx, px, pz };

// One box face: two flat triangles, the whole image laid on it by the
// face's direction.
void box_face(geo::TriList& l, Vec3 lo, Vec3 hi, Face f) {
  geo::Corner q[4];
  Vec3 n;
  switch (f) {
    case Face::py:
    case Face::my: {
      double y = f == Face::py ? hi.y : lo.y;
      n = {0, f == Face::py ? 1.0 : -1.0, 0};
      q[0] = corner({lo.x, y, hi.z}, 0, 0), q[1] = corner({hi.x, y, hi.z}, 1, 0);
      q[2] = corner({hi.x, y, lo.z}, 1, 1), q[3] = corner({lo.x, y, lo.z}, 0, 1);
      break;
    }
    case Face::mx:
      n = {-1, 0, 0};
      q[0] = corner({lo.x, lo.y, hi.z}, 0, 0), q[1] = corner({lo.x, hi.y, hi.z}, 0, 1);
      q[2] = corner({lo.x, hi.y, lo.z}, 1, 1), q[3] = corner({lo.x, lo.y, lo.z}, 1, 0);
      break;
    case Face::px:
      n = {1, 0, 0};
      q[0] = corner({hi.x, lo.y, lo.z}, 0, 0), q[1] = corner({hi.x, hi.y, lo.z}, 0, 1);
      q[2] = corner({hi.x, hi.y, hi.z}, 1, 1), q[3] = corner({hi.x, lo.y, hi.z}, 1, 0);
      break;
    case Face::pz:
      n = {0, 0, 1};
      q[0] = corner({hi.x, lo.y, hi.z}, 0, 0), q[1] = corner({lo.x, lo.y, hi.z}, 1, 0);
      q[2] = corner({lo.x, hi.y, hi.z}, 1, 1), q[3] = corner({hi.x, hi.y, hi.z}, 0, 1);
      break;
  }
  facing(l, q[0], q[1], q[2], n, -1);
  facing(l, q[2], q[3], q[0], n, -1);
}

void box(geo::TriList& l, Vec3 lo, Vec3 hi, std::initializer_list<Face> faces) {
  for (Face f : faces) box_face(l, lo, hi, f);
}

// A profile across a curved part at one section: points k = 0..6 from the
// -x side over the crown to the +x side.
using Profile = std::array<Vec3, 7>;

Profile profile(const Vec3& centre, const Vec3& across, const Vec3& up, double a, double c,
                double scale = 1) {
  Profile p;
  for (int k = 0; k < 7; ++k) {
    double ang = geo::rad(180 - 30.0 * k);
    p[k] = centre + across * (scale * a * std::cos(ang)) + up * (scale * c * std::sin(ang));
  }
  return p;
}

double profile_u(int k) {
  return 0.5 + k / 12.0;
}

// The strip between two sections, quads split from point k at the v-0 end
// to point k + 1 at the v-1 end, wound away from the axis.
void strip(geo::TriList& l, const Profile& s0, const Profile& s1, const Vec3& c0, const Vec3& axis,
           int group) {
  for (int k = 0; k < 6; ++k) {
    auto a0 = corner(s0[k], profile_u(k), 0), b0 = corner(s0[k + 1], profile_u(k + 1), 0);
    auto a1 = corner(s1[k], profile_u(k), 1), b1 = corner(s1[k + 1], profile_u(k + 1), 1);
    Vec3 mid = (s0[k] + s0[k + 1] + s1[k] + s1[k + 1]) * 0.25;
    Vec3 on_axis = c0 + axis * geo::dot(mid - c0, axis);
    Vec3 out = mid - on_axis;
    facing(l, a0, b0, b1, out, group);
    facing(l, b1, a1, a0, out, group);
  }
}

// A cap beyond a section: the section, rings at 30 and 60 degrees of
// latitude and the pole. v runs from 0.5 at the section by `dv` per ring.
// Each quad is split from section-side point k to the next ring's k + 1,
// like the strips.
void cap(geo::TriList& l, const std::array<Profile, 3>& rings, const Vec3& pole,
         const Vec3& section_centre, double dv, int group) {
  for (int k = 0; k < 6; ++k) {
    for (int r = 0; r < 2; ++r) {
      double v0 = 0.5 + dv * r, v1 = 0.5 + dv * (r + 1);
      auto a0 = corner(rings[r][k], profile_u(k), v0),
           b0 = corner(rings[r][k + 1], profile_u(k + 1), v0);
      auto a1 = corner(rings[r + 1][k], profile_u(k), v1),
           b1 = corner(rings[r + 1][k + 1], profile_u(k + 1), v1);
      Vec3 out = (rings[r][k] + rings[r][k + 1] + rings[r + 1][k] + rings[r + 1][k + 1]) * 0.25 -
                 section_centre;
      facing(l, a0, b0, b1, out, group);
      facing(l, b1, a1, a0, out, group);
    }
    double vp = 0.5 + 3 * dv;
    // The pole takes the u of the segment's larger-k end where its v is 0.
    double up = vp < 0.5 ? profile_u(k + 1) : profile_u(k);
    auto a = corner(rings[2][k], profile_u(k), 0.5 + 2 * dv),
         b = corner(rings[2][k + 1], profile_u(k + 1), 0.5 + 2 * dv);
    Vec3 out = (rings[2][k] + rings[2][k + 1] + pole) * (1.0 / 3) - section_centre;
    facing(l, a, b, corner(pole, up, vp), out, group);
  }
}

// Cap rings of a swept part: the section profile, then the profile scaled
// by cos(latitude) and moved b sin(latitude) along `away`.
std::array<Profile, 3> cap_rings(const Vec3& centre, const Vec3& across, const Vec3& up,
                                 const Vec3& away, double a, double c, double b) {
  std::array<Profile, 3> r;
  for (int i = 0; i < 3; ++i) {
    double lat = geo::rad(30.0 * i);
    r[i] = profile(centre + away * (b * std::sin(lat)), across, up, a, c, std::cos(lat));
  }
  return r;
}

struct Swept {
  double x, z, a, c;
};

const Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

void swept_strip(geo::TriList& l, const Swept& s, int group) {
  Vec3 c0{s.x, -g(10), s.z}, c1{s.x, g(10), s.z};
  strip(l, profile(c0, kX, kZ, s.a, s.c), profile(c1, kX, kZ, s.a, s.c), c0, kY, group);
}

void swept_cap(geo::TriList& l, const Swept& s, bool plus_y, double dv, int group) {
  Vec3 c{s.x, plus_y ? g(10) : -g(10), s.z};
  Vec3 away = plus_y ? kY : -kY;
  double b = g(3);
  cap(l, cap_rings(c, kX, kZ, away, s.a, s.c, b), c + away * b, c, dv, group);
}

// Back cushion points as (y, z) of the middle cushion, by section and by
// column from the crown outward; x of the columns follows the profile.
struct YZ {
  double y, z;
};
struct Section {
  YZ crown, second, third, side;
};

const Section kFrontUpper{
    {-7.4630, 22.6471}, {-7.8468, 22.5795}, {-8.8954, 22.3946}, {-10.3279, 22.1420}};
const Section kFront30{
    {-8.0362, 23.6538}, {-8.3686, 23.5952}, {-9.2768, 23.4351}, {-10.5172, 23.2163}};
const Section kFront60{
    {-9.2236, 24.2554}, {-9.4154, 24.2215}, {-9.9398, 24.1292}, {-10.6560, 24.0028}};
const Section kBackUpper{
    {-13.0972, 21.6554}, {-12.7133, 21.7232}, {-11.6647, 21.9081}, {-10.3279, 22.1420}};
const Section kBack30{
    {-12.9027, 22.7975}, {-12.5703, 22.8561}, {-11.6623, 23.0163}, {-10.5172, 23.2163}};
const Section kBack60{
    {-11.9929, 23.7689}, {-11.8009, 23.8028}, {-11.2767, 23.8951}, {-10.6560, 24.0028}};
const Section kFrontLower{
    {-4.9372, 8.3226}, {-5.3210, 8.2550}, {-6.3696, 8.5065}, {-7.1039, 7.1194}};
const Section kBackLower{
    {-7.2550, 4.6838}, {-7.2784, 4.3151}, {-7.2480, 4.7617}, {-7.1039, 7.1194}};
const YZ kPole{-10.7068, 24.2906};

// The profile of a back cushion section at the given scale of its columns'
// x (1 at the end sections, cos 30 and cos 60 on the cap rings).
Profile back_profile(const Section& s, double xc, double scale) {
  const double x[4] = {0, 4, 8 * std::cos(geo::rad(30)), 8};
  const YZ* col[4] = {&s.crown, &s.second, &s.third, &s.side};
  Profile p;
  for (int k = 0; k < 7; ++k) {
    int c = std::abs(k - 3);
    double sx = k < 3 ? -1 : 1;
    p[k] = {xc + sx * x[c] * scale, col[c]->y, col[c]->z};
  }
  return p;
}

// The cushion's axis rises 10 degrees back from vertical.
const Vec3 kBackAxis{0, -std::sin(geo::rad(10)), std::cos(geo::rad(10))};

void back_strip(geo::TriList& l, double xc, bool front, int group) {
  Profile lo = back_profile(front ? kFrontLower : kBackLower, xc, 1);
  Profile hi = back_profile(front ? kFrontUpper : kBackUpper, xc, 1);
  Vec3 c0{xc, -10.3279, 22.142};
  strip(l, lo, hi, c0, kBackAxis, group);
}

void back_cap(geo::TriList& l, double xc, bool front, int group) {
  std::array<Profile, 3> r = {back_profile(front ? kFrontUpper : kBackUpper, xc, 1),
                              back_profile(front ? kFront30 : kBack30, xc, std::cos(geo::rad(30))),
                              back_profile(front ? kFront60 : kBack60, xc, std::cos(geo::rad(60)))};
  cap(l, r, {xc, kPole.y, kPole.z}, {xc, -10.3279, 22.142}, -1.0 / 6, group);
}

model build(const std::vector<double>&) {
  geo::TriList list;
  box(list, {g(-41), g(-10), 0}, {g(-30), g(10), g(16)}, {Face::py, Face::my, Face::mx, Face::px});
  box(list, {g(30), g(-10), 0}, {g(41), g(10), g(16)},
      {Face::py, Face::my, Face::pz, Face::mx, Face::px});
  box(list, {g(-32), g(-10), g(1)}, {g(32), g(9), g(10)}, {Face::py, Face::my, Face::mx, Face::px});

  // Smoothing groups: one per curved part.
  const Swept arm_px{g(36), g(15), g(8), g(5)};
  const Swept arm_mx{g(36) - g(72), g(16), g(8), g(5)};
  const Swept seats[3] = {
      {g(20), g(10), g(11), g(4)}, {0, g(10), g(11), g(4)}, {-g(20), g(10), g(11), g(4)}};
  enum { kArmPx = 0, kArmMx = 1, kSeat = 2, kBack = 5 };
  swept_strip(list, arm_px, kArmPx);
  swept_strip(list, arm_mx, kArmMx);
  for (int i = 0; i < 3; ++i) swept_strip(list, seats[i], kSeat + i);
  swept_cap(list, arm_px, true, -1.0 / 6, kArmPx);
  swept_cap(list, arm_px, false, 1.0 / 6, kArmPx);
  swept_cap(list, arm_mx, true, -1.0 / 6, kArmMx);
  swept_cap(list, arm_mx, false, 1.0 / 6, kArmMx);
  for (int i = 0; i < 3; ++i) swept_cap(list, seats[i], true, -1.0 / 6, kSeat + i);

  const double xs[3] = {g(20), 0, -g(20)};
  for (int i = 0; i < 3; ++i) back_strip(list, xs[i], true, kBack + i);
  for (int i = 0; i < 3; ++i) back_cap(list, xs[i], true, kBack + i);
  for (int i = 0; i < 3; ++i) back_strip(list, xs[i], false, kBack + i);
  for (int i = 0; i < 3; ++i) back_cap(list, xs[i], false, kBack + i);

  // Box faces keep their axis normals; the curved parts shade smooth. A
  // back cushion's front and back halves are one part, so their shared side
  // points and pole blend both; that holds at the lower side corners and the
  // upper +x side point too, where any normal of the corner's faces would do.
  for (auto& t : list.tris())
    if (t.group < 0) {
      Vec3 n = geo::face_normal(t.c[0].p, t.c[1].p, t.c[2].p);
      for (auto& c : t.c) c.n = n;
    }
  list.smooth_normals();
  global.mod_coach = geo::write_model(list, geo::Writer::normal_texture);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_coach", "mechanisms", build, "txt_coach", prim_triangle_list});

}  // namespace
