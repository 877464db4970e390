// The couch, switch, gate and gate shadows against their stated numbers.
#include "models/model_check.hpp"

namespace {

using namespace model_check;

// Checks the couch, switch, gate and gate shadow models by dumping each script's vertices and
// comparing them with stated numbers. A table-driven test covers counts, bounds, winding and
// sampled corners for the first three. The remaining tests look at how parts of one model relate:
// repeated cushions, separate switch parts, the gate's points and the two shadow quads. They find
// parts by fixed triangle or vertex ranges, so reordering a script's output breaks them even when
// the shape stays the same.
struct MechanismCase {
  const char* script;
  const char* global;
  size_t vertices;
  Box box;
  std::vector<Sample> samples;
  // Set for models where corners at one position must agree on their normal; the couch leaves it
  // off, so its positions may carry several.
  bool one_normal_per_position;
  // The gate's smoothing leaves some corner normals at right angles to a
  // face that meets there; its winding is checked against the mean.
  bool winding_each_corner = true;
};

const std::vector<MechanismCase>& cases() {
  static const std::vector<MechanismCase> c = {
      {"scr_mod_coach",
       "mod_coach",
       1644,
       {{-32, -13.0972, 0}, {32, 9.4545, 24.2906}},
       {
           {-1, {26.1818, 9.4545, 10.9091}, {0, 0.9943, 0.1064}, -1, 6},
           {-1, {26.1818, -9.4545, 10.9091}, {0, -0.9943, 0.1064}, -1, 6},
           {-1, {-26.1818, 9.4545, 11.6364}, {0, 0.9943, 0.1064}, -1, 6},
           {-1, {14.5455, 9.4545, 7.2727}, {0, 0.9912, 0.1324}, -1, 6},
           {-1, {0, -10.7068, 24.2906}, {0, -0.1777, 0.9841}, -1, 12},
           {-1, {-23.2727, 6.5455, 0.7273}, {0, 1, 0}},
       },
       false},
      {"scr_mod_switch",
       "mod_switch",
       138,
       {{-22.9733, -2.5982, 0}, {17.25, 2.5982, 22.8804}},
       {
           {0, {-5.5212, 0, 2.3604}, {}, 21930},
           {24, {-14.6169, 0, 17.9655}, {}, 16253},
           {72, {-17.25, -2.25, 0}, {-0.4933, -0.7071, 0.5066}, 6381921},
           {-1, {-17.25, 2.25, 0}, {-0.312, 0.8944, 0.3204}, 6381921},
       },
       true},
      {"scr_mod_gate",
       "mod_gate",
       603,
       {{-29.875, -0.1495, 0}, {31.25, 1.1495, 50}},
       {
           {-1, {1, 0.5, 0}, {0.866, 0.5, 0}},
           {-1, {1, 0.5, 48}, {0.866, -0.5, 0}},
           {-1, {0.25, 0.933, 0}, {-0.866, 0.5, 0}},
           {-1, {0.25, 0.933, 48}, {0, 1, 0}},
           {-1, {0.25, 0.067, 0}, {0, -1, 0}},
           {-1, {0.25, 0.067, 48}, {-0.866, -0.5, 0}},
           {-1, {1.25, 0.5, 48}, {0.9363, 0, 0.3511}},
           {-1, {0.125, 1.1495, 48}, {-0.4682, 0.8109, 0.3511}},
           {-1, {0.125, -0.1495, 48}, {-0.4682, -0.8109, 0.3511}},
           {-1, {0.5, 0.5, 50}, {0, 0, 1}},
           {-1, {30, 0.5, 13}, {0, 0.5, 0.866}},
           {-1, {-29, 0.5, 37}, {0, -0.5, 0.866}},
           {-1, {-29, 0.933, 24.25}, {0, 0.866, 0.5}},
           {-1, {30, 0.067, 12.25}, {0, -0.866, 0.5}},
       },
       true,
       false},
  };
  return c;
}

TEST(MechanismModels, ShapesCountsAndSampleVertices) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.script);
    auto vs = dump(c.script, c.global);
    // Stops the test before samples with an index are read from a list of the wrong length.
    ASSERT_EQ(vs.size(), c.vertices);
    Box b = bounds(vs);
    EXPECT_TRUE(near(b.lo, c.box.lo, 0.0005) && near(b.hi, c.box.hi, 0.0005))
        << b.lo[0] << " " << b.lo[1] << " " << b.lo[2] << " .. " << b.hi[0] << " " << b.hi[1] << " "
        << b.hi[2];
    // The flag chooses between testing a face against each corner's normal and testing it against
    // their mean alone; a triangle without area counts as bad either way.
    EXPECT_EQ(badly_wound(vs, c.winding_each_corner), 0);
    if (c.one_normal_per_position) EXPECT_EQ(split_normals(vs), 0);
    for (auto& v : vs) EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1, 0.0006);
    for (const auto& s : c.samples) {
      // A sample with neither normal nor index is passed over here, whereas the hazards' test
      // still looks for its position.
      if (s.n == V3{0, 0, 0} && s.index < 0) continue;
      if (s.n == V3{0, 0, 0}) {
        ASSERT_LT(static_cast<size_t>(s.index), vs.size());
        EXPECT_TRUE(near(pos(vs[s.index]), s.p, 0.0005));
        // The colour is compared even when left at its default of -1, so a sample by index without
        // a normal has to state one.
        EXPECT_EQ(vs[s.index].colour, s.colour);
        continue;
      }
      check_sample(vs, s, std::to_string(s.p[0]) + " " + std::to_string(s.p[2]));
    }
  }
}

