#include "models/character/pobbel_shape.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace pobbel_shape {
namespace {

using geo::Vec3;

struct Face {
  Vec3 p[3];
};
using Faces = std::vector<Face>;

Vec3 r4(const Vec3& v) {
  return geo::round4(v);
}

// A cross-section of the hull. Vertex k of n sits at the angle 360k/n from
// the top, turning toward +y. `hw` is the half-width at `zw`, the height of
// the widest point; `zt` and `zb` the top and bottom. The ring need not be
// flat: its top vertex stands at x `xt`, its widest vertices at `xs` and its
// bottom at `xb`, the others between by the cosine of their angle, so the
// body's outline along x runs through the measured heights and widths.
// `round` puts the side vertices on a circle of radius hw about (0, zw);
// `moved` gives a few vertices their own y and z.
struct Moved {
  int k;
  double y, z;
};
struct Ring {
  int n;
  double hw, zb, zt, zw;
  double xt, xs, xb;
  bool round = false;
  std::array<Moved, 2> moved{{{-1, 0, 0}, {-1, 0, 0}}};
};

std::vector<Vec3> ring_points(const Ring& r) {
  std::vector<Vec3> pts;
  for (int k = 0; k < r.n; ++k) {
    // The -y half is the +y half mirrored, to the last decimal.
    int m = 2 * k > r.n ? r.n - k : k;
    double a = geo::rad(360.0 * m / r.n);
    double s = std::sin(a), c = std::cos(a);
    if (std::abs(s) < 1e-9) s = 0;
    if (std::abs(c) < 1e-9) c = 0;
    double y = (m == k ? 1 : -1) * r.hw * s, z;
    if (r.round && k != 0 && 2 * k != r.n)
      z = r.zw + r.hw * c;
    else
      z = r.zw + (c >= 0 ? (r.zt - r.zw) : (r.zw - r.zb)) * c;
    for (const Moved& mv : r.moved)
      if (mv.k == k) y = mv.y, z = mv.z;
    double x = r.xs + (c >= 0 ? (r.xt - r.xs) : (r.xs - r.xb)) * c;
    pts.push_back(r4({x, y, z}));
  }
  return pts;
}

// Joins two rings with a+b triangles, walking both by their angle.
void band(Faces& out, const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  size_t na = a.size(), nb = b.size(), i = 0, j = 0;
  while (i < na || j < nb) {
    double next_a = double(i + 1) / na, next_b = double(j + 1) / nb;
    if (j == nb || (i < na && next_a <= next_b + 1e-12)) {
      out.push_back({{a[i % na], b[j % nb], a[(i + 1) % na]}});
      ++i;
    } else {
      out.push_back({{a[i % na], b[j % nb], b[(j + 1) % nb]}});
      ++j;
    }
  }
}

void fan(Faces& out, const Vec3& tip, const std::vector<Vec3>& ring) {
  for (size_t i = 0; i < ring.size(); ++i)
    out.push_back({{tip, ring[(i + 1) % ring.size()], ring[i]}});
}

void flip(Face& f) {
  std::swap(f.p[0], f.p[1]);
}

using Key = std::tuple<long long, long long, long long>;
Key key(const Vec3& p) {
  return {std::llround(p.x * 1e4), std::llround(p.y * 1e4), std::llround(p.z * 1e4)};
}

// Makes every pair of neighbouring faces run their shared edge in opposite
// directions.
void make_consistent(Faces& faces) {
  std::map<std::pair<Key, Key>, std::vector<size_t>> edges;
  for (size_t i = 0; i < faces.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      Key a = key(faces[i].p[k]), b = key(faces[i].p[(k + 1) % 3]);
      edges[{std::min(a, b), std::max(a, b)}].push_back(i);
    }
  std::vector<int> done(faces.size(), 0);
  auto runs = [&](size_t f, const Key& a, const Key& b) {
    for (int k = 0; k < 3; ++k)
      if (key(faces[f].p[k]) == a && key(faces[f].p[(k + 1) % 3]) == b) return true;
    return false;
  };
  for (size_t start = 0; start < faces.size(); ++start) {
    if (done[start]) continue;
    done[start] = 1;
    std::vector<size_t> todo{start};
    while (!todo.empty()) {
      size_t f = todo.back();
      todo.pop_back();
      for (int k = 0; k < 3; ++k) {
        Key a = key(faces[f].p[k]), b = key(faces[f].p[(k + 1) % 3]);
        for (size_t g : edges[{std::min(a, b), std::max(a, b)}]) {
          if (g == f || done[g]) continue;
          if (runs(g, a, b)) flip(faces[g]);
          done[g] = 1;
          todo.push_back(g);
        }
      }
    }
  }
}

void flip_all_if(Faces& faces, bool inward) {
  if (inward)
    for (auto& f : faces) flip(f);
}

// Consistent, then outward: a closed surface by its volume, an open patch
// toward `outward`.
void orient(Faces& faces, bool closed, const Vec3& outward = {}) {
  make_consistent(faces);
  double sign = 0;
  if (closed) {
    for (const auto& f : faces) sign += geo::dot(f.p[0], geo::cross(f.p[1], f.p[2]));
  } else {
    for (const auto& f : faces)
      sign += geo::dot(geo::cross(f.p[1] - f.p[0], f.p[2] - f.p[0]), outward);
  }
  flip_all_if(faces, sign < 0);
}

// --- body -----------------------------------------------------------------

// Rump to neck, then the head back to the snout. The widest torso ring near
// x -5.3 is round (radius 5.5, top and bottom 5.2 from the centre line at
// z -0.5) but for the two vertices low on its flanks, which sit where the
// side texture hands over to the belly's. The torso's front ring leans
// forward at the chest, the head's back ring at the throat; the snout rings
// reach forward at top and chin. The head's widest ring lowers its upper
// flanks so the vertex below the crown takes the side texture; the snout's
// first ring raises its upper flanks, the forehead the eye is set into.
const Ring kTorso[] = {
    {8, 1.80, -1.17, 0.56, -0.30, -16.0, -16.0, -16.0},
    {12, 4.055, -2.83, 2.50, -0.25, -15.0, -14.466, -15.0},
    {12, 4.4075, -4.1085, 3.8945, -0.38, -12.979, -12.9, -12.833},
    {16, 5.068, -5.2762, 4.5819, -0.45, -9.855, -9.964, -9.985},
    {16,
     5.5,
     -5.70,
     4.70,
     -0.50,
     -5.3,
     -5.3,
     -5.4095,
     true,
     {{{6, 4.108, -4.108}, {10, -4.108, -4.108}}}},
    {16, 5.1074, -5.2974, 4.59, -0.45, -1.0, -1.0, -1.0},
    {12, 4.56, -4.43, 4.50, -0.10, 1.0, 1.0, 1.0},
    {10, 4.1573, -3.385, 4.3908, 0.47, 2.55, 2.875, 3.2},
};
const Ring kHead[] = {
    {12, 3.516, -2.60, 4.5695, 1.025, 5.3, 5.8, 6.3},
    {12, 3.87, -2.51, 4.85, 1.30, 7.0, 7.0, 7.0},
    {12,
     4.50,
     -2.50,
     5.50,
     1.50,
     9.46,
     9.46,
     9.46,
     false,
     {{{2, 3.8971, 3.3}, {10, -3.8971, 3.3}}}},
    {12, 3.966, -2.2203, 4.9139, 1.30, 12.6009, 11.33, 12.0},
    {8,
     2.8161,
     -1.9633,
     3.3306,
     0.90,
     13.3,
     13.6,
     14.333,
     false,
     {{{1, 1.9913, 2.85}, {7, -1.9913, 2.85}}}},
    {6, 2.3103, -1.008, 1.4021, 0.30, 15.708, 14.712, 15.708},
};
const Vec3 kRump{-16.29, 0, -0.5};
const Vec3 kSnoutTip{16.21, 0, 1.0};

Faces torso_and_neck() {
  Faces f;
  std::vector<std::vector<Vec3>> rings;
  for (const auto& r : kTorso) rings.push_back(ring_points(r));
  fan(f, kRump, rings[0]);
  for (size_t i = 0; i + 1 < rings.size(); ++i) band(f, rings[i], rings[i + 1]);
  band(f, rings.back(), ring_points(kHead[0]));  // the neck
  return f;
}

Faces head() {
  Faces f;
  std::vector<std::vector<Vec3>> rings;
  for (const auto& r : kHead) rings.push_back(ring_points(r));
  for (size_t i = 0; i + 1 < rings.size(); ++i) band(f, rings[i], rings[i + 1]);
  fan(f, kSnoutTip, rings.back());
  return f;
}

// The tail rises from the rump, leans to -y and curls forward. Its root
// section stays open, half sunk into the rump; the second section is a long
// rhombus whose rear corner is the tail's hindmost point; the last, flat one
// carries the body's highest point.
Faces tail() {
  const Vec3 sections[4][4] = {
      {{-14.747, 0.81, 3.0399},
       {-14.7106, 0.162, 2.74},
       {-14.013, 0.128, 2.9001},
       {-14.0494, 0.78, 3.2}},
      {{-15.6264, -0.1155, 3.4653},
       {-14.74, -0.5822, 3.0694},
       {-13.8536, -0.3045, 3.6147},
       {-14.74, 0.1622, 4.0106}},
      {{-14.8781, -1.8, 5.0684},
       {-14.6774, -2.252, 4.5479},
       {-14.1419, -1.8, 4.3916},
       {-14.3426, -1.348, 4.9121}},
      {{-13.49, -1.81, 5.8515},
       {-13.04, -2.25, 5.54},
       {-12.59, -1.81, 5.2285},
       {-13.04, -1.37, 5.54}},
  };
  const Vec3 tip{-11.88, -0.75, 5.58};
  Faces f;
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < 4; ++k) {
      const Vec3 &a0 = sections[s][k], &a1 = sections[s][(k + 1) % 4];
      const Vec3 &b0 = sections[s + 1][k], &b1 = sections[s + 1][(k + 1) % 4];
      f.push_back({{a0, b0, a1}});
      f.push_back({{a1, b0, b1}});
    }
  fan(f, tip, {sections[3], sections[3] + 4});
  make_consistent(f);
  // Outward: on the whole away from the tube's centre line.
  Vec3 line[5];
  for (int s = 0; s < 4; ++s)
    line[s] = (sections[s][0] + sections[s][1] + sections[s][2] + sections[s][3]) * 0.25;
  line[4] = tip;
  double sign = 0;
  for (const auto& face : f) {
    Vec3 mid = (face.p[0] + face.p[1] + face.p[2]) * (1.0 / 3);
    Vec3 best = line[0];
    double bd = 1e9;
    for (int s = 0; s < 4; ++s)
      for (int t = 0; t <= 20; ++t) {
        Vec3 c = line[s] + (line[s + 1] - line[s]) * (t / 20.0);
        double dd = geo::length(mid - c);
        if (dd < bd) bd = dd, best = c;
      }
    sign += geo::dot(geo::cross(face.p[1] - face.p[0], face.p[2] - face.p[0]), mid - best);
  }
  flip_all_if(f, sign < 0);
  return f;
}

