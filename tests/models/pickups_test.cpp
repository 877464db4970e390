// Coins, scroll, markers, HUD icons, the pointer arrow, the level-select
// floors, the shared quads and the fog against their stated numbers.
#include "models/model_check.hpp"

namespace {

using namespace model_check;

// Runs model scripts and compares the vertices they write with expected numbers. A table of cases
// feeds one test that checks counts, bounding box, winding, unit normals and sample vertices; the
// later tests take single scripts and check how parts of a model relate to each other, such as
// layers, mirrored halves and areas. Many of these address vertices by index, so they depend on
// the order in which a script writes its triangles as well as on the shape. A size check with
// ASSERT often comes first, because the index arithmetic after it needs that exact count.
struct PickupCase {
  const char* script;
  std::vector<double> args;
  const char* global;
  size_t vertices;
  // Zero skips this check, as for the stop watch and the trophy. Otherwise it is the number of
  // different places among the vertices: the 144 triangle corners of scr_mod_coin_hud fall on 26
  // places.
  size_t positions;
  Box box;
  std::vector<Sample> samples;
  bool closed = false;  // every edge shared by two triangles run in opposite directions
};

// The table is built on the first call and lives until the program ends, so the references taken
// while looping over it stay valid. Rows that leave out the last field get closed = false.
const std::vector<PickupCase>& cases() {
  static const std::vector<PickupCase> c = {
      {"scr_mod_coin",
       {16777215},
       "result",
       57,
       16,
       {{-4.6985, -3.772, -2.3991}, {5, 4.4148, 3.9312}},
       {
           {-1, {0, 0.6428, 0.766}, {0, 0.6428, 0.766}, 16777215},
           {-1, {-4.6985, -1.31, 1.0992}, {-0.8917, -0.3468, 0.291}},
           {-1, {-4.6985, -0.6672, 1.8653}, {-0.974, -0.1734, 0.1455}},
           {-1, {-4.6985, 1.31, -1.0992}, {-1, 0, 0}},
           {-1, {-4.6985, 1.9528, -0.3332}, {-1, 0, 0}},
           {-1, {5, 0, 0}, {0.9397, -0.262, 0.2198}},
           {-1, {0.8682, 4.4148, -2.3991}, {0, 0.6428, 0.766}},
       }},
      {"scr_mod_coin_hud",
       {},
       "mod_coin_hud",
       144,
       26,
       {{-5, -4.2633, -3.464}, {5, 4.04, 3.73}},
       {
           {-1, {5, -0.433, -0.25}, {0.996, 0.0682, -0.0572}},
           {-1, {5, 0.2098, 0.516}, {0.996, -0.0681, 0.0572}},
           {-1, {0, 3.3972, -3.464}, {-0.089, 0.763, -0.6402}},
           {-1, {0, -3.6204, 3.73}, {-0.089, -0.7629, 0.6403}},
           {-1, {0, -0.433, -0.25}, {0, -0.6428, -0.766}},
       },
       true},
      {"scr_mod_scroll",
       {1},
       "result",
       540,
       64,
       {{-7.5, -11, -6.5}, {7.5, 11, 6.5}},
       {
           {-1, {7.5, -11, 4}, {-0.1229, -0.9831, 0.1357}},
           {-1, {-7.5, -11, 4}, {0.1229, -0.9831, -0.1357}},
           {-1, {7.5, -6.7322, 5.7678}, {-0.0969, 0.4248, 0.9001}},
           {-1, {-7.5, -6.7322, 5.7678}, {0.1162, 0.4102, 0.9046}},
       }},
      {"scr_mod_CHECK",
       {},
       "mod_CHECK",
       24,
       12,
       {{-17.6777, -12.0208, 0.2}, {18.3848, 15.5563, 2}},
       {{0, {12.0208, -12.0208, 2}, {0, 0, 1}, 47872},
        {12, {12.0208, -12.0208, 0.2}, {0, 0, 1}, 25600}}},
      {"scr_mod_O",
       {},
       "mod_O",
       192,
       64,
       {{-16, -16, 0.179}, {16, 16, 2}},
       {
           {0, {0, 16, 2}, {0.0002, -0.0029, 1}, 16711680},
           {-1, {0, 8.748, 1.979}, {-0.0002, -0.0029, 1}},
           {-1, {6.1229, 14.7821, 2}, {-0.0009, -0.0027, 1}},
           {-1, {3.3477, 8.0821, 1.979}, {-0.0013, -0.0026, 1}},
           {-1, {6.1858, 6.1858, 0.179}, {-0.0022, -0.0019, 1}, 5963776},
       }},
      {"scr_mod_X",
       {},
       "mod_X",
       48,
       24,
       {{-15.5563, -15.5563, 0.2}, {15.5563, 15.5563, 2}},
       {{0, {0, -5.6569, 2}, {0, 0, 1}, 255}, {24, {0, -5.6569, 0.2}, {0, 0, 1}, 130}}},
      {"scr_mod_arrow",
       {},
       "mod_arrow",
       84,
       16,
       {{-11.5572, -3.561, 0}, {11.5572, 3.561, 27}},
       {
           {-1, {0, 1.5, 0}, {0, 1, -0.0005}, 50943},
           {-1, {11.5572, 3.561, 14}, {-0.1731, 0.9849, -0.0021}},
           {-1, {-3.6788, 2.1718, 12}, {0.1772, 0.9842, -0.0008}},
           {-1, {4.6636, 2.3455, 27}, {-0.1798, 0.9837, 0.0003}},
           {-1, {0, 1.5, 25}, {0, 1, 0}},
           {-1, {0, -1.5, 25}, {0, -1, 0}},
           {-1, {4.6636, -2.3455, 27}, {-0.3941, 0, 0.9191}},
           {-1, {0, -1.5, 25}, {0, 0, 1}},
           {-1, {-11.5572, -3.561, 14}, {-0.7712, 0, -0.6366}},
           {-1, {-4.6636, 2.3455, 27}, {-0.9979, 0, -0.0655}},
           {-1, {3.6788, 2.1718, 12}, {-0.2461, 0, 0.9693}},
       },
       true},
      {"scr_mod_stop_watch",
       {},
       "mod_stop_watch",
       582,
       0,
       {{-34.7733, -46.8047, -9}, {34.7733, 34.7733, 13.5}},
       {
           {-1, {30.1146, 8.0692, 9}, {0.6389, 0.1173, 0.7603}},
           {-1, {30.1146, -8.0692, 9}, {0.6119, -0.2179, 0.7603}},
           {-1, {30.1146, 8.0692, -9}, {0.5704, 0.2088, -0.7944}},
           {-1, {30.1146, -8.0692, -9}, {0.5984, -0.1044, -0.7944}},
           {-1, {30.1146, 8.0692, 4.5}, {-0.9851, -0.1719, 0}, 4210752},
           {-1, {34.7733, 9.3175, 0}, {0.9659, 0.2588, 0}, 65535},
           {-1, {0, 0, 13.5}, {0, 0, 1}, 16776960},
           {-1, {0, 0, -9}, {0, 0, -1}, 12632256},
           {-1, {0, 0, 4.5}, {0, 0, 1}, 4210752},
       }},
      {"scr_mod_trophy",
       {},
       "mod_trophy",
       336,
       0,
       {{-39, -36, -24}, {39, 36, 24}},
       {
           {-1, {0, 24, 0}, {0, 1, 0}, 65535},
           {-1, {0, 30, 0}, {0, -1, 0}},
           {-1, {12, 36, 0}, {0.4472, -0.8944, 0}},
           {-1, {18, 0, 0}, {0.9332, 0.3497, 0.0829}},
           {-1, {3, 33, 0}, {0.9487, 0, 0.3162}},
       }},
  };
  return c;
}

TEST(PickupModels, ShapesCountsAndSampleVertices) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.script);
    auto vs = dump(c.script, c.global, c.args);
    // A wrong count ends the whole test, so the rows after it are not run. The checks below would
    // say little about a model of the wrong size.
    ASSERT_EQ(vs.size(), c.vertices);
    if (c.positions) EXPECT_EQ(distinct_positions(vs), c.positions);
    Box b = bounds(vs);
    // The table holds four decimals, so rounding accounts for at most 0.00005 of the 0.0005
    // allowed. Both corners are tested in one expectation, which is why the measured box is
    // printed on failure.
    EXPECT_TRUE(near(b.lo, c.box.lo, 0.0005) && near(b.hi, c.box.hi, 0.0005))
        << b.lo[0] << " " << b.lo[1] << " " << b.lo[2] << " .. " << b.hi[0] << " " << b.hi[1] << " "
        << b.hi[2];
    EXPECT_EQ(badly_wound(vs), 0);
    for (auto& v : vs) EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1, 0.0002);
    // The label is only the sample's x, so samples with the same x share it: four of the coin's
    // are called -4.698500.
    for (const auto& s : c.samples) check_sample(vs, s, std::to_string(s.p[0]));
    // In a closed surface with consistent winding, neighbouring triangles run along their common
    // edge in opposite directions. For the hud coin, 48 triangles have 144 sides and so 72 edges,
    // and 26 - 72 + 48 = 2, as for a sphere.
    if (c.closed) {
      EdgeReport e = edges(vs);
      EXPECT_EQ(e.open, 0);
      EXPECT_EQ(e.same_direction, 0);
    }
  }
}