TEST(MechanismModels, CouchTwinsAndTextureHalves) {
  auto vs = dump("scr_mod_coach", "mod_coach");
  ASSERT_EQ(vs.size(), 1644u);
  // Takes triangle numbers from 0 and compares corners in emission order. A failed assertion
  // leaves only this lambda, so the calls after it still run.
  auto same_shifted = [&](size_t a, size_t b, size_t tris, V3 shift) {
    for (size_t i = 0; i < 3 * tris; ++i) {
      const auto &x = vs[3 * a + i], &y = vs[3 * b + i];
      // The shifts are written to four decimals, so the tolerance has to absorb their rounding.
      ASSERT_TRUE(near(sub(pos(y), pos(x)), shift, 0.00015)) << a << " " << i;
      ASSERT_TRUE(near(nrm(y), nrm(x), 0.00015)) << a << " " << i;
      ASSERT_EQ(x.u, y.u);
      ASSERT_EQ(x.v, y.v);
    }
  };
  const double step = 14.5455;
  // The -x arm is the +x arm moved; the cushions repeat along x.
  same_shifted(26, 38, 12, {-52.3636, 0, 0.7273});
  // The caps of one arm are triangles 86 to 145 and those of the other 146 to 205.
  same_shifted(86, 146, 60, {-52.3636, 0, 0.7273});
  // Each group holds three equal copies of n triangles, each moved one step towards -x. The groups
  // join up: 206 + 3 * 30 = 296, and the last ends at 458 + 3 * 30 = 548, which is all 1644
  // vertices.
  for (size_t first : {50, 206, 296, 332, 422, 458}) {
    size_t n = first == 50 || first == 296 || first == 422 ? 12 : 30;
    same_shifted(first, first + n, n, {-step, 0, 0});
    same_shifted(first + n, first + 2 * n, n, {-step, 0, 0});
  }
  // For a unit normal the absolute components add up to 1 only along an axis; one tilted by 45
  // degrees gives about 1.414. That is how the last check in this loop tells a flat box face.
  for (size_t i = 0; i < vs.size(); ++i) {
    ASSERT_TRUE(vs[i].has_uv);
    EXPECT_GE(vs[i].u, 0);
    EXPECT_LE(vs[i].u, 1);
    EXPECT_GE(vs[i].v, 0);
    EXPECT_LE(vs[i].v, 1);
    EXPECT_GE(vs[i].z, 0);
    // Triangles 0 to 25 may use the whole image; from vertex 78 on, only its right half.
    if (i >= 26 * 3) EXPECT_GE(vs[i].u, 0.5) << i;
    // Box faces: an axis direction at every corner.
    if (i < 26 * 3)
      EXPECT_NEAR(std::fabs(vs[i].nx) + std::fabs(vs[i].ny) + std::fabs(vs[i].nz), 1, 1e-9);
  }
  // Caps: the arms' +y caps, the seat and back caps use the upper half of
  // the image's right side, the arms' -y caps its lower half.
  for (size_t t = 86; t < 296; ++t) {
    // Each arm has 60 cap triangles, the +y cap's 30 first, so the -y caps start at 86 + 30 = 116
    // and 146 + 30 = 176.
    bool minus_y_cap = (t >= 116 && t < 146) || (t >= 176 && t < 206);
    for (int k = 0; k < 3; ++k)
      EXPECT_TRUE(minus_y_cap ? vs[3 * t + k].v >= 0.5 : vs[3 * t + k].v <= 0.5) << t;
  }
}