// A floppy ear: a bent flap of six triangles about its centre, the front
// edge high, the outer tip drooping; its front triangle hangs steep enough
// to take the side texture.
Faces ear(bool plus_y) {
  const Vec3 c{8.72, 3.36, 4.65};
  const Vec3 rim[6] = {{9.66, 3.10, 5.282}, {9.30, 4.10, 4.098}, {8.60, 4.41, 3.72},
                       {8.01, 3.80, 4.50},  {8.20, 2.77, 5.05},  {8.55, 1.98, 5.25}};
  Faces f;
  for (int i = 0; i < 6; ++i) {
    Face face{{r4(c), r4(rim[i]), r4(rim[(i + 1) % 6])}};
    Vec3 n = geo::cross(face.p[1] - face.p[0], face.p[2] - face.p[0]);
    if (n.z < 0) flip(face);
    f.push_back(face);
  }
  if (!plus_y)
    for (auto& face : f) {
      for (auto& p : face.p) p.y = -p.y;
      flip(face);  // a mirror turns the winding; swap it back
    }
  return f;
}

// One flat quad on the -y side of the forehead, facing forward and 30
// degrees up (every corner on x = 15.1178 - z tan 30), a little narrower at
// its outer edge and partly set into the skin.
Faces eye() {
  auto at = [](double y, double z) { return r4({15.1178 - z * std::tan(geo::rad(30)), y, z}); };
  Vec3 a = at(-2.06, 3.20), b = at(-1.41, 3.166), c = at(-1.41, 3.80), d = at(-2.00, 3.754);
  return {{{a, b, c}}, {{a, c, d}}};
}