TEST(PickupModels, CopiesDifferOnlyInTintOrAlpha) {
  // The meaning of a and b depends on tint. When true they are colours and alpha must stay 1; when
  // false they are alphas and the colour must stay 16777215.
  struct Copy {
    const char* script;
    double a, b;
    bool tint;
  };
  for (Copy c :
       {Copy{"scr_mod_coin", 16777215, 4210752, true}, Copy{"scr_mod_scroll", 1, 0.6, false}}) {
    SCOPED_TRACE(c.script);
    auto x = dump(c.script, "result", {c.a}), y = dump(c.script, "result", {c.b});
    ASSERT_EQ(x.size(), y.size());
    for (size_t i = 0; i < x.size(); ++i) {
      // The tolerance is 0 because the argument must not influence the shape at all; even a
      // rounding difference between the two copies counts as a failure.
      EXPECT_TRUE(near(pos(x[i]), pos(y[i]), 0) && near(nrm(x[i]), nrm(y[i]), 0));
      EXPECT_EQ(x[i].u, y[i].u);
      EXPECT_EQ(x[i].v, y[i].v);
      EXPECT_EQ(x[i].colour, c.tint ? c.a : 16777215);
      EXPECT_EQ(y[i].colour, c.tint ? c.b : 16777215);
      EXPECT_EQ(x[i].alpha, c.tint ? 1 : c.a);
      // This is an exact comparison, and 0.6 has no exact binary form, so it passes only if the
      // alpha reaches the vertex without being rounded to a narrower type.
      EXPECT_EQ(y[i].alpha, c.tint ? 1 : c.b);
    }
  }
}

