// The four foods against the numbers their shapes are drawn to.
#include <map>

#include "models/model_check.hpp"

namespace {

using namespace model_check;

// The expected numbers for one model. colour_counts may be partial: the apple lists 102 of its 462
// vertices, while the hot dog's counts add up to all 396. Colours that aren't listed aren't
// checked.
struct FoodCase {
  const char* script;
  const char* global;
  size_t vertices;
  size_t positions;
  Box box;
  std::vector<Sample> samples;
  std::map<int, int> colour_counts;  // colour -> vertices
  bool one_normal_per_position;
  // Smooth shading over sharp edges tips a few corner normals past the
  // face (the hot dog's groove rims and the ketchup's steep bends).
  bool winding_each_corner = true;
};

// The table is built on the first call and kept, so the returned reference stays valid for the
// whole run.
const std::vector<FoodCase>& cases() {
  static const std::vector<FoodCase> c = {
      {"scr_mod_apple",
       "mod_apple",
       462,
       86,
       {{-17.1521, -21.0548, -16}, {18.2835, 18.5664, 16}},
       {
           {0, {-17.1521, 7.2527, 0}, {-0.9353, 0.3489, -0.0597}, 19967},
           {461, {14.8662, -21.0548, 5.376}, {-0.3038, -0.9491, -0.0835}, 16512},
           {-1, {-8.4853, 9.8995, 0}, {-0.7071, 0.7071, 0}, 33023, 12},
           {-1, {11.8794, -10.4652, 0}, {0.7071, -0.7071, 0}, 33023, 12},
           {-1, {17.31, -18.6111, 3.3808}, {0.7854, -0.5856, -0.2005}, 16512, 13},
       },
       {{16512, 102}},
       true},
      {"scr_mod_hot_dog",
       "mod_hot_dog",
       396,
       80,
       {{-15.0121, -18.688, -7.2188}, {15.0121, 18.688, 10.827}},
       {
           {0, {0, 0, 8.25}, {0.1553, 0.1087, 0.9819}, 6192842},
           {395, {-4.7463, 9.3935, 10.827}, {0.0124, 0.0183, 0.9998}, 166},
           {-1, {3.1923, 2.2353, 1.5}, {0.8192, 0.5736, 0}, 3759020, 2},
           {-1, {-3.1923, -2.2353, 1.5}, {-0.8192, -0.5736, 0}, 3759020, 4},
           {-1, {3.1923, 2.2353, 6}, {0.7742, 0.5421, 0.3266}, 6192842},
           {-1, {-3.1923, -2.2353, 6}, {-0.6199, -0.4341, 0.6537}, 6192842},
           {-1, {-10.7136, 15.3007, 5.3842}, {-0.5714, 0.816, 0.0872}, 6192842, 6},
           {-1, {10.7136, -15.3007, 5.3842}, {0.5714, -0.816, 0.0872}, 6192842, 6},
           {-1, {-0.4302, 0.6144, -0.6563}, {-0.1747, -0.1213, 0.9771}, 4225429},
           {-1, {0, 0, -7.2188}, {-0.1551, -0.1086, -0.9819}, 6988991},
           {-1, {6.6364, -14.7081, 7.2817}, {}, 166},
       },
       {{6192842, 96},
        {3759020, 54},
        {2901637, 6},
        {8302535, 68},
        {6988991, 84},
        {5412020, 22},
        {4225429, 6},
        {166, 60}},
       true,
       false},
      {"scr_mod_sandwich",
       "mod_sandwich",
       579,
       109,
       {{-12.9351, -20.6457, -9.1}, {20.5669, 14.3768, 1.95}},
       {
           // Wall corners are crust; the caps at the same points are crumb.
           {-1, {-3.1393, -15.1429, -1.95}, {-0.0638, -0.998, 0}, 3432820},
           {-1, {-3.1393, -15.1429, 1.95}, {-0.2946, -0.9556, 0}, 3432820},
           {-1, {-3.1393, -15.1429, -9.1}, {-0.0638, -0.998, 0}, 3432820},
           {-1, {-3.1393, -15.1429, -1.95}, {0, 0, -1}, 9419725},
           {-1, {-10.9434, -8.0614, -3.25}, {-0.8379, -0.5459, 0}, 11059432},
           {-1, {-10.9434, -8.0614, -1.95}, {-0.9567, -0.291, 0}, 11059432},
           {-1, {1.2893, -2.3034, -4.55}, {0.0047, -0.0077, -1}, 2319137, 21},
           {-1, {1.2893, -2.3034, -3.25}, {0.0047, -0.0077, 1}, 2319137, 21},
           {-1, {2.277, -1.807, -5.2}, {0, 0, 1}, 14153723, 14},
           {-1, {2.277, -1.807, -1.95}, {0, 0, -1}, 9419725, 11},
       },
       {{14153723, 14}, {4907244, 30}, {2319137, 42}, {3777334, 84}},
       false},
      {"scr_mod_french_fries",
       "mod_french_fries",
       1038,
       236,
       {{-17.8738, -20.5339, -4.5}, {18.5876, 19.9069, 17.0359}},
       {
           {0, {-15.7304, 8.5178, -4.5}, {0, 0, -1}, 16777215},
           {-1, {17.0515, -8.661, 5.5}, {}, 16777215},
           {-1, {18.497, -5.3986, 8.4378}, {}, 7402229},
       },
       {{16777215, 60}, {7402229, 978}},
       false},
  };
  return c;
}

// Runs the same checks on each food: vertex and position counts, bounding box, winding, normals,
// sample vertices and colours. The trace adds the script's name to each failure, since all the
// foods pass through the same lines.
TEST(FoodModels, ShapesCountsAndSampleVertices) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.script);
    auto vs = dump(c.script, c.global);
    // A wrong count ends the whole test, so the foods after this one aren't reached.
    ASSERT_EQ(vs.size(), c.vertices);
    EXPECT_EQ(distinct_positions(vs), c.positions);
    Box b = bounds(vs);
    EXPECT_TRUE(near(b.lo, c.box.lo, 0.0005) && near(b.hi, c.box.hi, 0.0005))
        << b.lo[0] << " " << b.lo[1] << " " << b.lo[2] << " .. " << b.hi[0] << " " << b.hi[1] << " "
        << b.hi[2];
    // The flag comes from the table. The hot dog passes false because some of its smoothed corner
    // normals tip past their face.
    EXPECT_EQ(badly_wound(vs, c.winding_each_corner), 0);
    // Checked just where the table asks for it: the sandwich has points where wall and cap meet
    // with different normals, so it is exempt.
    if (c.one_normal_per_position) EXPECT_EQ(split_normals(vs), 0);
    for (const auto& s : c.samples) {
      Sample t = s;
      // Samples without a normal check only position and colour.
      if (t.n == V3{0, 0, 0}) {
        auto hits = at(vs, t.p, 0.0005, t.colour);
        EXPECT_FALSE(hits.empty()) << t.p[0] << " " << t.p[1] << " " << t.p[2];
        continue;
      }
      check_sample(vs, t, std::to_string(t.p[0]) + " " + std::to_string(t.p[1]));
    }
    std::map<int, int> counts;
    for (auto& v : vs) {
      // The colour is cast to int to match the key type of the expected counts.
      counts[static_cast<int>(v.colour)]++;
      EXPECT_EQ(v.alpha, 1);
    }
    // operator[] adds a missing colour with count 0, so a colour the model lacks fails as a plain
    // mismatch.
    for (auto [colour, n] : c.colour_counts) EXPECT_EQ(counts[colour], n) << "colour " << colour;
  }
}

