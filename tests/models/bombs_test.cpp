// The bomb, its spark frames, the bomb pile and the blast dome against the
// numbers their shapes are built to.
#include <cmath>

#include "engine/globals.hpp"
#include "models/bombs/bomb_models.hpp"
#include "models/model_check.hpp"

namespace {

using namespace model_check;

// One row per model. The counts are of the flat triangle list, three vertices to a triangle, so
// 234 vertices are 78 triangles, while positions counts places once however many corners meet
// there.
struct BombCase {
  const char* script;
  // The name handed to dump along with the script. The bomb's is "result" because scr_mod_bomb
  // returns its model, where scr_mod_explotion leaves its own in a global.
  const char* global;
  size_t vertices;
  size_t positions;
  Box box;
  // Allowed error for the box corners only. It differs by row because some measures are known less
  // exactly than others.
  double box_tol;
  std::vector<Sample> samples;
  std::vector<UVSample> uvs;
  // Rows that leave this out are textured. The spark rows set it to false, which also turns round
  // the colour expectation in the test.
  bool textured = true;
};

// Built on the first call and then shared, so the reference stays good for the whole run.
const std::vector<BombCase>& cases() {
  static const std::vector<BombCase> c = {
      {"scr_mod_bomb",
       "result",
       234,
       45,
       {{-8, -8, -8}, {8, 8, 16.3168}},
       0.0005,
       {
           {-1, {5.6569, 0, -5.6569}, {0.7534, 0.0805, -0.6526}},
           {-1, {5.6569, 0, 5.6569}, {0.7534, -0.0805, 0.6526}},
           {-1, {8, 0, 0}, {1, 0, 0}},
           {0, {1, 0, 7}, {0.9821, 0.1872, 0.0191}},
           // The end ring's +x corner blends the cap with the two +x faces.
           {-1, {-0.8746, 0, 16.3168}, {0.5094, -0.1452, 0.8482}, -1, 5},
           {-1, {-1.8143, 0, 15.9748}, {-0.342, 0, 0.9397}, -1, 6},
       },
       {{{1, 0, 7}, 0.005, 0.0831},
        {{1, 0, 7}, 0.005, 0.0021},
        {{-1.8143, 0, 15.9748}, 0.245, 0.07635},
        {{-1.8143, 0, 15.9748}, 0.245, 0.00885},
        {{0, 0, -8}, 128.0 / 64, 1},
        {{0, 0, 8}, 136.0 / 64, 7.0 / 64},
        {{0, 0, 8}, 192.0 / 64, 0},
        {{8, 0, 0}, 204.0 / 64, 34.0 / 64}}},
      {"scr_mod_bomb_spark",
       "mod_bomb_spark",
       33,
       23,
       {{-13.0728, -13.2421, 10}, {15, 10.8514, 21}},
       0.0005,
       {{-1, {-1.8143, 0, 15.9748}, {0.4799, 0, 0.8773}, 8454143}},
       {},
       false},
      // Frames 2 and 3 follow from frame 1's tips, which the ray table
      // gives to 0.1 degree and 0.01 units.
      {"scr_mod_bomb_spark_2",
       "mod_bomb_spark_2",
       33,
       23,
       {{-11.6031, -11.6328, 11}, {12.5913, 11.7442, 20.9}},
       0.005,
       {{-1, {-1.4141, -0.1836, 16.3773}, {0.4156, -0.24, 0.8773}, 8454143}},
       {},
       false},
      {"scr_mod_bomb_spark_3",
       "mod_bomb_spark_3",
       33,
       23,
       {{-16.3549, -18.2455, 10}, {9.8432, 12.206, 22.1}},
       0.005,
       {{-1, {-1.8261, -0.0119, 16.5723}, {-0.0418, -0.4781, 0.8773}, 8454143}},
       {},
       false},
      {"scr_mod_bomb_pile",
       "mod_bomb_pile",
       972,
       223,
       {{-20.5548, -27.4687, -0.1897}, {23.0227, 20.7159, 28.424}},
       0.0002,
       {
           {0, {-16.1412, 19.7582, 4.1541}, {-0.3405, 0.9303, -0.1367}},
           {1, {-17.7772, 16.7083, 1.5527}, {-0.7311, 0.6252, -0.2732}},
           {971, {-5.3074, -19.8444, 7.0939}, {-0.433, -0.8995, -0.058}},
           // Along the left-out faces the pile's own normals differ from
           // the turned bomb's.
           {-1, {7.4922, 0.8096, 12.9599}, {-0.0577, 0.641, -0.7653}},
       },
       {{{-16.1412, 19.7582, 4.1541}, 1.9688, 0.8438},
        {{-20.213, 16.3087, 7.1561}, 2, 1},
        {{-6.7569, -16.2367, 2.3638}, 3.0625, 0.2969},
        {{-5.3074, -19.8444, 7.0939}, 3, 0}}},
      {"scr_mod_explotion",
       "mod_explotion",
       180,
       37,
       {{-64, -64, 0}, {64, 64, 51.2}},
       0.0005,
       {
           {-1, {64, 0, 0}, {0.7911, 0.0707, 0.6075}, -1, 3},
           {-1, {44.3405, 0, 25.6}, {0.7516, -0.0037, 0.6596}, -1, 6},
           {-1, {25.6, 0, 44.3405}, {0.5436, -0.0389, 0.8385}, -1, 5},
           {-1, {0, 0, 51.2}, {0, 0, 1}, -1, 12},
           // A ring's normal turns with its angle.
           {-1, {0, 64, 0}, {-0.0707, 0.7911, 0.6075}},
       },
       {{{0, 64, 0}, 0.5, 1},
        {{0, -64, 0}, 0.5, 0},
        {{32, 55.4256, 0}, 0.7656, 0.9799},
        {{44.3405, 0, 25.6}, 0.8248, 0.5},
        {{25.6, 0, 44.3405}, 0.6875, 0.5},
        {{0, 0, 51.2}, 0.5, 0.5}}},
  };
  return c;
}

TEST(BombModels, ShapesMatchTheirNumbers) {
  for (const BombCase& c : cases()) {
    SCOPED_TRACE(c.script);
    auto vs = dump(c.script, c.global);
    // A wrong count ends the whole test, later models included, because samples such as vertex 971
    // of the pile index straight into the list.
    ASSERT_EQ(vs.size(), c.vertices);
    EXPECT_EQ(distinct_positions(vs), c.positions);
    Box b = bounds(vs);
    // The two box corners are tested apart and print what was found, so a failure shows which side
    // moved and by how much.
    EXPECT_TRUE(near(b.lo, c.box.lo, c.box_tol)) << b.lo[0] << " " << b.lo[1] << " " << b.lo[2];
    EXPECT_TRUE(near(b.hi, c.box.hi, c.box_tol)) << b.hi[0] << " " << b.hi[1] << " " << b.hi[2];
    EXPECT_EQ(badly_wound(vs), 0);
    for (size_t i = 0; i < c.samples.size(); ++i)
      check_sample(vs, c.samples[i], "sample " + std::to_string(i));
    for (const UVSample& s : c.uvs) check_uv_sample(vs, s);
    for (const auto& v : vs) {
      // Checks unit length for every vertex, since the samples above cover only a few normals.
      EXPECT_NEAR(std::sqrt(dot(nrm(v), nrm(v))), 1, 0.0005);
      EXPECT_EQ(v.has_uv, c.textured);
      // The textured writer takes no colour: white, opaque.
      EXPECT_EQ(v.has_colour, !c.textured);
    }
  }
}

TEST(BombModels, BodyIsASphereOfRadiusEightWithOneSeam) {
  auto vs = dump("scr_mod_bomb", "result");
  ASSERT_EQ(vs.size(), 234u);
  // The first 90 vertices are the 30 fuse triangles, which lie off the sphere. The other 144 are
  // the 48 body triangles, centred on the origin, so a vertex's distance from the origin is the
  // radius.
  for (size_t i = 90; i < vs.size(); ++i)
    EXPECT_NEAR(std::sqrt(dot(pos(vs[i]), pos(vs[i]))), 8, 0.0002) << i;
  // Column 0 and the seam column share a position but not the coordinates.
  std::set<double> us;
  // The set drops repeats, so several triangles meeting here still leave two values. With no seam
  // there would be one. The values are compared exactly, with no tolerance.
  for (size_t i : at(vs, {8, 0, 0})) us.insert(vs[i].u);
  EXPECT_EQ(us, (std::set<double>{1.8438, 3.1875}));
  // The cap triangles of s = 2 and 3 are flat: one normal at all corners.
  for (int t : {20, 23}) {
    // Triangle numbers count from 0 here, so 20 starts at vertex 60 and 23 at vertex 69, both
    // within the fuse. The failure message counts from 1.
    size_t k = 3 * size_t(t);
    EXPECT_TRUE(near(nrm(vs[k]), nrm(vs[k + 1]), 1e-9) && near(nrm(vs[k]), nrm(vs[k + 2]), 1e-9))
        << "triangle " << t + 1;
  }
}

TEST(BombModels, SparkRaysFadeFromTheHubAndStayAboveTheBody) {
  const int colours[11] = {8454143,  698588,  33023,  12320767, 53970,  65535,
                           13828095, 8716287, 318715, 9549311,  5429483};
  const V3 hubs[3] = {
      {-1.8143, 0, 15.9748}, {-1.4141, -0.1836, 16.3773}, {-1.8261, -0.0119, 16.5723}};
  const char* scripts[3][2] = {{"scr_mod_bomb_spark", "mod_bomb_spark"},
                               {"scr_mod_bomb_spark_2", "mod_bomb_spark_2"},
                               {"scr_mod_bomb_spark_3", "mod_bomb_spark_3"}};
  // Where the hub falls in each ray's corners: the ray's start corner is
  // the hub (0), its first tip (hub last) or its second tip (hub second).
  const int hub_slot[2][11] = {{2, 2, 0, 0, 0, 2, 2, 2, 2, 0, 2},   // frames 1 and 3
                               {2, 2, 1, 1, 1, 2, 2, 2, 2, 1, 2}};  // frame 2
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(scripts[f][0]);
    auto vs = dump(scripts[f][0], scripts[f][1]);
    // Eleven rays of three corners each. Everything below finds a corner as 3 * r + k, so the
    // count has to hold first.
    ASSERT_EQ(vs.size(), 33u);
    for (int r = 0; r < 11; ++r) {
      // Counts the corners of this ray that lie on the hub. Exactly one may, which leaves two
      // clear tips for the ray to fade towards.
      int hub = 0;
      for (int k = 0; k < 3; ++k) {
        const auto& v = vs[3 * r + k];
        EXPECT_EQ(v.colour, colours[r]) << "ray " << r;
        EXPECT_GT(v.nz, 0) << "ray " << r;
        // The body's top is at z = 8, so a floor of 10 keeps each ray at least 2 units above it.
        EXPECT_GE(v.z, 10 - 1e-9);
        // Each corner is compared with the ray's first, so a ray has one flat normal.
        EXPECT_TRUE(near(nrm(v), nrm(vs[3 * r]), 1e-9));
        if (near(pos(v), hubs[f], 0.0005)) {
          ++hub;
          EXPECT_EQ(v.alpha, 1);
        } else {
          EXPECT_EQ(v.alpha, 0);
        }
      }
      EXPECT_EQ(hub, 1) << "ray " << r;
      // Pins the corner order as well as the shape. Ray 2 has its hub at corner 0 in frames 1 and
      // 3, vertex 6, but at corner 1 in frame 2, vertex 7.
      EXPECT_TRUE(near(pos(vs[3 * r + hub_slot[f == 1][r]]), hubs[f], 0.0005)) << "ray " << r;
    }
  }
  // Frame 1's hub is the bomb's fuse tip.
  EXPECT_FALSE(at(dump("scr_mod_bomb", "result"), hubs[0], 1e-9).empty());
}

