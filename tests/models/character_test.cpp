// The dog's three models against their measures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/model_dump.hpp"

namespace {

// Half a unit in the third decimal, for positions, normals and texture coordinates alike: a stated
// 16.292 accepts about 16.2915 to 16.2925.
constexpr double kTol = 0.0005;

// The order of the members matters, because load and the mirror check fill them by position in
// braces.
struct V {
  double x, y, z, nx, ny, nz, u, v;
};
using Tri = std::array<V, 3>;

// Returns a value, so it can't use the ASSERT macros, which need a void function. A failed dump is
// recorded and yields an empty list, which the tests that index triangles catch by asserting the
// count first.
std::vector<Tri> load(const std::string& script) {
  std::vector<DumpedModel> out;
  std::string err;
  EXPECT_TRUE(dump_model_script(script, {}, out, err)) << err;
  EXPECT_EQ(out.size(), 1u);
  std::vector<Tri> tris;
  if (out.empty()) return tris;
  const auto& vs = out[0].vertices;
  for (size_t i = 0; i + 2 < vs.size(); i += 3) {
    Tri t;
    for (int k = 0; k < 3; ++k) {
      const auto& s = vs[i + k];
      // Without these flags the normal and texture fields copied below would mean nothing.
      EXPECT_TRUE(s.has_normal && s.has_uv && !s.has_colour) << "writer with normal and uv only";
      t[k] = {s.x, s.y, s.z, s.nx, s.ny, s.nz, s.u, s.v};
    }
    tris.push_back(t);
  }
  return tris;
}

using Key = std::tuple<long long, long long, long long>;
Key key(const V& v) {
  return {std::llround(v.x * 1e4), std::llround(v.y * 1e4), std::llround(v.z * 1e4)};
}

// Every edge used once in each direction, and the wound volume positive.
void expect_closed_outward(const std::vector<Tri>& tris, const char* what) {
  // Keys each edge by its direction, so the same edge walked the other way is a separate entry.
  std::map<std::pair<Key, Key>, int> edges;
  double volume = 0;
  for (const auto& t : tris) {
    for (int k = 0; k < 3; ++k) ++edges[{key(t[k]), key(t[(k + 1) % 3])}];
    // Each triangle adds the triple product of its corners, six times the signed volume of the
    // solid it spans with the origin. Over a closed surface the parts outside cancel, and the sum
    // is positive when the triangles face outward. Just the sign is tested, so the factor of six
    // stays.
    volume += t[0].x * (t[1].y * t[2].z - t[1].z * t[2].y) -
              t[0].y * (t[1].x * t[2].z - t[1].z * t[2].x) +
              t[0].z * (t[1].x * t[2].y - t[1].y * t[2].x);
  }
  for (const auto& [e, n] : edges) {
    // The two checks work together: one use in each direction means that exactly two triangles
    // share the edge and are wound the same way round.
    EXPECT_EQ(n, 1) << what << ": an edge runs twice the same way";
    EXPECT_TRUE(edges.count({e.second, e.first})) << what << ": an open edge";
  }
  EXPECT_GT(volume, 0) << what;
}

// Mirroring a triangle reverses its winding, so the mirrored one lists its first two corners
// swapped to keep facing outward. The swap undoes itself, so it maps in both directions.
int mirror_corner(int c) {
  return c == 0 ? 1 : c == 1 ? 0 : 2;
}

// Compares the triangle count and the bounding box of each whole model, and requires each corner's
// normal to have length 1 within 0.001.
TEST(DogModels, CountsExtentsAndUnitNormals) {
  struct Case {
    const char* script;
    size_t tris;
    double lo[3], hi[3];
  } cases[] = {
      {"scr_mod_pobbel_body", 378, {-16.29, -5.5, -5.7}, {16.292, 5.5, 5.8515}},
      {"scr_mod_pobbel_front_legs", 88, {-3.0038, -6.2473, -11.15}, {2.8697, 6.2473, 2.65}},
      {"scr_mod_pobbel_back_legs", 88, {-3.0034, -6.1142, -11.15}, {3.4957, 6.1142, 2.65}},
  };
  for (const auto& c : cases) {
    auto tris = load(c.script);
    ASSERT_EQ(tris.size(), c.tris) << c.script;
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    for (const auto& t : tris)
      for (const auto& v : t) {
        double p[3] = {v.x, v.y, v.z};
        for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
        EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1, 2 * kTol) << c.script;
      }
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(lo[i], c.lo[i], kTol) << c.script << " axis " << i;
      EXPECT_NEAR(hi[i], c.hi[i], kTol) << c.script << " axis " << i;
    }
  }
}