// Checks the tray, the first 60 vertices, apart from the fries that follow. Fry vertices must all
// sit at texture coordinate 0, 0. The tray's coordinates run past 1, over a range of 22.5 in u and
// 10 in v, so its image has to repeat.
TEST(FoodModels, FriesSampleTheImageCornerAndRepeatOverTheTray) {
  auto vs = dump("scr_mod_french_fries", "mod_french_fries");
  ASSERT_EQ(vs.size(), 1038u);
  for (size_t i = 0; i < vs.size(); ++i) {
    ASSERT_TRUE(vs[i].has_uv);
    if (i >= 60) {
      EXPECT_EQ(vs[i].u, 0);
      EXPECT_EQ(vs[i].v, 0);
    } else {
      EXPECT_GE(vs[i].u, -1.25);
      EXPECT_LE(vs[i].u, 21.25);
      EXPECT_GE(vs[i].v, 0);
      EXPECT_LE(vs[i].v, 10);
    }
  }
  // Tray faces in order with their normals (in the model frame).
  const double c = std::cos(35 * 3.14159265358979 / 180), s = std::sin(35 * 3.14159265358979 / 180);
  // Turns a point or a direction by 35 degrees about z and leaves z alone, which lets the tray be
  // stated square to the axes: 1, 0 becomes about 0.8192, 0.5736.
  auto turn = [&](double a, double b, double z) { return V3{a * c - b * s, a * s + b * c, z}; };
  const V3 faces[10] = {
      turn(0, 0, -1),           turn(0.995, 0, -0.0995),   turn(-0.995, 0, -0.0995),
      turn(0, 0.9806, -0.1961), turn(0, -0.9829, -0.1843), turn(0, 0, 1),
      turn(-0.9762, 0, 0.2169), turn(0.9762, 0, 0.2169),   turn(0, -0.9487, 0.3162),
      turn(0, 0.9526, 0.3043)};
  // Each tray face is two triangles, six vertices in a row, so face f starts at vertex 6 * f. All
  // six must have the normal listed at that place.
  for (int f = 0; f < 10; ++f)
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(near(nrm(vs[6 * f + k]), faces[f], 0.0003)) << f;
  // A rim point carries the same texture coordinates on both walls of a side.
  auto r2 = at(vs, turn(9, 18, 5.5));
  // A set folds equal pairs together. Two sides with two walls each could give four different
  // pairs, and exactly two must remain, one for each side. The comparison is exact, which works
  // because -1.25, 10 and 15.625 have exact binary forms.
  std::set<std::pair<double, double>> uvs;
  for (size_t i : r2) uvs.insert({vs[i].u, vs[i].v});
  EXPECT_EQ(uvs, (std::set<std::pair<double, double>>{{-1.25, 10}, {15.625, 10}}));
  // Five fries leave out their lowest face: 23 of 12 triangles and 5 of 10.
  EXPECT_EQ((1038 - 60) / 3, 23 * 12 + 5 * 10);
}

}  // namespace

