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
// the widest point; `zt` and `zb` the top and bottom. `lean` moves the ring
// along x with height (the ring is tilted), `round` makes the side vertices
// lie on a circle of radius hw about (0, zw).
struct Ring {
  double x;
  int n;
  double hw, zb, zt, zw;
  double lean = 0;
  bool round = false;
};

std::vector<Vec3> ring_points(const Ring& r) {
  std::vector<Vec3> pts;
  for (int k = 0; k < r.n; ++k) {
    double a = geo::rad(360.0 * k / r.n);
    double s = std::sin(a), c = std::cos(a);
    double y, z;
    if (r.round && k != 0 && 2 * k != r.n) {
      y = r.hw * s;
      z = r.zw + r.hw * c;
    } else {
      y = r.hw * s;
      z = r.zw + (c >= 0 ? (r.zt - r.zw) : (r.zw - r.zb)) * c;
    }
    if (std::abs(y) < 1e-9) y = 0;
    double x = r.x + r.lean * (z - r.zw);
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
// directions, then turns the whole surface outward when it is closed
// (positive volume) or toward `outward` for an open patch.
void orient(Faces& faces, bool closed, const Vec3& outward = {}) {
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
  double sign = 0;
  if (closed) {
    for (const auto& f : faces) sign += geo::dot(f.p[0], geo::cross(f.p[1], f.p[2]));
  } else {
    for (const auto& f : faces)
      sign += geo::dot(geo::cross(f.p[1] - f.p[0], f.p[2] - f.p[0]), outward);
  }
  if (sign < 0)
    for (auto& f : faces) flip(f);
}

// --- body -----------------------------------------------------------------

// Rump to neck, then the head back to the snout. The widest torso ring at
// x -5.3 is round (radius 5.5) with its top and bottom 5.2 from the centre
// line at z -0.5; the torso's front ring and the head's back ring lean.
const Ring kTorso[] = {
    {-16.0, 8, 1.80, -1.17, 0.56, -0.30},
    {-15.0, 12, 3.27, -2.83, 2.50, -0.25},
    {-14.0, 16, 4.16, -3.42, 3.19, -0.30},
    {-10.0, 16, 5.06, -5.27, 4.55, -0.45},
    {-5.3, 16, 5.50, -5.70, 4.70, -0.50, 0, true},
    {-1.0, 12, 5.11, -5.30, 4.59, -0.45},
    {1.0, 12, 4.56, -4.43, 4.50, -0.10},
    {2.875, 10, 4.1535, -3.48, 4.42, 0.47, 0.65 / 7.90},
};
const Ring kHead[] = {
    {5.80, 12, 3.70, -2.60, 4.65, 1.025, 1.0 / 7.25},
    {7.00, 12, 3.87, -2.51, 4.85, 1.30},
    {9.46, 12, 4.50, -2.50, 5.50, 1.50},
    {12.0, 12, 3.63, -2.22, 5.03, 1.30},
    {13.6, 8, 2.85, -2.06, 3.55, 0.90},
    {15.2, 6, 2.0 / std::sin(geo::rad(60)), -1.45, 1.90, 0.30},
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
// section stays open, sunk into the rump; the last section's top corner is
// the body's highest point.
Faces tail() {
  const Vec3 centres[4] = {
      {-14.38, 0.47, 2.97}, {-14.74, -0.21, 3.54}, {-14.51, -1.80, 4.73}, {-13.04, -1.81, 5.54}};
  const Vec3 tip{-11.88, -0.75, 5.58};
  const double half[3] = {0.65, 0.58, 0.48};
  const double top_z = 5.8515;
  std::vector<std::vector<Vec3>> sections;
  for (int s = 0; s < 4; ++s) {
    Vec3 in = s == 0 ? centres[1] - centres[0] : centres[s] - centres[s - 1];
    Vec3 out = s == 3 ? tip - centres[3] : centres[s + 1] - centres[s];
    Vec3 d = geo::normalize(geo::normalize(in) + geo::normalize(out));
    Vec3 up{0, 0, 1};
    Vec3 a = geo::normalize(up - d * geo::dot(up, d));
    Vec3 b = geo::normalize(geo::cross(d, a));
    double h = s < 3 ? half[s] : (top_z - centres[3].z) / (a.z + std::abs(b.z));
    std::vector<Vec3> pts;
    const double sa[4] = {1, 1, -1, -1}, sb[4] = {1, -1, -1, 1};
    for (int k = 0; k < 4; ++k) pts.push_back(r4(centres[s] + a * (h * sa[k]) + b * (h * sb[k])));
    sections.push_back(pts);
  }
  Faces f;
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < 4; ++k) {
      const Vec3 &a0 = sections[s][k], &a1 = sections[s][(k + 1) % 4];
      const Vec3 &b0 = sections[s + 1][k], &b1 = sections[s + 1][(k + 1) % 4];
      f.push_back({{a0, b0, a1}});
      f.push_back({{a1, b0, b1}});
    }
  fan(f, r4(tip), sections[3]);
  // Outward: away from the tube's middle.
  Faces oriented;
  for (auto& face : f) {
    Vec3 mid = (face.p[0] + face.p[1] + face.p[2]) * (1.0 / 3);
    Vec3 n = geo::cross(face.p[1] - face.p[0], face.p[2] - face.p[0]);
    // Nearest point on the centre line.
    Vec3 best = centres[0];
    double bd = 1e9;
    for (int s = 0; s < 4; ++s) {
      Vec3 p = s < 3 ? centres[s] : centres[3];
      Vec3 q = s < 3 ? centres[s + 1] : tip;
      for (int t = 0; t <= 20; ++t) {
        Vec3 c = p + (q - p) * (t / 20.0);
        double dd = geo::length(mid - c);
        if (dd < bd) bd = dd, best = c;
      }
    }
    if (geo::dot(n, mid - best) < 0) flip(face);
    oriented.push_back(face);
  }
  return oriented;
}

// A floppy ear: a bent flap of six triangles about a raised centre, the
// front edge higher than the back, the outer tip drooping.
Faces ear(bool plus_y) {
  const Vec3 c{8.72, 3.36, 4.65};
  const Vec3 rim[6] = {{9.66, 3.00, 5.28}, {9.20, 4.00, 4.40}, {8.50, 4.41, 3.90},
                       {8.01, 3.90, 3.72}, {8.20, 2.60, 4.50}, {8.90, 1.98, 5.00}};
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
// degrees up.
Faces eye() {
  const Vec3 c{13.11, -1.735, 3.48};
  const Vec3 across{0, 0.325, 0};
  const Vec3 up = Vec3{-0.5, 0, std::sqrt(3.0) / 2} * 0.3637;
  Vec3 a = r4(c - across - up), b = r4(c + across - up), cc = r4(c + across + up),
       d = r4(c - across + up);
  return {{{a, b, cc}}, {{a, cc, d}}};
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

// A section is four corners: front (largest x), outer (largest y), back
// (smallest x), inner (smallest y). The centre is their mean; the front
// corner is the lowest and the back corner the highest of a tilted section.
struct Section {
  Vec3 centre;
  double x0, x1, y0, y1, z0, z1;
};

std::array<Vec3, 4> corners(const Section& s) {
  double xm = (4 * s.centre.x - s.x0 - s.x1) / 2;
  double ym = (4 * s.centre.y - s.y0 - s.y1) / 2;
  double zm = (4 * s.centre.z - s.z0 - s.z1) / 2;
  return {r4({s.x1, ym, s.z0}), r4({xm, s.y1, zm}), r4({s.x0, ym, s.z1}), r4({xm, s.y0, zm})};
}

const Section kFront[6] = {
    {{-0.09, 4.55, 2.23}, -1.94, 1.41, 3.34, 5.80, 1.85, 2.65},
    {{0.39, 4.68, -0.82}, -3.0038, 2.86, 3.10, 6.2473, -1.15, -0.55},
    {{-0.32, 4.86, -3.07}, -1.91, 1.51, 3.89, 5.81, -3.25, -2.90},
    {{-0.45, 4.71, -8.55}, -1.25, 0.41, 3.81, 5.60, -8.70, -8.35},
    {{1.44, 4.88, -9.97}, 0.53, 2.43, 4.00, 5.76, -10.15, -9.78},
    {{1.02, 4.85, -11.15}, -0.67, 2.8697, 3.91, 5.78, -11.15, -11.15},
};
const Section kBack[6] = {
    {{-0.67, 4.10, 2.23}, -1.90, 0.67, 3.09, 4.89, 1.85, 2.65},
    {{0.18, 4.45, -0.47}, -2.70, 3.4957, 2.35, 6.1142, -1.15, 0.45},
    {{0.20, 4.86, -4.77}, -1.91, 2.56, 3.89, 5.81, -5.15, -4.39},
    {{-1.97, 4.71, -7.50}, -3.0034, -0.89, 3.81, 5.60, -7.91, -7.15},
    {{0.44, 4.88, -9.97}, -0.47, 1.43, 4.00, 5.76, -10.15, -9.78},
    {{0.02, 4.85, -11.15}, -1.67, 1.87, 3.91, 5.78, -11.15, -11.15},
};

// The 44 faces of the +y leg: the top cap, three tube segments, the paw
// (the toe-top quad, the instep, heel, toe front and the two sides) and the
// sole. The order depends only on the corner indices, so front and back
// legs share one structure.
Faces leg(const Section (&sec)[6]) {
  std::array<Vec3, 4> s[6];
  for (int i = 0; i < 6; ++i) s[i] = corners(sec[i]);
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
  Faces back = leg(kBack);
  return leg_pair(leg(kFront), &back);
}

geo::TriList back_legs() {
  return leg_pair(leg(kBack), nullptr);
}

}  // namespace pobbel_shape
