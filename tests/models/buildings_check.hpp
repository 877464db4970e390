#pragma once
// Shared checks of the building and waterside model tests: loading a
// script's dump as triangles and the measures every model must meet.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/model_dump.hpp"

namespace bcheck {

constexpr double kTol = 0.0005;

using V = TracedVertex;
using Tri = std::array<V, 3>;

struct Loaded {
  std::string name;
  std::vector<V> verts;
  std::vector<Tri> tris;
};

inline Loaded load(const std::string& script, const std::vector<double>& args = {}) {
  std::vector<DumpedModel> out;
  std::string err;
  Loaded l;
  EXPECT_TRUE(dump_model_script(script, args, out, err)) << err;
  EXPECT_EQ(out.size(), 1u) << script << " builds one model";
  if (out.empty()) return l;
  l.name = out[0].name;
  l.verts = out[0].vertices;
  for (size_t i = 0; i + 2 < l.verts.size(); i += 3)
    l.tris.push_back({l.verts[i], l.verts[i + 1], l.verts[i + 2]});
  return l;
}

struct Vec {
  double x, y, z;
};
inline Vec sub(const V& a, const V& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec face(const Tri& t) {
  Vec c = cross(sub(t[1], t[0]), sub(t[2], t[0]));
  double l = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  return l > 0 ? Vec{c.x / l, c.y / l, c.z / l} : c;
}

using Key = std::tuple<long long, long long, long long>;
inline Key key(const V& v) {
  return {std::llround(v.x * 1e4), std::llround(v.y * 1e4), std::llround(v.z * 1e4)};
}
inline bool near(double a, double b) {
  return std::fabs(a - b) <= kTol;
}
inline bool same_pos(const V& v, double x, double y, double z) {
  return near(v.x, x) && near(v.y, y) && near(v.z, z);
}

// Edges used by exactly one triangle (either way round).
inline std::vector<std::pair<Key, Key>> open_edges(const std::vector<Tri>& tris) {
  std::map<std::pair<Key, Key>, int> count;
  for (const auto& t : tris)
    for (int k = 0; k < 3; ++k) {
      Key a = key(t[k]), b = key(t[(k + 1) % 3]);
      ++count[a < b ? std::pair{a, b} : std::pair{b, a}];
    }
  std::vector<std::pair<Key, Key>> out;
  for (const auto& [e, n] : count)
    if (n == 1) out.push_back(e);
  return out;
}

// Does the model hold a vertex at p with normal n and texture point (u, v)?
// Any of n, u may be left out by passing nullptr / NAN.
inline bool has_vertex(const Loaded& m, Vec p, const Vec* n, double u = NAN, double v = NAN) {
  for (const auto& s : m.verts) {
    if (!same_pos(s, p.x, p.y, p.z)) continue;
    if (n && !(near(s.nx, n->x) && near(s.ny, n->y) && near(s.nz, n->z))) continue;
    if (!std::isnan(u) && !(near(s.u, u) && near(s.v, v))) continue;
    return true;
  }
  return false;
}

}  // namespace bcheck