TEST(PickupModels, ScrollBackHalfMirrorsTheFrontAndStaysInTheImage) {
  auto vs = dump("scr_mod_scroll", "result", {1});
  ASSERT_EQ(vs.size(), 540u);
  for (size_t t = 0; t < 90; ++t)
    for (int k = 0; k < 3; ++k) {
      const auto& f = vs[3 * t + k];
      // The back half starts at triangle 90 and has its corners reversed, which turns the winding
      // round to match the negated normals. Front vertex 0 pairs with 272 and front vertex 2 with
      // 270; the last index reached is 539, hence the size check above.
      const auto& b = vs[3 * (t + 90) + 2 - k];
      EXPECT_TRUE(near(pos(f), pos(b), 0));
      EXPECT_TRUE(near(nrm(f), V3{-b.nx, -b.ny, -b.nz}, 0));
      EXPECT_EQ(f.u, b.u);
      EXPECT_EQ(f.v, b.v);
    }
  for (auto& v : vs) {
    EXPECT_TRUE(v.u == 0 || v.u == 0.25 || v.u == 0.75 || v.u == 1) << v.u;
    EXPECT_GE(v.v, 0);
    EXPECT_LE(v.v, 0.9961);
  }
  // The +y sheet edge carries v 0 in the sheet and 0.4258 in the roll.
  std::set<double> vs_at_edge;
  // Several triangle corners meet at this point, and the set reduces them to their distinct v
  // values. A third value, or the loss of either one, fails the comparison.
  for (size_t i : at(vs, {7.5, 3, -4})) vs_at_edge.insert(vs[i].v);
  EXPECT_EQ(vs_at_edge, (std::set<double>{0, 0.4258}));
}

