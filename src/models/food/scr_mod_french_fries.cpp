// The french fries: an open printed tray holding 28 fries, laid out in a
// frame turned 35 degrees about z. Flat shading throughout.
#include <cmath>
#include <vector>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"

namespace {

using geo::Vec3;

// Collects the tray and then one box per table row in a single triangle list. Both are worked out
// in the unturned layout frame, and each corner passes through to_model just before it is added.
// Normals are computed once, after the last triangle is in. The written model is left in a global,
// so the registered function returns -1.
constexpr int kTray = 16777215, kFry = 7402229;

// A pure rotation: it keeps z and handedness, so windings and downward faces chosen in the layout
// frame still hold afterwards.
Vec3 to_model(const Vec3& f) {
  const double c = std::cos(geo::rad(35)), s = std::sin(geo::rad(35));
  return {f.x * c - f.y * s, f.x * s + f.y * c, f.z};
}

struct UV {
  double u, v;
};

// Five outer quads (floor and walls) come first, then five inner ones. Both skins share R1 to R4,
// so the rim is a sharp edge with no faces of its own. Unlike the fries, nothing here corrects the
// winding: the corner order in the table decides which way a quad faces.
void tray(geo::TriList& l) {
  const Vec3 B1{-8, 16, -4.5}, B2{8, 16, -4.5}, B3{8, -15, -4.5}, B4{-8, -15, -4.5};
  const Vec3 R1{-9, 18, 5.5}, R2{9, 18, 5.5}, R3{9, -16.875, 5.5}, R4{-9, -16.875, 5.5};
  const Vec3 F1{-7, 15, -3.5}, F2{7, 15, -3.5}, F3{7, -14, -3.5}, F4{-7, -14, -3.5};
  struct Quad {
    Vec3 p[4];
    UV uv[4];
  };
  // The rim overhangs the floor, so u at a wall's top runs past the range of its lower edge: on
  // the long walls from -1.25 to 21.25 against 0 to 20.
  const UV o0{0, 0}, lr{-1.25, 10};
  const Quad quads[10] = {
      {{B1, B2, B3, B4}, {{0, 0}, {0, 10}, {20, 10}, {20, 0}}},
      {{B2, R2, R3, B3}, {o0, lr, {21.25, 10}, {20, 0}}},
      {{B4, R4, R1, B1}, {o0, lr, {21.25, 10}, {20, 0}}},
      {{B1, R1, R2, B2}, {o0, lr, {15.625, 10}, {15, 0}}},
      {{B3, R3, R4, B4}, {o0, lr, {15.625, 10}, {15, 0}}},
      {{F3, F2, F1, F4}, {{20, 10}, {0, 10}, {0, 0}, {20, 0}}},
      {{R3, R2, F2, F3}, {{21.25, 10}, lr, o0, {20, 0}}},
      {{R1, R4, F4, F1}, {{21.25, 10}, lr, o0, {20, 0}}},
      {{R2, R1, F1, F2}, {{15.625, 10}, lr, o0, {15, 0}}},
      {{R4, R3, F3, F4}, {{15.625, 10}, lr, o0, {15, 0}}},
  };
  for (const Quad& q : quads) {
    geo::Corner c[4];
    for (int i = 0; i < 4; ++i) {
      c[i].p = to_model(q.p[i]);
      c[i].u = q.uv[i].u, c[i].v = q.uv[i].v;
      c[i].colour = kTray;
    }
    l.add(c[0], c[1], c[2]);
    l.add(c[2], c[3], c[0]);
  }
}

enum class Kind { tapered, wide, narrow };

struct Fry {
  Kind kind;
  // Degrees. They set the two cross axes, not the length: with alpha 30 and beta 0 the length axis
  // is (-0.5, 0.866, 0), and the end points must lie along it, as -3.25, 5.629 does.
  double alpha, beta;
  // Centres of the two end faces in the layout frame; a tapered fry has its larger section at
  // end1.
  Vec3 end1, end2;
  bool open_below;
};

// The size must match the rows: a missing row would leave a zeroed tapered fry collapsed around
// the origin.
const Fry kFries[28] = {
    {Kind::tapered, 0, -30, {3.05, -5.2022, -2.5054}, {3, -18.2859, 6.933}, false},
    {Kind::tapered, 0, -120, {-2.95, 11.9946, -3.2978}, {-3, 21.433, 12.7859}, false},
    {Kind::tapered, 30, 180, {-4.0715, -4.6161, -3.1622}, {3.4102, 8.4427, -3.0622}, true},
    {Kind::tapered, 30, 150, {-7.0714, -15.8287, 3.2968}, {1.4103, -2.4696, -3.146}, false},
    {Kind::tapered, -30, 180, {3.9978, -3.7, -2.1622}, {-3.5705, 9.3087, -2.0622}, false},
    {Kind::tapered, -30, 180, {10.9978, -15.7, 7.8378}, {-5.5705, 6.3086, -3.0622}, false},
    {Kind::tapered, 30, -150, {7.0714, 15.8287, 3.2968}, {-1.4103, 2.4696, -0.646}, false},
    {Kind::wide, 0, 0, {-5, 11, -1.5}, {1, -4.5, 3}, false},
    {Kind::narrow, 0, 0, {5.75, 7, -3}, {5.75, 0.5, -3}, true},
    {Kind::narrow, 30, 0, {-5.5204, -6.5628, -3}, {-2.2704, -12.192, -3}, true},
    {Kind::narrow, 60, 0, {0.0006, 13.0563, -3}, {5.6298, 9.8063, -3}, true},
    {Kind::narrow, 60, 0, {0.0006, -8.9438, -3}, {5.6298, -12.1938, -3}, true},
    {Kind::narrow, 60, 0, {-5.4993, -1.4438, -2.5}, {6.1298, -7.1937, 0}, false},
    {Kind::tapered, 0, 30, {1.05, 6.2022, 1.4946}, {1, 19.2859, 10.933}, false},
    {Kind::tapered, 0, 120, {-4.95, -10.9946, 0.7022}, {-5, -20.433, 16.7859}, false},
    {Kind::tapered, -30, 180, {-6.0715, 5.616, 0.8378}, {1.4102, -7.4426, 0.9378}, false},
    {Kind::tapered, -30, -150, {-9.0715, 16.8287, 7.2967}, {-0.5897, 3.4696, 0.854}, false},
    {Kind::tapered, 30, 180, {1.9978, 4.7, 1.8378}, {-5.5705, -8.3087, 1.9378}, false},
    {Kind::tapered, 30, 180, {8.9978, 16.7, 11.8378}, {-7.5705, -5.3086, 0.9378}, false},
    {Kind::tapered, -30, 150, {5.0714, -14.8287, 7.2967}, {-3.4103, -1.4696, 3.354}, false},
    {Kind::wide, 0, 0, {-7, -10, 2.5}, {-1, 5.5, 7}, false},
    {Kind::narrow, 0, 0, {3.75, -6, 1}, {3.75, 0.5, 1}, false},
    {Kind::narrow, -30, 0, {-7.5203, 7.5628, 1}, {-4.2703, 13.192, 1}, false},
    {Kind::narrow, -60, 0, {-1.9994, -12.0563, 1}, {3.6298, -8.8063, 1}, false},
    {Kind::narrow, -60, 0, {-1.9993, 9.9437, 1}, {3.6298, 13.1937, 1}, false},
    {Kind::narrow, -60, 0, {-7.4994, 2.4438, 1.5}, {4.1298, 8.1938, 4}, false},
    {Kind::narrow, 30, 0, {3.6136, 3.3391, -0.5}, {6.8636, -2.29, -0.5}, false},
    {Kind::narrow, 30, 0, {3.6137, 9.3391, 0.5}, {6.8636, 3.7099, 0.5}, false},
};

// A quad of the fry, wound to face away from the fry's middle; split along
// its first corner to its third.
struct FryQuad {
  Vec3 p[4];
  Vec3 normal;
};

void fry(geo::TriList& l, const Fry& f) {
  const double a = geo::rad(f.alpha), b = geo::rad(f.beta);
  Vec3 W{std::cos(a), std::sin(a) * std::cos(b), std::sin(a) * std::sin(b)};
  Vec3 H{0, -std::sin(b), std::cos(b)};
  Vec3 L = geo::normalize(geo::cross(H, W));
  // The cross product may point either way along the fry. Aimed from end2 to end1, it makes the
  // 0.05 slant below push the +H edge of a tapered end outward.
  if (geo::dot(L, f.end1 - f.end2) < 0) L = -L;
  double w1 = 1.5, w2 = 1.5;
  if (f.kind == Kind::tapered) w1 = 2.5, w2 = 2;
  if (f.kind == Kind::wide) w1 = w2 = 2;
  // Corner (end e, side sw along W, side sh along H).
  auto corner = [&](int e, int sw, int sh) {
    if (e == 1 && f.kind == Kind::tapered)
      return f.end1 + W * (1.25 * sw) + (H * 0.6 + L * 0.05) * sh;
    Vec3 c = e == 1 ? f.end1 : f.end2;
    double w = e == 1 ? w1 : w2;
    return c + W * (w / 2 * sw) + H * (0.5 * sh);
  };
  Vec3 mid = (f.end1 + f.end2) * 0.5;
  std::vector<FryQuad> quads;
  auto quad = [&](Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    FryQuad q{{p0, p1, p2, p3}, {}};
    // The cross product of the diagonals gives a normal even if the four corners are not quite
    // flat. Swapping p1 and p3 reverses the winding but keeps the p0 to p2 split.
    Vec3 n = geo::cross(p2 - p0, p3 - p1);
    Vec3 centre = (p0 + p1 + p2 + p3) * 0.25;
    if (geo::dot(n, centre - mid) < 0) std::swap(q.p[1], q.p[3]), n = -n;
    q.normal = geo::normalize(n);
    quads.push_back(q);
  };
  // Ends, then the long faces on the +W, +H, -W and -H sides.
  quad(corner(1, 1, 1), corner(1, -1, 1), corner(1, -1, -1), corner(1, 1, -1));
  quad(corner(2, 1, 1), corner(2, -1, 1), corner(2, -1, -1), corner(2, 1, -1));
  quad(corner(1, 1, 1), corner(1, 1, -1), corner(2, 1, -1), corner(2, 1, 1));
  quad(corner(1, 1, 1), corner(2, 1, 1), corner(2, -1, 1), corner(1, -1, 1));
  quad(corner(1, -1, 1), corner(2, -1, 1), corner(2, -1, -1), corner(1, -1, -1));
  quad(corner(1, 1, -1), corner(1, -1, -1), corner(2, -1, -1), corner(2, 1, -1));
  // A fry that rests on or under the floor leaves out its steepest downward face.
  size_t skip = quads.size();
  // Quads 0 and 1 are the ends, so the search covers 2 to 5 only and relies on the order above.
  // With alpha and beta 0 the -H face, 5, is dropped; at beta 180 H points down and it is 3.
  // Otherwise skip stays past the last index and all six faces are drawn.
  if (f.open_below) {
    skip = 2;
    for (size_t i = 3; i < quads.size(); ++i)
      if (quads[i].normal.z < quads[skip].normal.z) skip = i;
  }
  for (size_t i = 0; i < quads.size(); ++i) {
    if (i == skip) continue;
    geo::Corner c[4];
    // Turned only now, because the tests against mid need layout coordinates.
    for (int k = 0; k < 4; ++k) c[k].p = to_model(quads[i].p[k]), c[k].colour = kFry;
    l.add(c[0], c[1], c[2]);
    l.add(c[2], c[3], c[0]);
  }
}

model build(const std::vector<double>&) {
  geo::TriList list;
  tray(list);
  for (const Fry& f : kFries) fry(list, f);
  list.flat_normals();
  global.mod_french_fries = geo::write_model(list, geo::Writer::normal_texture_color);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_french_fries", "food", build, "txt_french_fries",
                       prim_triangle_list});

}  // namespace
