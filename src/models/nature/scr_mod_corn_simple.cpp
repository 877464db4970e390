// The corn plant: a thin four-sided stalk, eight bent leaves, a tassel of
// three fins and two cobs leaning out from the stalk.
#include <cmath>

#include "engine/model_scripts.hpp"
#include "models/nature/plant_models.hpp"
#include "models/nature/plant_parts.hpp"

namespace {

using geo::Vec3;
using plants::at;

void stalk(geo::TriList& list, int group) {
  const Vec3 s[5] = {
      {0, 0, 40}, {1, 0, 0}, {-0.191, 0.9511, 0}, {-0.809, -0.0878, 0}, {0.309, -0.9511, 0}};
  const double strip[4] = {0.6875, 0.7875, 0.8375, 0.8875};
  for (int i = 0; i < 4; ++i) {
    // s[0] is the tip and s[1] to s[4] the foot ring, hence the offset of 1 outside the wrap: side
    // 3 runs from s[4] back to s[1].
    const Vec3 &a = s[1 + i], &b = s[1 + (i + 1) % 4];
    list.add(at(a, strip[i], 0.3984), at(b, strip[i] + 0.05, 0.3984),
             at(s[0], strip[i] + 0.025, 0.9984), group);
  }
}

// The leaf is laid out along a, with b across it, then scaled by s, turned h degrees about z and
// moved; cx, cy and z0 are not scaled. It rises to a crease 5 out and 5.5 up, then drops back to
// root height: h 90, s 1, z0 7 puts the tip at (0, 10, 7).
void leaf(geo::TriList& list, int group, double h, double s, double cx, double cy, double z0) {
  double c = std::cos(geo::rad(h)), sn = std::sin(geo::rad(h));
  auto p = [&](double a, double b, double z) {
    return Vec3{cx + s * (a * c - b * sn), cy + s * (a * sn + b * c), z0 + s * z};
  };
  geo::Corner bp = at(p(0, 1, 0), 0.5391, 0.3203), bm = at(p(0, -1, 0), 0.8359, 0.3203);
  geo::Corner mp = at(p(5, 2, 5.5), 0.3766, 0.3547), mm = at(p(5, -2, 5.5), 0.9766, 0.3547);
  geo::Corner t = at(p(10, 0, 0), 0.6563, 0.3906);
  list.add(bp, bm, mp, group);
  list.add(bm, mm, mp, group);
  list.add(mp, mm, t, group);
}

// A fin's short edge at z 39 straddles the axis just below the stalk's tip at 40, and its point
// reaches 41.5.
void fin(geo::TriList& list, int group, double turn) {
  const Vec3 f[3] = {{0, 0.5, 39}, {-3, -1, 41.5}, {0, -0.5, 39}};
  const double uv[3][2] = {{0.1797, 0.4922}, {0.1328, 0.0078}, {0.1094, 0.4922}};
  geo::Corner c[3];
  for (int i = 0; i < 3; ++i) c[i] = at(geo::Rz(turn) * f[i], uv[i][0], uv[i][1]);
  list.add(c[0], c[1], c[2], group);
}

// The cob's ten points K1..K10 (index 0 unused).
using Cob = Vec3[11];
const Cob kLowerCob = {{},
                       {1.3325, 0.8172, 9.2947},
                       {0.7913, 1.6981, 8.974},
                       {0.7913, 3.1346, 12.9208},
                       {1.3325, 2.2536, 13.2414},
                       {0.25, 2.9719, 15.2148},
                       {-0.8325, 0.8172, 9.2947},
                       {-0.8325, 2.2536, 13.2414},
                       {-0.2913, -0.0638, 9.6153},
                       {0.2913, 1.3727, 13.562},
                       {0.7913, -0.0638, 9.6153}};

// Each side climbs from base edge a-b to upper edge a2-b2 and ends in K5, the cob's point. The
// base is left open.
void cob(geo::TriList& list, int group, const Cob& k) {
  struct Face {
    int a, b, a2, b2;
    double u0, u1;
  };
  const Face faces[5] = {{1, 2, 4, 3, 0.8359, 0.8526},
                         {2, 6, 3, 7, 0.8693, 0.8859},
                         {6, 8, 7, 9, 0.8859, 0.9026},
                         {8, 10, 9, 9, 0.9026, 0.9193},
                         {10, 1, 9, 4, 0.9193, 0.9359}};
  const double v_base = 0.1057, v_top = 0.0724, v_point = 0.0391;
  for (const Face& f : faces) {
    geo::Corner a = at(k[f.a], f.u0, v_base), b = at(k[f.b], f.u1, v_base);
    geo::Corner a2 = at(k[f.a2], f.u0, v_top), b2 = at(k[f.b2], f.u1, v_top);
    list.add(a, b, b2, group);
    // The fourth side has K9 for both upper corners, so its first triangle already covers it and
    // the other two would have no area.
    if (f.a2 != f.b2) {
      list.add(a2, b2, at(k[5], f.u1, v_point), group);
      list.add(b2, a2, a, group);
    }
  }
}

}  // namespace

model scr_mod_corn_simple(double tint) {
  geo::TriList list;
  // The stalk, each leaf, each fin and each cob take their own group, 0 to 13, so normals blend
  // within a part but not across parts.
  int group = 0;
  stalk(list, group++);
  struct Leaf {
    double h, s, cx, cy, z0;
  };
  // r is the x or y share of half a unit along a diagonal: the 135 degree leaf starts at (-0.354,
  // 0.354), half a unit out along its heading.
  const double r = 0.5 * std::sqrt(0.5);
  const Leaf leaves[8] = {
      {180, 1, 0, 0, 16.5},        {90, 1, 0, 0, 7},
      {0, 1, 0, 0, 20.5},          {270, 1, 0, 0, 14},
      {270, 0.7, 0, 0, 29.6},      {135, 0.7, -r, r, 26.1},
      {45, 0.7, r - 0.5, r, 19.6}, {315, 0.7, r, -r + 0.5, 11.6},
  };
  for (const Leaf& l : leaves) leaf(list, group++, l.h, l.s, l.cx, l.cy, l.z0);
  for (double t : {0.0, -90.0, 135.0}) fin(list, group++, t);
  cob(list, group++, kLowerCob);
  // The upper cob: turned -90 about z and lifted 13.5, with K2 and K3 moved.
  Cob upper;
  for (int i = 1; i <= 10; ++i) upper[i] = {kLowerCob[i].y, -kLowerCob[i].x, kLowerCob[i].z + 13.5};
  // Must follow the loop, which would overwrite both points. It gave K2 as (1.6981, -0.7913,
  // 22.474); K2 and K3 each move by 0.25 in x and 0.55 in y.
  upper[2] = {1.9481, -0.2413, 22.474};
  upper[3] = {3.3846, -0.2413, 26.4208};
  cob(list, group++, upper);
  list.smooth_normals();
  return plants::write_tinted(list, tint);
}

namespace {
model run(const std::vector<double>& args) {
  return scr_mod_corn_simple(args.empty() ? 16777215 : args[0]);
}
POBBEL_REGISTER_MODEL(
    {"scr_mod_corn_simple", "plants", run, "txt_corn", prim_triangle_list, {16777215}});
}  // namespace