TEST(MechanismModels, SwitchBuildsItsSparkleAndKeepsItsPartsApart) {
  std::vector<DumpedModel> out;
  std::string error;
  // Calls the dump directly because the helper returns just one named model, and here the script's
  // full output and its order matter.
  ASSERT_TRUE(dump_model_script("scr_mod_switch", {}, out, error));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "mod_sparkle");
  EXPECT_EQ(out[0].vertices.size(), 4u);
  const auto& vs = out[1].vertices;
  // Bar, knob and base share no position.
  auto part = [](size_t i) { return i < 24 ? 0 : i < 72 ? 1 : 2; };
  // Each pair is compared once; vertices 0 to 23, 24 to 71 and 72 to 137 form the three parts.
  for (size_t i = 0; i < vs.size(); ++i)
    for (size_t j = i + 1; j < vs.size(); ++j)
      if (part(i) != part(j)) EXPECT_FALSE(near(pos(vs[i]), pos(vs[j]), 1e-6)) << i << " " << j;
  int lowest = 0;
  for (auto& v : vs) lowest += v.z == 0;
  // The count at z 0 must equal the count at the base's four corners, so nothing else touches the
  // ground.
  EXPECT_EQ(lowest,
            static_cast<int>(at(vs, {-17.25, 2.25, 0}).size() + at(vs, {-17.25, -2.25, 0}).size() +
                             at(vs, {17.25, 2.25, 0}).size() + at(vs, {17.25, -2.25, 0}).size()));
}

TEST(MechanismModels, OnlyTheGatesPointsRiseAboveItsBars) {
  auto vs = dump("scr_mod_gate", "mod_gate");
  ASSERT_EQ(vs.size(), 603u);
  int apexes = 0;
  for (auto& v : vs) {
    EXPECT_EQ(v.has_colour, false);
    // The bars end at 48, so a vertex above that has to be a tip at exactly 50.
    if (v.z > 48) {
      EXPECT_EQ(v.z, 50);
      ++apexes;
    }
  }
  // There are 21 points with three sloping faces each, and each face lists the tip again, giving
  // 63 vertices.
  EXPECT_EQ(apexes, 21 * 3);
}

TEST(MechanismModels, GateShadowQuadsAreTheSameCornersExchanged) {
  auto h = dump("scr_mod_gate_shadow", "mod_gate_shadow");
  auto v = dump("scr_mod_gate_shadow_v", "mod_gate_shadow_v");
  ASSERT_EQ(h.size(), 6u);
  ASSERT_EQ(v.size(), 6u);
  for (const auto* q : {&h, &v}) {
    EXPECT_EQ(badly_wound(*q), 0);
    for (auto& k : *q) {
      EXPECT_EQ(k.z, 0);
      EXPECT_EQ(k.colour, 0);
      EXPECT_EQ(k.alpha, 0.5);
    }
  }
  // Each corner of the first, exchanged, is a corner of the second with the
  // same texture coordinates; both triangles hold the same corners.
  for (size_t t = 0; t < 2; ++t) {
    // Exchanging x and y mirrors a triangle and reverses its turn, so the corners may come in
    // another order. Sets ignore that order, while triangle 0 is still matched with 0 and 1 with
    // 1.
    std::set<std::tuple<double, double, double, double>> a, b;
    for (size_t k = 0; k < 3; ++k) {
      // The first quad is stored with y before x: its corner at (-30, 0) becomes (0, -30) and must
      // be found in the second with the same u and v.
      a.insert({h[3 * t + k].y, h[3 * t + k].x, h[3 * t + k].u, h[3 * t + k].v});
      b.insert({v[3 * t + k].x, v[3 * t + k].y, v[3 * t + k].u, v[3 * t + k].v});
    }
    EXPECT_EQ(a, b) << t;
  }
  // Zero tolerance asks for the exact values, including texture coordinates slightly outside 0 to
  // 1.
  EXPECT_TRUE(near(pos(h[0]), V3{-30, 0, 0}, 0) && h[0].u == -0.0031 && h[0].v == 1.0056);
  EXPECT_TRUE(near(pos(h[4]), V3{31, 0, 0}, 0) && h[4].u == 0.9975);
}

}  // namespace