namespace {

// Pairs the crust triangles of the two slices by their order in the list, so both slices must emit
// their walls in the same sequence.
TEST(FoodModels, SandwichSlicesShareTheirWallsAndVertexColoursHoldPerPosition) {
  auto vs = dump("scr_mod_sandwich", "mod_sandwich");
  ASSERT_EQ(vs.size(), 579u);
  // Crust triangles of the upper slice (the first 53) and of the lower one
  // (the next 56): the same walls, 7.15 lower, with the same normals.
  std::vector<size_t> upper, lower;
  // The colour of a triangle's first corner decides whether it is crust. Its index then tells the
  // slice: 53 triangles for the upper and the remaining 56 of the 109 for the lower.
  for (size_t t = 0; t < 109; ++t)
    if (vs[3 * t].colour == 3432820) (t < 53 ? upper : lower).push_back(t);
  ASSERT_EQ(upper.size(), 28u);
  ASSERT_EQ(lower.size(), 28u);
  for (size_t i = 0; i < upper.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      const auto &a = vs[3 * upper[i] + k], &b = vs[3 * lower[i] + k];
      // A wall corner at z 1.95 in the upper slice must have its partner at -5.2, and one at -1.95
      // at -9.1, the lowest z in the table.
      EXPECT_TRUE(near(pos(b), V3{a.x, a.y, a.z - 7.15}, 0.0005));
      // The tolerance is zero here, unlike for the positions: the shift moves the walls without
      // turning them, so their normals must not change.
      EXPECT_TRUE(near(nrm(a), nrm(b), 0));
    }
  // Apple and hot dog: one colour per position.
  for (auto [script, global] :
       {std::pair{"scr_mod_apple", "mod_apple"}, std::pair{"scr_mod_hot_dog", "mod_hot_dog"}}) {
    SCOPED_TRACE(script);
    auto m = dump(script, global);
    // The key is the exact position with no rounding, so corners count as one point when their
    // coordinates are identical.
    std::map<std::tuple<double, double, double>, double> colour;
    for (auto& v : m) {
      // The first colour seen at a position is kept, and each later vertex there must have the
      // same one. A newly added entry is compared with itself and passes.
      auto [it, fresh] = colour.try_emplace({v.x, v.y, v.z}, v.colour);
      EXPECT_EQ(it->second, v.colour);
    }
  }
}

}  // namespace