// A 3 x 3 patch on the front of the snout bulging to its centre.
Faces nose() {
  const double z[3] = {0.462, 1.062, 1.662};
  const double y[3] = {0.52, 0.60, 0.67};
  const double x_side[3] = {15.54, 15.62, 15.70};
  const double x_mid[3] = {15.95, 16.292, 16.00};
  Vec3 g[3][3];
  for (int r = 0; r < 3; ++r) {
    g[r][0] = r4({x_side[r], -y[r], z[r]});
    g[r][1] = r4({x_mid[r], 0, z[r]});
    g[r][2] = r4({x_side[r], y[r], z[r]});
  }
  Faces f;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      f.push_back({{g[r][c], g[r][c + 1], g[r + 1][c + 1]}});
      f.push_back({{g[r][c], g[r + 1][c + 1], g[r + 1][c]}});
    }
  orient(f, false, {1, 0, 0});
  return f;
}

// Six planar projections picked by the face normal's largest component;
// between y and z, z wins.
enum class Axis { px, nx, py, ny, pz, nz };
Axis dominant(const Vec3& n) {
  double ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
  if (az >= ay && az >= ax) return n.z >= 0 ? Axis::pz : Axis::nz;
  if (ay >= ax) return n.y >= 0 ? Axis::py : Axis::ny;
  return n.x >= 0 ? Axis::px : Axis::nx;
}