TEST(PickupModels, MarkerLayersAndAreas) {
  struct Marker {
    const char* script;
    const char* global;
    std::vector<double> areas;  // per triangle of one layer, empty: only the total
    // Zero skips the total, as for scr_mod_O. For scr_mod_CHECK it is the sum of the listed areas:
    // 135 + 94.5 + 94.5 + 54 = 378.
    double total;
  };
  for (Marker m : {Marker{"scr_mod_CHECK", "mod_CHECK", {135, 94.5, 94.5, 54}, 378},
                   Marker{"scr_mod_X", "mod_X", {}, 512}, Marker{"scr_mod_O", "mod_O", {}, 0}}) {
    SCOPED_TRACE(m.script);
    auto vs = dump(m.script, m.global);
    // The upper layer is written first and the lower one repeats it in the same order, so vertex i
    // lies directly above vertex i + half. In scr_mod_CHECK, vertex 0 at z 2 pairs with vertex 12
    // at z 0.2.
    size_t half = vs.size() / 2;
    for (size_t i = 0; i < half; ++i) {
      EXPECT_TRUE(near(nrm(vs[i]), nrm(vs[i + half]), 0));
      EXPECT_EQ(vs[i].x, vs[i + half].x);
      EXPECT_EQ(vs[i].y, vs[i + half].y);
      // The drop is the same wherever the layer is not level: in scr_mod_O, z 2 goes to 0.2 and z
      // 1.979 goes to 0.179.
      EXPECT_NEAR(vs[i].z - vs[i + half].z, 1.8, 1e-9);
      EXPECT_NE(vs[i].colour, vs[i + half].colour);
    }
    for (size_t t = 0; t < m.areas.size(); ++t)
      EXPECT_NEAR(ground_area(vs, 3 * t, 3 * t + 3), m.areas[t], 0.01);
    // The range stops at half so that only the upper layer is measured; taking in both would count
    // the same ground twice.
    if (m.total > 0) EXPECT_NEAR(ground_area(vs, 0, half), m.total, 0.02);
  }
}

TEST(PickupModels, TrophyIsClosedButForItsOpenEnds) {
  auto vs = dump("scr_mod_trophy", "mod_trophy");
  EXPECT_EQ(split_normals(vs), 0);
  EdgeReport e = edges(vs);
  EXPECT_EQ(e.open, 40);
  EXPECT_EQ(e.same_direction, 0);
  // The right handle mirrors the left triangle by triangle.
  for (size_t i = 72; i < 180; ++i) {
    size_t t = (i - 72) / 3, k = (i - 72) % 3;
    // Mirroring in x reverses the winding, so the right handle swaps corners 0 and 1 of each
    // triangle and keeps corner 2. Left vertices 72, 73 and 74 pair with 181, 180 and 182, and the
    // last one, 179, pairs with 287.
    const auto& r = vs[180 + 3 * t + (k == 0 ? 1 : k == 1 ? 0 : 2)];
    EXPECT_TRUE(near(pos(r), V3{-vs[i].x, vs[i].y, vs[i].z}, 0));
    EXPECT_TRUE(near(nrm(r), V3{-vs[i].nx, vs[i].ny, vs[i].nz}, 0));
  }
}

TEST(PickupModels, StopWatchGlassIsTheOnlyTranslucentPart) {
  auto vs = dump("scr_mod_stop_watch", "mod_stop_watch");
  int translucent = 0;
  for (size_t i = 0; i < vs.size(); ++i)
    if (vs[i].alpha != 1) {
      ++translucent;
      EXPECT_EQ(vs[i].alpha, 0.5);
      EXPECT_EQ(vs[i].colour, 16776960);
    }
  // These are the corners of 12 triangles. The count catches glass that has turned opaque, which
  // the checks inside the loop would pass over.
  EXPECT_EQ(translucent, 36);
}