// Smooth shading needs every triangle that meets at a point to use the same normal there. The
// first normal seen at a position is kept and the later ones are compared with it. The map is made
// anew for each model, as the two may have positions in common.
TEST(DogModels, OneNormalPerPosition) {
  for (const char* s : {"scr_mod_pobbel_body", "scr_mod_pobbel_front_legs"}) {
    std::map<Key, V> seen;
    for (const auto& t : load(s))
      for (const auto& v : t) {
        auto [it, fresh] = seen.try_emplace(key(v), v);
        if (fresh) continue;
        EXPECT_NEAR(it->second.nx, v.nx, kTol) << s;
        EXPECT_NEAR(it->second.ny, v.ny, kTol) << s;
        EXPECT_NEAR(it->second.nz, v.nz, kTol) << s;
      }
  }
}

TEST(DogModels, BodyHullClosedMirroredWithOneEyeAndALeaningTail) {
  auto tris = load("scr_mod_pobbel_body");
  ASSERT_EQ(tris.size(), 378u);
  // Torso and neck (216), tail (28), head (112), ears (6 + 6), eye (2), nose (8).
  std::vector<Tri> hull(tris.begin(), tris.begin() + 216);
  // Torso, neck and head form one closed surface, so the tail between them in the list has to be
  // skipped or its edges would be counted too.
  hull.insert(hull.end(), tris.begin() + 244, tris.begin() + 356);
  expect_closed_outward(hull, "hull");

  std::set<Key> positions;
  for (const auto& t : hull)
    for (const auto& v : t) positions.insert(key(v));
  // key reads x, y and z alone, so the zeros just fill the remaining members. For each position
  // its mirror image across y 0 must be a position as well.
  for (const auto& t : hull)
    for (const auto& v : t) EXPECT_TRUE(positions.count(key({v.x, -v.y, v.z, 0, 0, 0, 0, 0})));

  // The sum over all the corners is below zero when the tail leans to the -y side on the whole,
  // though some of its corners may lie at positive y.
  double tail_y = 0;
  for (int i = 216; i < 244; ++i)
    for (const auto& v : tris[i]) tail_y += v.y;
  EXPECT_LT(tail_y, 0);

  for (int i = 368; i < 370; ++i)
    for (const auto& v : tris[i]) {
      EXPECT_LT(v.y, 0);
      // The expected normal points forward and up, and has unit length: 0.866 squared plus 0.5
      // squared is about 1.
      EXPECT_NEAR(v.nx, 0.866, 0.001);
      EXPECT_NEAR(v.ny, 0, kTol);
      EXPECT_NEAR(v.nz, 0.5, 0.001);
    }

  for (int i = 0; i < 6; ++i)
    for (int k = 0; k < 3; ++k) {
      // Triangle i of one ear is paired with triangle i of the other, with the first two corners
      // swapped for the mirrored winding.
      const V& a = tris[356 + i][k];
      const V& b = tris[362 + i][mirror_corner(k)];
      EXPECT_NEAR(a.x, b.x, kTol);
      EXPECT_NEAR(a.y, -b.y, kTol);
      EXPECT_NEAR(a.ny, -b.ny, kTol);
      EXPECT_GT(a.nz, 0);  // ears face up and out
      EXPECT_GT(a.ny, 0);
    }
}

