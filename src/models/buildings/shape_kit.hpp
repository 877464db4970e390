#pragma once
// Small builders shared by the building and waterside models: corners,
// triangles and quads that wind themselves toward a given outside.
#include "models/geometry.hpp"

namespace kit {

using geo::Corner;
using geo::TriList;
using geo::Vec3;

constexpr int kWhite = 16777215;

inline Corner C(const Vec3& p, double u = 0, double v = 0, int colour = kWhite) {
  Corner c;
  c.p = p, c.u = u, c.v = v, c.colour = colour;
  return c;
}

// Adds (a, b, c), or (a, c, b) when that is the order whose face looks
// along `out`.
inline geo::Tri& tri(TriList& l, const Corner& a, const Corner& b, const Corner& c, const Vec3& out,
                     int group = -1) {
  if (geo::dot(geo::cross(b.p - a.p, c.p - a.p), out) < 0) return l.add(a, c, b, group);
  return l.add(a, b, c, group);
}

// Adds the quad a b c d (corners in cyclic order, either sense) as two
// triangles split along a-c, wound toward `out`.
inline void quad(TriList& l, const Corner& a, const Corner& b, const Corner& c, const Corner& d,
                 const Vec3& out, int group = -1) {
  if (geo::dot(geo::cross(b.p - a.p, c.p - a.p), out) < 0) {
    l.add(a, c, b, group);
    l.add(c, a, d, group);
  } else {
    l.add(a, b, c, group);
    l.add(c, d, a, group);
  }
}

// The same quad seen from both sides: the front toward `out`, then its back.
inline void quad2(TriList& l, const Corner& a, const Corner& b, const Corner& c, const Corner& d,
                  const Vec3& out, int group = -1, int back_group = -1) {
  quad(l, a, b, c, d, out, group);
  quad(l, a, b, c, d, -out, back_group);
}

inline void tri2(TriList& l, const Corner& a, const Corner& b, const Corner& c, const Vec3& out,
                 int group = -1, int back_group = -1) {
  tri(l, a, b, c, out, group);
  tri(l, a, b, c, -out, back_group);
}

// Reverses the corner order of every triangle (after a mirroring transform).
inline void flip(TriList& l) {
  for (auto& t : l.tris()) std::swap(t.c[1], t.c[2]);
}

inline double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

}  // namespace kit
