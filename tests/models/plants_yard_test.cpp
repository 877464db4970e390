// Plant, tree and yard prop models against their measures.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "models/model_check.hpp"

namespace {

using model_check::distinct_positions;

constexpr double kTol = 0.0005;

std::vector<TracedVertex> dump(const std::string& script, std::vector<double> args = {}) {
  std::vector<DumpedModel> out;
  std::string err;
  EXPECT_TRUE(dump_model_script(script, args, out, err)) << err;
  EXPECT_EQ(out.size(), 1u) << script;
  return out.empty() ? std::vector<TracedVertex>{} : out[0].vertices;
}

struct Shape {
  const char* script;
  size_t vertices, positions;
  double lo[3], hi[3];
  bool tinted;  // takes a tint and writes it into every vertex
  bool normals;
};

const Shape kShapes[] = {
    {"scr_mod_bush", 30, 12, {-34.3211, -37.5918, 6.9675}, {35.1255, 44.5738, 43.491}, true, true},
    {"scr_mod_palm_tree", 333, 0, {-48.7904, -48.7904, 0}, {48.7904, 48.7904, 75.0287}, true, true},
    {"scr_mod_simple_birch_tree",
     99,
     0,
     {-37.8337, -43.1769, 0},
     {42.0374, 39.6206, 100},
     true,
     true},
    {"scr_mod_simple_pine_tree",
     132,
     0,
     {-61.6282, -45.6611, 0},
     {55.8407, 54.18, 118.5},
     true,
     true},
    {"scr_mod_tree", 81, 0, {-61.5581, -58.952, 0}, {54.6384, 58.3109, 119.1}, true, true},
    {"scr_mod_tree_trimmed", 300, 110, {-15, -14.2658, 10.15}, {15, 14.2658, 54.3998}, true, true},
    {"scr_mod_corn_simple", 171, 74, {-10, -10, 0}, {10, 10, 41.5}, true, true},
    {"scr_mod_big_rock", 168, 39, {-90, -80, 0}, {128, 58, 64}, false, true},
    {"scr_mod_hay_bale_round_simple", 180, 32, {-27.3, -21, 0}, {27.3, 21, 37.8}, true, true},
    {"scr_mod_vase_simple", 210, 41, {-8, -7.6085, 0}, {8, 7.6085, 17}, true, true},
    {"scr_mod_broken_vase",
     159,
     53,
     {-12.7123, -12.014, -2.9715},
     {13.7867, 9.4373, 6.4994},
     false,
     true},
    {"scr_mod_fire_wood_pile_logs",
     216,
     48,
     {-16.6588, -18.4432, 1.382},
     {16.504, 18.7764, 13.1372},
     false,
     true},
    {"scr_mod_fire_wood_pile_soot", 15, 6, {-28, -22, 1}, {22, 24, 1}, false, false},
    {"scr_mod_wood_pile", 426, 95, {-17, -66, 0}, {18, 60, 34}, false, true},
    {"scr_mod_fence_post", 246, 0, {-7.5, -8, 0}, {7.5, 8, 39.2301}, true, true},
    {"scr_mod_fence_boards", 36, 0, {5, -1.5, 10}, {28, 1.5, 29}, true, true},
};

TEST(PlantAndYardModels, CountsExtentsAndWinding) {
  for (const Shape& s : kShapes) {
    auto vs = dump(s.script, s.tinted ? std::vector<double>{16777215} : std::vector<double>{});
    ASSERT_EQ(vs.size(), s.vertices) << s.script;
    if (s.positions) EXPECT_EQ(distinct_positions(vs), s.positions) << s.script;
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    for (const auto& v : vs) {
      double p[3] = {v.x, v.y, v.z};
      for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(lo[i], s.lo[i], 0.0002) << s.script << " axis " << i;
      EXPECT_NEAR(hi[i], s.hi[i], 0.0002) << s.script << " axis " << i;
    }
    // Every triangle faces the side its normals point to; soot faces up.
    for (size_t t = 0; t + 2 < vs.size(); t += 3) {
      const auto &a = vs[t], &b = vs[t + 1], &c = vs[t + 2];
      double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
      double wx = c.x - a.x, wy = c.y - a.y, wz = c.z - a.z;
      double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
      double area = std::sqrt(nx * nx + ny * ny + nz * nz);
      EXPECT_GT(area, 1e-6) << s.script << " triangle " << t / 3;
      if (!s.normals) {
        EXPECT_GT(nz, 0) << s.script;
        continue;
      }
      double sum_x = a.nx + b.nx + c.nx, sum_y = a.ny + b.ny + c.ny, sum_z = a.nz + b.nz + c.nz;
      EXPECT_GT(nx * sum_x + ny * sum_y + nz * sum_z, 0) << s.script << " triangle " << t / 3;
      for (const auto* v : {&a, &b, &c})
        EXPECT_NEAR(std::sqrt(v->nx * v->nx + v->ny * v->ny + v->nz * v->nz), 1, 2 * kTol)
            << s.script;
    }
  }
}

TEST(PlantAndYardModels, TintsColourEveryVertexAndNothingElse) {
  for (const Shape& s : kShapes) {
    if (!s.tinted) continue;
    auto white = dump(s.script, {16777215});
    auto dark = dump(s.script, {8421504});
    ASSERT_EQ(white.size(), dark.size());
    for (size_t i = 0; i < white.size(); ++i) {
      EXPECT_EQ(white[i].colour, 16777215) << s.script;
      EXPECT_EQ(dark[i].colour, 8421504) << s.script;
      EXPECT_EQ(dark[i].alpha, 1) << s.script;
      EXPECT_EQ(white[i].x, dark[i].x);
      EXPECT_EQ(white[i].nz, dark[i].nz);
      EXPECT_EQ(white[i].u, dark[i].u);
    }
  }
  // The untinted ones are written white without a colour argument, the soot
  // with its own colours.
  for (const char* s : {"scr_mod_big_rock", "scr_mod_broken_vase", "scr_mod_wood_pile"})
    for (const auto& v : dump(s)) EXPECT_FALSE(v.has_colour) << s;
}

// Values that the rules give at telling places: position, then the normal
// or texture coordinate expected there.
struct Spot {
  const char* script;
  int vertex;  // index in writer order
  double x, y, z;
  double nx, ny, nz;
  double u, v;
};
const Spot kSpots[] = {
    // Bush: the apexes' unweighted normals.
    {"scr_mod_bush", 2, 1.9163, 1.491, 35.91, -0.0313, 0.0093, 0.9995, 0.5156, 0.5156},
    {"scr_mod_bush", 17, -0.7518, 3.0156, 43.491, -0.0016, -0.0035, 1, 0.5156, 0.5156},
    // Palm: the first arched frond's shared root, and base corner 0 in side 4.
    {"scr_mod_palm_tree", 47, 1, 0, 52, 0.4193, -0.2428, 0.8748, 0.4344, 0.9813},
    {"scr_mod_palm_tree", 25, 4, 0.5, 0, 0.9553, 0.2311, 0.1843, 0.1059, 0.7813},
    // Birch: card 1's corner A.
    {"scr_mod_simple_birch_tree", 15, 0, 13, 27, -0.4229, 0, 0.9062, 1, 1},
    // Pine: card 1's corner A with the twisted card's blended normal.
    {"scr_mod_simple_pine_tree", 15, 27.72, 54.18, 0, 0.0337, 0.4891, 0.8716, 0.997, 1},
    // Leafy tree: trunk face 4 closing on B_0 with u 0.5.
    {"scr_mod_tree", 13, 10, 1, 0, 0.9956, 0, 0.0941, 0.5, 0},
    // Trimmed tree: tier 2's first triangle starts at corner 1; corner 0 of it.
    {"scr_mod_tree_trimmed", 2, 15, 0, 14.5, 0.6247, 0, 0.7809, 1, 0.3438},
    // Corn: the stalk's apex normal.
    {"scr_mod_corn_simple", 2, 0, 0, 40, -0.3265, -0.751, 0.574, 0.7125, 0.9984},
    // Big rock: S1 takes the view from above at 1/120.
    {"scr_mod_big_rock", 0, 88, 8, 40, 0.5594, -0.5557, 0.615, 1.5733, 0.8317},
    // Hay bale: the body's seam at y -21.
    {"scr_mod_hay_bale_round_simple", 0, -21, -21, 14.7, -0.2918, -0.9386, -0.1839, 0, 0},
    // Vase: bottom corner 0 leans toward the side with two triangles.
    {"scr_mod_vase_simple", 0, 5.6, 0, 0, 0.9238, 0.1001, -0.3695, 1, 1},
    // Broken vase: shard B's lowest point.
    {"scr_mod_broken_vase", 20, 4.7902, -1.6837, -2.9715, -0.5283, -0.1142, 0.8413, 0, 0},
    // Fence post: A0 with the normal bent toward +y.
    {"scr_mod_fence_post", 0, 6.75, 0, 0, 0.9963, 0.0834, -0.0213, 0, 0},
};

TEST(PlantAndYardModels, TellingValues) {
  for (const Spot& s : kSpots) {
    auto vs = dump(s.script, {16777215});
    ASSERT_GT(vs.size(), size_t(s.vertex)) << s.script;
    const auto& v = vs[s.vertex];
    EXPECT_NEAR(v.x, s.x, kTol) << s.script << " #" << s.vertex;
    EXPECT_NEAR(v.y, s.y, kTol) << s.script << " #" << s.vertex;
    EXPECT_NEAR(v.z, s.z, kTol) << s.script << " #" << s.vertex;
    EXPECT_NEAR(v.nx, s.nx, kTol) << s.script << " #" << s.vertex;
    EXPECT_NEAR(v.ny, s.ny, kTol) << s.script << " #" << s.vertex;
    EXPECT_NEAR(v.nz, s.nz, kTol) << s.script << " #" << s.vertex;
    EXPECT_NEAR(v.u, s.u, kTol) << s.script << " #" << s.vertex;
    EXPECT_NEAR(v.v, s.v, kTol) << s.script << " #" << s.vertex;
  }
}

TEST(PlantAndYardModels, SootFadesFromABlackCentreToAClearRim) {
  auto vs = dump("scr_mod_fire_wood_pile_soot");
  ASSERT_EQ(vs.size(), 15u);
  for (const auto& v : vs) {
    bool centre = v.x == 0 && v.y == 0;
    EXPECT_EQ(v.colour, centre ? 0 : 5337478);
    EXPECT_EQ(v.alpha, centre ? 1 : 0);
    EXPECT_FALSE(v.has_normal);
    EXPECT_NEAR(v.u, 0.1875, kTol);
    EXPECT_NEAR(v.v, 0.3281, kTol);
  }
}

}  // namespace