// Recomputes each corner's texture coordinates from its position and its triangle's facing. The
// axis on which the face normal is largest picks the projection, with ties going to z first and
// then to y.
TEST(DogModels, BodyTextureFollowsTheFaceProjection) {
  auto tris = load("scr_mod_pobbel_body");
  ASSERT_EQ(tris.size(), 378u);
  for (size_t i = 0; i < tris.size(); ++i) {
    const Tri& t = tris[i];
    if (i >= 368) {  // eye and nose take one texel
      for (const auto& v : t) {
        EXPECT_NEAR(v.u, 0.2306, kTol);
        EXPECT_NEAR(v.v, 0.5176, kTol);
      }
      continue;
    }
    // Two edges from the first corner give the face normal as their cross product. It isn't scaled
    // to length 1, since just the signs and relative sizes of its parts are used.
    double ax = t[1].x - t[0].x, ay = t[1].y - t[0].y, az = t[1].z - t[0].z;
    double bx = t[2].x - t[0].x, by = t[2].y - t[0].y, bz = t[2].z - t[0].z;
    double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    for (const auto& v : t) {
      double u, w;
      if (std::abs(nz) >= std::abs(ny) && std::abs(nz) >= std::abs(nx)) {
        // The two forms add up to 2, so faces turned the opposite way get a mirrored u: x 10 gives
        // 1.7145 facing up and 0.2855 facing down.
        u = nz > 0 ? 1.2145 + 0.05 * v.x : 0.7855 - 0.05 * v.x;
        // One unit of length is 0.05 of the texture, so an ear tip at y -4.41 lands on 0.2795.
        w = 0.5 + 0.05 * v.y;
      } else if (std::abs(ny) >= std::abs(nx)) {
        u = ny > 0 ? 0.7855 - 0.05 * v.x : 1.2145 + 0.05 * v.x;
        w = 0.5 + 0.05 * v.z;
      } else {
        u = nx < 0 ? 1 + 0.05 * v.z : 1 - 0.05 * v.z;
        w = 0.5 + 0.05 * v.y;
      }
      EXPECT_NEAR(v.u, u, kTol) << "triangle " << i;
      EXPECT_NEAR(v.v, w, kTol) << "triangle " << i;
    }
  }
}

TEST(DogModels, LegPairsMirrorAndFrontLegsReuseTheBackCoordinates) {
  auto front = load("scr_mod_pobbel_front_legs");
  auto back = load("scr_mod_pobbel_back_legs");
  ASSERT_EQ(front.size(), 88u);
  ASSERT_EQ(back.size(), 88u);
  // Each leg must be closed by itself, so the two halves of the list are tested apart. The -y leg
  // is then matched to the +y leg, 44 triangles earlier.
  for (const auto* legs : {&front, &back}) {
    expect_closed_outward({legs->begin(), legs->begin() + 44}, "+y leg");
    expect_closed_outward({legs->begin() + 44, legs->end()}, "-y leg");
    for (int k = 0; k < 44; ++k)
      for (int c = 0; c < 3; ++c) {
        const V& a = (*legs)[k][c];
        const V& m = (*legs)[k + 44][mirror_corner(c)];
        EXPECT_NEAR(a.x, m.x, kTol);
        EXPECT_NEAR(a.y, -m.y, kTol);
        EXPECT_NEAR(a.z, m.z, kTol);
        EXPECT_NEAR(a.ny, -m.ny, kTol);
      }
  }
  // One differing corner is enough to set this, so it gathers with or over the whole loop.
  bool back_minus_differs = false;
  for (int k = 0; k < 44; ++k)
    for (int c = 0; c < 3; ++c) {
      int m = mirror_corner(c);
      EXPECT_NEAR(front[k][c].u, back[k][c].u, kTol);
      EXPECT_NEAR(front[k][c].v, back[k][c].v, kTol);
      // Both front legs carry the texture coordinates of the back +y leg, while the back -y leg
      // must differ from it somewhere.
      EXPECT_NEAR(front[k + 44][m].u, back[k][c].u, kTol);
      EXPECT_NEAR(front[k + 44][m].v, back[k][c].v, kTol);
      back_minus_differs |= std::abs(back[k + 44][m].u - back[k][c].u) > kTol ||
                            std::abs(back[k + 44][m].v - back[k][c].v) > kTol;
    }
  EXPECT_TRUE(back_minus_differs);
}

}  // namespace