TEST(PickupModels, LevelSelectFloorsTileTheirRegions) {
  struct Floor {
    const char* script;
    const char* global;
    // Six per rectangle: 12 + 12 + 6 + 12 + 18 + 18 = 78 vertices make the thirteen rectangles
    // whose areas are added up below.
    size_t vertices;
    Box box;
    // (x, y, u, v) of some vertices, any rectangle.
    std::vector<std::array<double, 4>> corners;
  };
  const Floor floors[] = {
      {"scr_mod_floor_sand",
       "mod_floor_sand",
       12,
       {{-560, 784, 0}, {560, 1808, 0}},
       {{560, 784, -0.75, 0}, {464, 784, 0, 0}, {464, 928, 0, 1.1256}, {-560, 1808, 8, 8}}},
      {"scr_mod_floor_tar",
       "mod_floor_tar",
       12,
       {{736, 784, 0}, {1824, 1808, 0}},
       {{800, 784, 0.5, 0}, {800, 784, 8, 8}, {1824, 1808, 0, 0}}},
      {"scr_mod_floor_beach",
       "mod_floor_beach",
       6,
       {{880, 480, 0}, {1904, 784, 0}},
       {{1904, 784, 12, 3.375}}},
      {"scr_mod_floor_snow",
       "mod_floor_snow",
       12,
       {{464, 784, 0}, {800, 1952, 0}},
       {{736, 928, 2.75, 2.22}, {800, 1952, 5.25, 16}}},
      {"scr_mod_floor_grass",
       "mod_floor_grass",
       18,
       {{-464, -656, 0}, {880, 784, 0}},
       {{880, 784, 10, 2.56}, {656, 368, 0.75, 8}}},
      {"scr_mod_floor_forest",
       "mod_floor_forest",
       18,
       {{560, -544, 0}, {1696, 528, 0}},
       {{880, 528, 3.75, 0.5625}, {656, 480, 1.3125, 1.3125}, {1696, 480, 12, 12}}},
  };
  double area = 0;
  for (const auto& f : floors) {
    SCOPED_TRACE(f.script);
    auto vs = dump(f.script, f.global);
    ASSERT_EQ(vs.size(), f.vertices);
    Box b = bounds(vs);
    EXPECT_TRUE(near(b.lo, f.box.lo, 0) && near(b.hi, f.box.hi, 0));
    EXPECT_EQ(badly_wound(vs), 0);
    for (auto& v : vs) EXPECT_TRUE(near(nrm(v), V3{0, 0, 1}, 0) && !v.has_colour);
    for (auto& c : f.corners) {
      bool found = false;
      // Position and texture coordinates must match on the same vertex, since rectangles that meet
      // at a corner can map it differently. The tar floor has (800, 784) once with (0.5, 0) and
      // once with (8, 8).
      for (auto& v : vs) found |= v.x == c[0] && v.y == c[1] && v.u == c[2] && v.v == c[3];
      EXPECT_TRUE(found) << c[0] << " " << c[1];
    }
    // The sum runs across the floors and is compared once after the loop. The beach, for example,
    // adds 1024 * 304 = 311296.
    area += ground_area(vs, 0, vs.size());
  }
  // Thirteen rectangles that neither overlap nor leave a hole in their
  // union: the area of the union as summed from the layout.
  const double expected = 96 * 144 + 1024 * 1024 + 64 * 144 + 1024.0 * 1024 + 1024 * 304 +
                          176 * 144 + 336 * 1024 + 1280 * 256 + 1024 * 1024 + 96 * 1024 + 320 * 48 +
                          96 * 112 + 1040 * 1024;
  EXPECT_NEAR(area, expected, 1e-6);
}