void body_uv(geo::Corner& c, Axis a) {
  const Vec3& p = c.p;
  switch (a) {
    case Axis::pz:
      c.u = 1.2145 + 0.05 * p.x, c.v = 0.5 + 0.05 * p.y;
      break;
    case Axis::nz:
      c.u = 0.7855 - 0.05 * p.x, c.v = 0.5 + 0.05 * p.y;
      break;
    case Axis::py:
      c.u = 0.7855 - 0.05 * p.x, c.v = 0.5 + 0.05 * p.z;
      break;
    case Axis::ny:
      c.u = 1.2145 + 0.05 * p.x, c.v = 0.5 + 0.05 * p.z;
      break;
    case Axis::nx:
      c.u = 1 + 0.05 * p.z, c.v = 0.5 + 0.05 * p.y;
      break;
    case Axis::px:
      c.u = 1 - 0.05 * p.z, c.v = 0.5 + 0.05 * p.y;
      break;
  }
}

void leg_uv(geo::Corner& c, Axis a) {
  const Vec3& p = c.p;
  const double s = 0.0375, u0 = 0.41, v0 = 0.415;
  switch (a) {
    case Axis::pz:
      c.u = u0 + s * p.x, c.v = v0 + s * p.y;
      break;
    case Axis::nz:
      c.u = u0 - s * p.x, c.v = v0 + s * p.y;
      break;
    case Axis::py:
      c.u = u0 + s * p.x, c.v = v0 - s * p.z;
      break;
    case Axis::ny:
      c.u = u0 - s * p.x, c.v = v0 - s * p.z;
      break;
    case Axis::nx:
      c.u = u0 + s * p.y, c.v = v0 - s * p.z;
      break;
    case Axis::px:
      c.u = u0 - s * p.y, c.v = v0 - s * p.z;
      break;
  }
}

