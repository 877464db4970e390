#pragma once
// Helpers of the swimming animals: triangles tagged with the patch they
// shade with, and mirroring across the plane y 0.
#include <vector>

#include "models/buildings/shape_kit.hpp"

namespace animal {

struct Tri {
  kit::Corner c[3];
  int patch = 0;  // triangles of one patch shade together
  int side = 0;   // +1 or -1 for the flank it lies on, 0 on the mid-plane
};

inline geo::Vec3 face(const Tri& t) {
  return geo::face_normal(t.c[0].p, t.c[1].p, t.c[2].p);
}

// Adds (a, b, c) wound toward `out`.
inline void add(std::vector<Tri>& l, const kit::Corner& a, const kit::Corner& b,
                const kit::Corner& c, const geo::Vec3& out, int patch, int side = 0) {
  Tri t;
  t.c[0] = a, t.c[1] = b, t.c[2] = c, t.patch = patch, t.side = side;
  if (geo::dot(face(t), out) < 0) std::swap(t.c[1], t.c[2]);
  l.push_back(t);
}

// The mirror twin of every triangle: y negated, corner order reversed, the
// same texture coordinates.
inline void mirror(std::vector<Tri>& l) {
  size_t n = l.size();
  for (size_t i = 0; i < n; ++i) {
    Tri t = l[i];
    for (auto& c : t.c) c.p.y = -c.p.y, c.n.y = -c.n.y;
    std::swap(t.c[1], t.c[2]);
    t.side = -t.side;
    l.push_back(t);
  }
}

inline bool same(const geo::Vec3& a, const geo::Vec3& b) {
  return geo::length(a - b) < 1e-6;
}

// Sum of the face normals of the triangles at p that `use` accepts.
template <typename F>
geo::Vec3 sum_at(const std::vector<Tri>& l, const geo::Vec3& p, F use) {
  geo::Vec3 s;
  for (const auto& t : l)
    if (use(t) && (same(t.c[0].p, p) || same(t.c[1].p, p) || same(t.c[2].p, p))) s = s + face(t);
  return s;
}

inline kit::TriList to_list(const std::vector<Tri>& l) {
  kit::TriList out;
  for (const auto& t : l) out.add(t.c[0], t.c[1], t.c[2]);
  return out;
}

}  // namespace animal