TEST(PickupModels, SharedQuadsAndFog) {
  {
    auto vs = dump("scr_mod_generic_floor", "result");
    ASSERT_EQ(vs.size(), 4u);
    for (auto& v : vs) {
      EXPECT_EQ(std::fabs(v.x), 48);
      // The square is centred on the origin and shows the image once: x -48 gives u 0 and x 48
      // gives u 1.
      EXPECT_EQ(v.u, (v.x + 48) / 96);
      EXPECT_EQ(v.v, (v.y + 48) / 96);
      EXPECT_TRUE(near(nrm(v), V3{0, 0, 1}, 0) && v.z == 0);
    }
  }
  {
    auto vs = dump("scr_mod_generic_flat", "result");
    ASSERT_EQ(vs.size(), 6u);
    EXPECT_NEAR(ground_area(vs, 0, 6), 1, 1e-12);
    // Read as a fan the same six vertices cover the square once.
    double fan = 0;
    // Sums the signed areas of triangles (0, k, k + 1), so a flipped or overlapping one would
    // change the result. Repeated corners add nothing: in an order such as a b c c d a, only a b c
    // and a c d count, half a unit each.
    for (size_t k = 1; k + 1 < vs.size(); ++k)
      fan += cross(sub(pos(vs[k]), pos(vs[0])), sub(pos(vs[k + 1]), pos(vs[0])))[2] / 2;
    EXPECT_NEAR(fan, 1, 1e-12);
    for (auto& v : vs) EXPECT_TRUE(v.u == v.x && v.v == v.y);
  }
  {
    auto vs = dump("scr_mod_ground_fog", "mod_ground_fog");
    ASSERT_EQ(vs.size(), 66u);
    for (size_t i = 0; i < vs.size(); ++i) {
      // The division i / 6 is on integers and gives the layer number, so the six vertices of a
      // layer share one height. The 66 vertices form 11 layers, from z 0 to z 1 in steps of 0.1.
      EXPECT_NEAR(vs[i].z, (i / 6) / 10.0, 1e-12);
      EXPECT_FALSE(vs[i].has_normal);
      EXPECT_EQ(vs[i].u, 0);
      EXPECT_EQ(vs[i].v, 0);
    }
    // Two triangles per layer, each half of a unit square.
    for (size_t t = 0; t < 22; ++t) EXPECT_NEAR(ground_area(vs, 3 * t, 3 * t + 3), 0.5, 1e-12);
  }
  // Each call makes a model of its own.
  auto a = dump("scr_mod_generic_floor", "result");
  std::vector<DumpedModel> one, two;
  std::string error;
  ASSERT_TRUE(dump_model_script("scr_mod_generic_floor", {}, one, error));
  ASSERT_TRUE(dump_model_script("scr_mod_generic_floor", {}, two, error));
  // A script that kept its first model and returned it again would give equal handles here. The
  // lower-level call is used because the handle belongs to the model and not to its vertices.
  EXPECT_NE(one[0].handle, two[0].handle);
}

}  // namespace

namespace {

TEST(PickupModels, StopWatchReachesPastItsCaseOnlyWithItsButtons) {
  auto vs = dump("scr_mod_stop_watch", "mod_stop_watch");
  ASSERT_EQ(vs.size(), 582u);
  // The case, dial, back, inner wall, hands and glass (110 triangles) stay
  // within ring E; each stem and button reaches out along its own axis.
  auto reach = [&](size_t from, size_t to, double deg) {
    double a = deg * 3.14159265358979 / 180, r = 0;
    for (size_t i = from; i < to; ++i)
      r = std::max(r, vs[i].x * std::cos(a) + vs[i].y * std::sin(a));
    return r;
  };
  double far_case = 0;
  for (size_t i = 0; i < 330; ++i) far_case = std::max(far_case, std::hypot(vs[i].x, vs[i].y));
  // The distance is taken in the xy plane and ignores z. The case vertex (34.7733, 9.3175) is one
  // that lies at 36.
  EXPECT_NEAR(far_case, 36, 0.0005);
  // The two attachments have 126 vertices each, 330 to 455 and 456 to 581. Their axes lean 15
  // degrees to either side of -y, and this one reaches further than the other.
  EXPECT_NEAR(reach(330, 456, -75), 47.25, 0.0005);
  EXPECT_NEAR(reach(456, 582, -105), 44.4375, 0.0005);
}

}  // namespace
