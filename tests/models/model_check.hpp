#pragma once
// Helpers for the model tests: run a script through the model dump and ask
// questions of the vertices it wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/model_dump.hpp"

namespace model_check {

using V3 = std::array<double, 3>;

inline V3 pos(const TracedVertex& v) {
  return {v.x, v.y, v.z};
}
inline V3 nrm(const TracedVertex& v) {
  return {v.nx, v.ny, v.nz};
}
inline V3 sub(V3 a, V3 b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline V3 cross(V3 a, V3 b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double dot(V3 a, V3 b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline bool near(V3 a, V3 b, double tol) {
  return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol &&
         std::fabs(a[2] - b[2]) <= tol;
}

// The vertices of the model stored under `name` ("mod_apple", or "result").
inline std::vector<TracedVertex> dump(const std::string& script, const std::string& name,
                                      const std::vector<double>& args = {}) {
  std::vector<DumpedModel> out;
  std::string error;
  EXPECT_TRUE(dump_model_script(script, args, out, error)) << error;
  for (auto& m : out)
    if (m.name == name) return m.vertices;
  ADD_FAILURE() << script << " built no model " << name;
  return {};
}

// Indices of the vertices at a position (optionally with a colour).
inline std::vector<size_t> at(const std::vector<TracedVertex>& vs, V3 p, double tol = 0.0005,
                              int colour = -1) {
  std::vector<size_t> r;
  for (size_t i = 0; i < vs.size(); ++i)
    if (near(pos(vs[i]), p, tol) && (colour < 0 || vs[i].colour == colour)) r.push_back(i);
  return r;
}

// How many triangles have a corner at the position.
inline int triangles_at(const std::vector<TracedVertex>& vs, V3 p, double tol = 0.0005) {
  int n = 0;
  for (size_t t = 0; t + 2 < vs.size(); t += 3) {
    bool hit = false;
    for (size_t k = 0; k < 3; ++k) hit |= near(pos(vs[t + k]), p, tol);
    n += hit;
  }
  return n;
}

inline size_t distinct_positions(const std::vector<TracedVertex>& vs) {
  std::set<std::tuple<long long, long long, long long>> s;
  for (auto& v : vs)
    s.insert({std::llround(v.x * 1e4), std::llround(v.y * 1e4), std::llround(v.z * 1e4)});
  return s.size();
}

struct Box {
  V3 lo, hi;
};
inline Box bounds(const std::vector<TracedVertex>& vs) {
  Box b{{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}};
  for (auto& v : vs)
    for (int k = 0; k < 3; ++k) {
      b.lo[k] = std::min(b.lo[k], pos(v)[k]);
      b.hi[k] = std::max(b.hi[k], pos(v)[k]);
    }
  return b;
}

// Triangles that have no area or whose (p1 - p0) x (p2 - p0) does not point
// along their normals: along each corner's normal when `each_corner` is set,
// else along the corners' mean (smooth shading across a sharp edge may tip
// one corner's normal a few degrees past the face's plane).
inline int badly_wound(const std::vector<TracedVertex>& vs, bool each_corner = true) {
  int bad = 0;
  for (size_t t = 0; t + 2 < vs.size(); t += 3) {
    V3 f = cross(sub(pos(vs[t + 1]), pos(vs[t])), sub(pos(vs[t + 2]), pos(vs[t])));
    bool ok = dot(f, f) > 1e-12;
    V3 mean{0, 0, 0};
    for (size_t k = 0; k < 3; ++k) {
      if (each_corner) ok = ok && dot(f, nrm(vs[t + k])) > 0;
      for (int i = 0; i < 3; ++i) mean[i] += nrm(vs[t + k])[i];
    }
    ok = ok && dot(f, mean) > 0;
    bad += !ok;
  }
  return bad;
}

// Positions that carry more than one normal.
inline int split_normals(const std::vector<TracedVertex>& vs) {
  int n = 0;
  for (size_t i = 0; i < vs.size(); ++i)
    for (size_t j = i + 1; j < vs.size(); ++j)
      if (near(pos(vs[i]), pos(vs[j]), 1e-6) && !near(nrm(vs[i]), nrm(vs[j]), 1e-6)) {
        ++n;
        break;
      }
  return n;
}

// One expected vertex: by index (index >= 0) or by position (and colour).
// A texture coordinate that some corner at the position carries.
struct UVSample {
  V3 p;
  double u, v;
};

inline void check_uv_sample(const std::vector<TracedVertex>& vs, const UVSample& s) {
  bool found = false;
  for (size_t i = 0; i < vs.size(); ++i)
    found |= near(pos(vs[i]), s.p, 0.0005) && std::fabs(vs[i].u - s.u) <= 0.0005 &&
             std::fabs(vs[i].v - s.v) <= 0.0005;
  EXPECT_TRUE(found) << "no corner at " << s.p[0] << " " << s.p[1] << " " << s.p[2] << " with "
                     << s.u << " " << s.v;
}

struct Sample {
  long index;
  V3 p;
  V3 n;
  int colour = -1;
  int triangles = -1;  // how many triangles meet at the position, when given
};

inline void check_sample(const std::vector<TracedVertex>& vs, const Sample& s,
                         const std::string& what) {
  SCOPED_TRACE(what);
  std::vector<size_t> hits;
  if (s.index >= 0) {
    ASSERT_LT(static_cast<size_t>(s.index), vs.size());
    EXPECT_TRUE(near(pos(vs[s.index]), s.p, 0.0005));
    hits.push_back(s.index);
  } else {
    // Where faces of several smoothing groups meet, compare the vertices
    // whose normal lies near the expected one (a wall, not the cap above it).
    for (size_t i : at(vs, s.p, 0.0005, s.colour))
      if (near(nrm(vs[i]), s.n, 0.5)) hits.push_back(i);
    ASSERT_FALSE(hits.empty()) << "no vertex at " << s.p[0] << " " << s.p[1] << " " << s.p[2];
  }
  for (size_t i : hits) {
    EXPECT_TRUE(near(nrm(vs[i]), s.n, 0.0002))
        << "normal " << vs[i].nx << " " << vs[i].ny << " " << vs[i].nz;
    if (s.colour >= 0) EXPECT_EQ(vs[i].colour, s.colour);
  }
  if (s.triangles >= 0) EXPECT_EQ(triangles_at(vs, s.p), s.triangles);
}

}  // namespace model_check

namespace model_check {

// Edges used by one triangle only, and edges run the same way by two
// triangles (a flipped neighbour); positions compared at four decimals.
struct EdgeReport {
  int open = 0, same_direction = 0, total = 0;
};
inline EdgeReport edges(const std::vector<TracedVertex>& vs) {
  using P = std::tuple<long long, long long, long long>;
  auto key = [](const TracedVertex& v) {
    return P{std::llround(v.x * 1e4), std::llround(v.y * 1e4), std::llround(v.z * 1e4)};
  };
  std::map<std::pair<P, P>, int> dir;
  for (size_t t = 0; t + 2 < vs.size(); t += 3)
    for (int k = 0; k < 3; ++k) dir[{key(vs[t + k]), key(vs[t + (k + 1) % 3])}]++;
  EdgeReport r;
  std::set<std::pair<P, P>> seen;
  for (auto& [e, n] : dir) {
    auto back = std::make_pair(e.second, e.first);
    if (seen.count(back)) continue;
    seen.insert(e);
    ++r.total;
    int m = dir.count(back) ? dir[back] : 0;
    if (n + m == 1) ++r.open;
    if (n > 1 || m > 1) ++r.same_direction;
  }
  return r;
}

// Area of a triangle list's projection on the ground, each triangle signed
// by its facing (+z counts positive).
inline double ground_area(const std::vector<TracedVertex>& vs, size_t from, size_t to) {
  double a = 0;
  for (size_t t = from; t + 2 < to; t += 3) {
    V3 f = cross(sub(pos(vs[t + 1]), pos(vs[t])), sub(pos(vs[t + 2]), pos(vs[t])));
    a += f[2] / 2;
  }
  return a;
}

}  // namespace model_check