TEST(BombModels, PileBombsLieOnTheirSidesAroundTheirCentres) {
  auto vs = dump("scr_mod_bomb_pile", "mod_bomb_pile");
  ASSERT_EQ(vs.size(), 972u);
  // fuse and body are triangle counts, in the order the model holds them. A fuse of 0 means the
  // piece goes straight to its body.
  struct Piece {
    V3 centre;
    int fuse, body;
  };
  // The rows must follow the model's own order, since the walk below finds each bomb only by
  // adding up the counts before it.
  const Piece pile[7] = {{{-13.0168, 12.8446, 6.692}, 0, 37}, {{8.9922, -0.5923, 20.692}, 16, 41},
                         {{-4.4077, -1.0078, 9.692}, 0, 41},  {{6.0078, 12.957, 7.5974}, 0, 38},
                         {{12.0078, -6.0321, 7.558}, 0, 39},  {{-0.9922, 7.9679, 19.558}, 16, 41},
                         {{-1.8433, -12.6482, 7.558}, 16, 39}};
  size_t t = 0;
  double farthest = 0;
  for (const Piece& p : pile) {
    // The first bomb ends at triangle 37. The second skips 16 fuse triangles, so its body runs
    // from 53 to 93, and the third starts at 94.
    t += size_t(p.fuse);  // the fuses come first and start inside the body
    for (int k = 0; k < p.body; ++k, ++t)
      for (int c = 0; c < 3; ++c) {
        V3 d = sub(pos(vs[3 * t + c]), p.centre);
        EXPECT_NEAR(std::sqrt(dot(d, d)), 8, 0.0003) << "triangle " << t + 1;
      }
  }
  // The bodies add up to 276 triangles and the three fuses to 48, which makes 324, or 972
  // vertices. No triangle is left unclaimed.
  EXPECT_EQ(t, 324u);
  // Measured from the z axis in x and y together, which the box can't show because it limits each
  // axis by itself.
  for (const auto& v : vs) farthest = std::max(farthest, std::hypot(v.x, v.y));
  EXPECT_NEAR(farthest, 28.7305, 0.0005);
  EXPECT_EQ(split_normals(vs), 0);
  // The fuses show only the rows of corners 1 to 5.
  std::set<long long> fuse_v;
  // Rounding to ten-thousandths gives whole numbers that a set can compare exactly: 0.0156 becomes
  // 156. The rows are then 135 apart.
  for (const auto& v : vs)
    if (v.u < 0.3) fuse_v.insert(std::llround(v.v * 1e4));
  EXPECT_EQ(fuse_v, (std::set<long long>{156, 291, 426, 561, 696}));
}

TEST(BombModels, EachCallBuildsANewModel) {
  model a = scr_mod_bomb();
  model b = scr_mod_bomb();
  EXPECT_NE(a, b);
  // Destroying sets the caller's variable to -1. b must keep its handle, which shows that the two
  // calls did not share one model.
  d3d_model_destroy_2(a);
  EXPECT_EQ(a, -1);
  EXPECT_NE(b, -1);
  d3d_model_destroy_2(b);
  scr_mod_explotion();
  // The second call overwrites the global without freeing the old model, so the first handle is
  // kept here to compare and to destroy afterwards.
  model first = global.mod_explotion;
  scr_mod_explotion();
  EXPECT_NE(global.mod_explotion, first);
  d3d_model_destroy_2(first);
  d3d_model_destroy_2(global.mod_explotion);
}

}  // namespace