template <typename UV>
void add_faces(geo::TriList& list, const Faces& faces, UV uv) {
  for (const auto& f : faces) {
    geo::Corner c[3];
    for (int k = 0; k < 3; ++k) c[k].p = f.p[k];
    Axis a = dominant(geo::face_normal(f.p[0], f.p[1], f.p[2]));
    for (auto& corner : c) uv(corner, a);
    list.add(c[0], c[1], c[2], 0);
  }
}

// --- legs -----------------------------------------------------------------

// Each leg runs through six sections of four corners: front (largest x),
// outer (largest y), back (smallest x), inner (smallest y). From the top:
// the cap, the thigh (its outer corner raised, its back corner low), the
// knee, the wrist or hock, the top of the toes and the flat sole. The back
// paw and sole are the front ones set 1.0 back. The front legs wear the back
// legs' coordinates, so the back leg bounds both ranges: its thigh's outer
// corner lies in a forward- and an up-facing triangle, and nothing facing
// rearward reaches past its heel at y 5.56.
const Vec3 kFrontLeg[6][4] = {
    {{1.41, 3.34, 1.85}, {-1.1025, 5.8, 2.21}, {-1.94, 5.72, 2.65}, {1.2725, 3.34, 2.21}},
    {{2.86, 6.2473, -0.94},
     {-0.4413, 6.2473, -0.55},
     {-3.0038, 3.1254, -1.15},
     {2.1451, 3.1, -0.64}},
    {{1.51, 5.234, -3.25}, {-1.4996, 5.81, -3.089}, {-1.91, 4.506, -2.9}, {0.6196, 3.89, -3.041}},
    {{0.41, 4.4544, -8.7},
     {-0.4366, 5.6, -8.4974},
     {-1.25, 4.9756, -8.35},
     {-0.5234, 3.81, -8.6526}},
    {{2.43, 4.88, -10.15}, {1.4, 5.76, -9.975}, {0.53, 4.88, -9.78}, {1.4, 4, -9.975}},
    {{2.8697, 4.15, -11.15}, {0.94, 5.78, -11.15}, {-0.67, 5.56, -11.15}, {0.94, 3.91, -11.15}},
};
const Vec3 kBackLeg[6][4] = {
    {{0.67, 3.69, 1.85}, {-0.725, 4.89, 2.21}, {-1.9, 4.73, 2.65}, {-0.725, 3.09, 2.21}},
    {{3.4957, 4.6679, -0.59},
     {-0.0378, 6.1142, 0.45},
     {-2.7, 4.6679, -1.15},
     {-0.0378, 2.35, -0.59}},
    {{2.56, 4.87, -5.15}, {0.075, 5.81, -4.77}, {-1.91, 4.87, -4.39}, {0.075, 3.89, -4.77}},
    {{-0.89, 4.715, -7.91}, {-1.9933, 5.6, -7.47}, {-3.0034, 4.715, -7.15}, {-1.9933, 3.81, -7.47}},
    {{1.43, 4.88, -10.15}, {0.4, 5.76, -9.975}, {-0.47, 4.88, -9.78}, {0.4, 4, -9.975}},
    {{1.87, 4.15, -11.15}, {-0.06, 5.78, -11.15}, {-1.67, 5.56, -11.15}, {-0.06, 3.91, -11.15}},
};

// The 44 faces of the +y leg: the top cap, three tube segments, the paw
// (the toe-top quad, the instep, heel, toe front and the two sides) and the
// sole. The order depends only on the corner indices, so front and back
// legs share one structure.
Faces leg(const Vec3 (&s)[6][4]) {
  enum { F, O, B, I };
  Faces f;
  auto quad = [&f](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    f.push_back({{a, b, c}});
    f.push_back({{a, c, d}});
  };
  quad(s[0][F], s[0][O], s[0][B], s[0][I]);  // top cap
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 4; ++c)
      quad(s[k][c], s[k + 1][c], s[k + 1][(c + 1) % 4], s[k][(c + 1) % 4]);
  const auto &w = s[3], &t = s[4], &so = s[5];
  quad(t[F], t[O], t[B], t[I]);        // top of the toes
  quad(w[F], w[O], t[O], t[B]);        // instep, outer half
  quad(w[I], w[F], t[B], t[I]);        // instep, inner half
  quad(w[O], w[B], so[B], so[O]);      // heel, outer half
  quad(w[B], w[I], so[I], so[B]);      // heel, inner half
  quad(t[O], t[F], so[F], so[O]);      // toe front, outer half
  quad(t[F], t[I], so[I], so[F]);      // toe front, inner half
  f.push_back({{w[O], t[O], so[O]}});  // outer side of the paw
  f.push_back({{w[I], t[I], so[I]}});  // inner side of the paw
  quad(so[F], so[O], so[B], so[I]);    // sole
  orient(f, true);
  return f;
}

Face mirrored(const Face& f) {
  Face m{{f.p[1], f.p[0], f.p[2]}};
  for (auto& p : m.p) p.y = -p.y;
  return m;
}

geo::TriList leg_pair(const Faces& plus_leg, const Faces* uv_source) {
  geo::TriList list;
  Faces minus;
  for (const auto& f : plus_leg) minus.push_back(mirrored(f));
  if (!uv_source) {
    add_faces(list, plus_leg, leg_uv);
    add_faces(list, minus, leg_uv);
  } else {
    // Corner for corner the coordinates of the source's +y leg; the -y leg
    // takes the mirrored corner.
    geo::TriList src;
    add_faces(src, *uv_source, leg_uv);
    const size_t n = plus_leg.size();
    for (size_t i = 0; i < 2 * n; ++i) {
      const Face& f = i < n ? plus_leg[i] : minus[i - n];
      const geo::Tri& s = src.tris()[i % n];
      geo::Corner c[3];
      for (int k = 0; k < 3; ++k) {
        c[k].p = f.p[k];
        int from = i < n ? k : (k == 0 ? 1 : k == 1 ? 0 : 2);
        c[k].u = s.c[from].u, c[k].v = s.c[from].v;
      }
      list.add(c[0], c[1], c[2], 0);
    }
  }
  list.smooth_normals();
  return list;
}

}  // namespace

geo::TriList body() {
  Faces hull = torso_and_neck();
  size_t torso_n = hull.size();
  Faces h = head();
  hull.insert(hull.end(), h.begin(), h.end());
  orient(hull, true);
  Faces torso(hull.begin(), hull.begin() + torso_n), head_faces(hull.begin() + torso_n, hull.end());

  geo::TriList list;
  add_faces(list, torso, body_uv);
  add_faces(list, tail(), body_uv);
  add_faces(list, head_faces, body_uv);
  add_faces(list, ear(true), body_uv);
  add_faces(list, ear(false), body_uv);
  auto one_texel = [](geo::Corner& c, Axis) { c.u = 0.2306, c.v = 0.5176; };
  add_faces(list, eye(), one_texel);
  add_faces(list, nose(), one_texel);
  list.smooth_normals();
  return list;
}

geo::TriList front_legs() {
  Faces back = leg(kBackLeg);
  return leg_pair(leg(kFrontLeg), &back);
}

geo::TriList back_legs() {
  return leg_pair(leg(kBackLeg), nullptr);
}

}  // namespace pobbel_shape
