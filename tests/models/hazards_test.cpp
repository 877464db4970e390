// The hazards' models against the numbers their shapes are built to.
#include <cmath>

#include "engine/globals.hpp"
#include "models/hazards/hazard_models.hpp"
#include "models/model_check.hpp"

namespace {

using namespace model_check;

// Runs each hazard's model script through the dump helper and compares the triangle list it
// records with expected numbers. One table-driven test checks counts, bounds, winding, sampled
// normals and texture coordinates for each entry. Later tests dump single models again and check
// relations that a table of samples can't express, such as moved copies, snapping and atlas
// regions. Several of these address vertices by raw index, so they depend on the order in which a
// script emits its triangles. The last test calls scripts directly and compares model handles
// instead of vertices.
struct HazardCase {
  const char* script;
  const char* global;
  // Length of the plain triangle list, three entries per triangle with shared corners repeated:
  // 903 for the car means 301 triangles.
  size_t vertices;
  // Corners that agree after rounding to four decimals count once, so this falls when two parts
  // start to share a corner and rises when a shared corner splits.
  size_t positions;
  Box box;
  // Each sample lists index, position, normal, then optionally colour and the number of triangles
  // meeting there. An index of -1 looks the vertex up by position.
  std::vector<Sample> samples;
  // One position may appear with several coordinates, as on a texture seam; each entry needs just
  // one matching corner.
  std::vector<UVSample> uvs;
  // Triangles (from 1) meant to face against their summed normals.
  std::set<int> wound_against = {};
  // When set, each vertex must carry a colour, with the fixed value and alpha 1; when clear, no
  // vertex may carry one.
  bool coloured_writer = false;
};

// The table is built on the first call and shared afterwards. Entries are filled by position in
// field order, so trailing fields can be left out, but reaching a later one means filling those
// before it: the ice patch passes an empty winding set to get to its colour flag.
const std::vector<HazardCase>& cases() {
  static const std::vector<HazardCase> c = {
      {"scr_mod_fan_blades",
       "mod_fan_blades",
       48,
       20,
       {{-2, -12, 1}, {0, 12, 25}},
       {
           {-1, {-2, -2, 1}, {-0.8571, 0.4286, 0.2857}, -1, 1},
           {-1, {-2, -4, 4}, {-0.965, 0.234, 0.1181}, -1, 4},
           {-1, {0, -1, 12}, {-0.9935, 0.1139, 0.0003}},
       },
       {{{-2, -2, 1}, 0.64, 0.0516}, {{0, 4, 4}, 0.22, 0.2616}, {{-2, -4, 4}, 0.78, 0.2616}}},
      {"scr_mod_fan_guard",
       "mod_fan_guard",
       348,
       136,
       {{-11.25, -17.5, 0}, {6.25, 17.5, 30}},
       {
           {-1, {6.25, 15, 23.75}, {0.1414, -0.8573, 0.495}},
           {-1, {-11.25, 15, 28.75}, {0.1414, -0.8573, 0.495}},
           {-1, {6.25, 16.25, 25}, {0.982, -0.189, 0}},
           {-1, {6.25, 16.25, 0}, {0.982, 0.189, 0}},
           // Slats meeting at a crate corner keep their own face normals.
           {-1, {6.25, 17.5, 5}, {1, 0, 0}},
           {-1, {6.25, 17.5, 5}, {0, 1, 0}},
           {-1, {-11.25, 16.875, 30}, {0, 0, 1}},
       },
       {{{6.25, -17.5, 1.25}, 0.5, 0},
        {{6.25, 17.5, 1.25}, 1, 0},
        {{-11.25, -17.5, 30}, 1, 0},
        {{-11.25, 17.5, 2.5}, 0, 1}}},
      {"scr_mod_hole",
       "mod_hole",
       117,
       44,
       {{-115.5, -102, -88}, {112.5, 117, 2.25}},
       {
           {0, {14.6142, 8.4375, -1}, {-0.9058, -0.4204, 0.0525}},
           {1, {10.9606, 6.3281, -81}, {-0.817, -0.5743, 0.0525}},
           {2, {12.6563, 0, -81}, {-0.9947, -0.0888, 0.0525}},
           {75, {14.6142, 8.4375, 2.25}, {0, 0, 1}},
           {76, {0, 0, 2.25}, {0, 0, 1}},
           {77, {16.875, 0, 2.25}, {0, 0, 1}},
           {114, {112.5, -102, -88}, {0, 0, 1}},
           {115, {108, 117, -88}, {0, 0, 1}},
           {116, {-115.5, 117, -88}, {0, 0, 1}},
           {-1, {16.875, 0, -1}, {-0.9947, 0.0888, 0.0525}, -1, 3},
           {-1, {0, -35, -81}, {0, 0, 1}},
       },
       {{{16.875, 0, -1}, 0.6602, 0.0531},
        {{0, 0, 2.25}, 0.28125, 0.28125},
        {{0, -16.875, 2.25}, 0.28125, 0},
        {{0, -35, -81}, 0.8125, 0.984375},
        {{-111, -99, -88}, 0.5979, 0.0434}}},
      {"scr_mod_ice_patch",
       "mod_ice_patch",
       144,
       33,
       {{-46.2, -33.0416, 0}, {47.4, 33.4, 1}},
       {
           {0, {47.4, -9.7, 0}, {0.2654, 0.0983, 0.9591}},
           {1, {34.2182, 7.14, 0}, {}},
           {2, {31.1074, 6.0364, 1}, {}},
           {6, {31.1074, 6.0364, 1}, {}},
           {7, {-4, -2, 1}, {0, 0, 1}},
           {8, {44, -10, 1}, {0.1702, 0, 0.9854}},
           {143, {41.1074, -18.0364, 1}, {}},
           {-1, {-4, -2, 1}, {0, 0, 1}, -1, 16},
           {-1, {-42, -2, 1}, {}},
           {-1, {-46.2, -1.7, 0}, {}},
           {-1, {2, 31, 1}, {}},
           {-1, {1.6, 33.4, 0}, {}},
       },
       {{{47.4, -9.7, 0}, 1.0058, 0.3838}, {{-4, -2, 1}, 0.4545, 0.4664}},
       {},
       true},
      {"scr_mod_old_car",
       "mod_old_car",
       903,
       227,
       {{-34.5, -15.5, 0}, {34.5, 15.5, 26.5}},
       {
           {-1, {23.5, 13, 5.25}, {0, 1, 0}, -1, 8},
           {-1, {23.5, -13, 5.25}, {0, -1, 0}, -1, 8},
           {-1, {28.5, 13.5, 5.25}, {-0.0995, 0.995, 0}},
           {-1, {31, -6.75, 13.25}, {1, 0, 0}, -1, 12},
           {-1, {31, 6.75, 13.25}, {1, 0, 0}},
           {-1, {31, -6.75, 15}, {0.5176, 0, 0.8556}},
           {-1, {31, -6.75, 11.5}, {1, 0, 0}},
           {-1, {28, -6.75, 13.25}, {-0.803, 0, 0.596}},
           {-1, {-21.5, 15.5, 11}, {}},
           {-1, {-21.5, -15.5, 11}, {}},
           {-1, {29.5, 15, 0}, {}},
       },
       {{{23.5, 13, 5.25}, 0.0903, 0.825},
        {{-23.5, -14, 5.25}, 0.0923, 0.8334},
        {{28.5, 13.5, 5.25}, 0.136, 0.8245},
        {{28.5, -13.5, 5.25}, 0.044, 0.8245},
        {{23.5, 13.5, 10.5}, 0.09, 0.778},
        {{31, 6.75, 13.25}, 0.3011, 0.6657}},
       // The interior's side walls face into the cabin although the shell's
       // normals, summed along the beltline, point out of the car.
       {287, 289}},
      {"scr_mod_rock_round",
       "mod_rock_round",
       360,
       62,
       {{-10, -10, -10}, {10, 10, 10}},
       {
           {0, {5, 0, -9}, {}},
           {1, {4, 2, -9}, {}},
           {2, {8, 4, -5}, {}},
           {3, {4, 2, -9}, {}},
           {4, {5, 0, -9}, {}},
           {5, {0, 0, -10}, {-0.0055, 0.0054, -1}},
           {357, {5, 0, 9}, {}},
           {358, {4, -3, 9}, {}},
           {359, {7, -4, 5}, {}},
           {-1, {0, 0, 10}, {-0.0055, 0.0054, 1}, -1, 12},
           // The half-way coordinates, snapped as the boulder wants them.
           {-1, {4, 7, -5}, {}},
           {-1, {4, 8, 5}, {}},
           {-1, {4, -7, -5}, {}},
           {-1, {4, -8, 5}, {}},
           {-1, {-3, -4, -9}, {}},
           {-1, {-3, -4, 9}, {}},
           {-1, {4, -3, -9}, {}},
       },
       {{{4, 2, -9}, 0.9262, 0.8532},
        {{0, 0, -10}, 0.9652, 1},
        {{5, 0, -9}, 1, 0.8386},
        {{5, 0, -9}, 0, 0.8386}}},
      {"scr_mod_spike_ball",
       "mod_spike_ball",
       444,
       151,
       {{-21.6658, -21.6658, -19.9388}, {21.6658, 21.6658, 22}},
       {
           {0, {4, 0, 14}, {0.8944, 0, 0.4472}},
           {1, {0, 4, 14}, {0, 0.8944, 0.4472}},
           {2, {0, 0, 22}, {0, 0, 1}},
           {-1, {18, 0, 0}, {1, 0, 0}},
           {-1, {0, 0, 17}, {0, 0, 1}, -1, 8},
           {-1, {0, 0, -17}, {0, 0, -1}, -1, 8},
           {-1, {12.7279, 12.0208, 0}, {0.6919, 0.722, -0.0025}},
           {-1, {9, 8.5, 12.0208}, {}},
           {-1, {6.5744, 6.5744, -19.9388}, {}},
           {-1, {-6.5744, 6.5744, -19.9388}, {}},
           {-1, {21.6658, 0, 3.8203}, {}},
           {-1, {0, -21.6658, 3.8203}, {}},
       },
       {{{18, 0, 0}, 0, 0.5}, {{18, 0, 0}, 1, 0.5}, {{0, 0, 22}, 0.875, 1}}},
      {"scr_mod_spining_fire_pipe",
       "mod_spining_fire_pipe",
       195,
       49,
       {{-11, -3.1177, 0}, {11, 3.1177, 7.15}},
       {
           {-1, {1.5, 0, 0}, {0.9719, 0.2354, 0}},
           {-1, {1.5, 0, 6.5}, {0.9719, -0.2354, 0}},
           {-1, {0, 0, 6.5}, {0, 0, 1}, -1, 5},
           {-1, {-10, 0, 1.75}, {0, 0.2354, -0.9719}},
           {-1, {10, 0, 1.75}, {0, -0.2354, -0.9719}},
           {-1, {-11, 3.1177, 2.425}, {0, 1, 0}},
           {-1, {-10, 3.1177, 2.425}, {0, 1, 0}},
           {-1, {-11, 3.1177, 5.575}, {0, 0.7291, 0.6844}},
           {-1, {-10, 3.1177, 5.575}, {0, 0.9396, 0.3422}},
           {-1, {-11, 0, 7.15}, {0, -0.1661, 0.9861}},
           {-1, {-10, 0, 7.15}, {0, 0.1661, 0.9861}},
           {-1, {-11, -3.1177, 5.575}, {0, -0.9396, 0.3422}},
           {-1, {-10, -3.1177, 5.575}, {0, -0.7291, 0.6844}},
           {-1, {-11, -3.1177, 2.425}, {0, -1, 0}},
           {-1, {-11, 0, 4}, {-1, 0, 0}, -1, 6},
           {-1, {11, 0, 4}, {1, 0, 0}, -1, 6},
       },
       {{{-10, 0, 1.75}, 0, 1},
        {{-10, 0, 1.75}, 0, 0},
        {{1.5, 0, 0}, 0.4, 0.6},
        {{1.5, 0, 0}, 0.4, 0.4},
        {{0, 0, 6.5}, 0.5, 0.5},
        {{-11, 3.1177, 2.425}, 0, 1.0 / 6},
        {{-11, 0, 4}, 0.015, 0.1},
        {{11, 0, 7.15}, 0.9575, 0.1}}},
  };
  return c;
}

// Triangles (from 1) whose cross product points against their summed normals.
std::set<int> wound_against(const std::vector<TracedVertex>& vs) {
  // Triangles are reported from 1, matching the numbers in the table and the failure messages.
  std::set<int> r;
  for (size_t t = 0; t + 2 < vs.size(); t += 3) {
    // The cross product of the two edges from the first corner gives the facing; its length is
    // twice the triangle's area.
    V3 f = cross(sub(pos(vs[t + 1]), pos(vs[t])), sub(pos(vs[t + 2]), pos(vs[t])));
    V3 s{0, 0, 0};
    for (size_t k = 0; k < 3; ++k)
      for (int i = 0; i < 3; ++i) s[i] += nrm(vs[t + k])[i];
    // A triangle without area is reported too, and writing the test as a negated comparison also
    // catches a NaN. The summed normals need no normalising because only the sign matters. For the
    // car, t = 858 is reported as triangle 287.
    if (!(dot(f, f) > 1e-12) || dot(f, s) <= 0) r.insert(int(t / 3) + 1);
  }
  return r;
}

TEST(HazardModels, ShapesMatchTheirNumbers) {
  for (const HazardCase& c : cases()) {
    SCOPED_TRACE(c.script);
    auto vs = dump(c.script, c.global);
    // A wrong count ends the whole test, leaving later entries unchecked. It has to come before
    // the samples, because the position-only branch below indexes the list without a range check
    // of its own.
    ASSERT_EQ(vs.size(), c.vertices);
    EXPECT_EQ(distinct_positions(vs), c.positions);
    Box b = bounds(vs);
    EXPECT_TRUE(near(b.lo, c.box.lo, 0.0005)) << b.lo[0] << " " << b.lo[1] << " " << b.lo[2];
    EXPECT_TRUE(near(b.hi, c.box.hi, 0.0005)) << b.hi[0] << " " << b.hi[1] << " " << b.hi[2];
    // The sets must be equal, so a listed triangle that no longer faces against its normals fails
    // just as an unlisted one that starts to.
    EXPECT_EQ(wound_against(vs), c.wound_against);
    for (size_t i = 0; i < c.samples.size(); ++i) {
      const Sample& s = c.samples[i];
      // A sample without a normal only asks for the position.
      if (s.n == V3{0, 0, 0}) {
        // With an index, that very vertex must sit at the position; without one, a single vertex
        // anywhere in the list is enough.
        if (s.index >= 0)
          EXPECT_TRUE(near(pos(vs[size_t(s.index)]), s.p, 0.0005)) << "vertex " << s.index;
        else
          EXPECT_FALSE(at(vs, s.p).empty()) << s.p[0] << " " << s.p[1] << " " << s.p[2];
        // Skipping ahead means a colour or triangle count given in a sample without a normal is
        // not compared.
        continue;
      }
      // A lookup by position considers just the vertices whose normal is within 0.5 of the
      // expected one on each axis. This lets the guard's corner at (6.25, 17.5, 5) be sampled
      // twice, once for the face along x and once for the face along y.
      check_sample(vs, s, "sample " + std::to_string(i));
    }
    for (const UVSample& s : c.uvs) check_uv_sample(vs, s);
    for (const auto& v : vs) {
      EXPECT_NEAR(std::sqrt(dot(nrm(v), nrm(v))), 1, 0.0005);
      EXPECT_TRUE(v.has_uv && v.has_normal);
      EXPECT_EQ(v.has_colour, c.coloured_writer);
      if (v.has_colour) EXPECT_TRUE(v.colour == 16777215 && v.alpha == 1);
    }
  }
}

TEST(HazardModels, BladesStayInsideTheGuardAtEverySpin) {
  auto vs = dump("scr_mod_fan_blades", "mod_fan_blades");
  double reach = 0;
  for (const auto& v : vs) {
    // The spin axis runs along x at y 0, z 13, so a vertex sweeps a circle whose radius is its
    // distance from that line in the y-z plane.
    reach = std::max(reach, std::hypot(v.y, v.z - 13));
    // Every blade faces the outlet side.
    EXPECT_TRUE(v.nx >= -0.9935 - 1e-9 && v.nx <= -0.8571 + 1e-9) << v.nx;
  }
  // The furthest corners lie 12 from the axis one way and 2 the other, as at (-2, -2, 1): 4 + 144
  // = 148, a reach of about 12.1655.
  EXPECT_NEAR(reach, std::sqrt(148.0), 0.0005);
  // The lowest sweep stays above the ground; the roof slat at x 0 clears it.
  EXPECT_GT(13 - reach, 0.8);
  // The top of the sweep is 13 + 12.1655 = 25.1655 against a limit of 25.2667, so about 0.1 is
  // left. The bottom has 0.8345 against 0.8, so lengthening the blades even slightly breaks one of
  // these bounds.
  EXPECT_LT(13 + reach, 26.6667 - 1.4);
  // No triangle covers the hub square.
  for (size_t t = 0; t < vs.size(); t += 3) {
    // The triangle's centroid is measured from the axis and must lie outside the square reaching 1
    // to each side of it.
    double cy = (vs[t].y + vs[t + 1].y + vs[t + 2].y) / 3;
    double cz = (vs[t].z + vs[t + 1].z + vs[t + 2].z) / 3 - 13;
    EXPECT_FALSE(std::fabs(cy) < 1 && std::fabs(cz) < 1);
  }
}

TEST(HazardModels, RoundRockIsSnappedToWholeUnits) {
  auto vs = dump("scr_mod_rock_round", "mod_rock_round");
  ASSERT_EQ(vs.size(), 360u);
  for (const auto& v : vs) {
    // Whole numbers of this size are exact in a double, so the comparison needs no tolerance.
    for (double c : {v.x, v.y, v.z}) EXPECT_EQ(c, std::round(c));
    double r = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Rounding each coordinate moves corners off the radius of 10. The window holds the extremes:
    // (4, 7, -5) lies at the root of 90, about 9.487, and (-3, -4, -9) at the root of 106, about
    // 10.296.
    EXPECT_TRUE(r > 9.45 && r < 10.31) << r;
  }
  // The seam: u 1 in column 0, u 0 in column 11, never a jump inside one.
  EXPECT_EQ(vs[357].u, 0);
  // Vertices 0 and 357 both lie at y 0 on the +x side, at opposite heights, yet take opposite ends
  // of the texture.
  EXPECT_EQ(vs[0].u, 1);
  for (size_t t = 0; t < vs.size(); t += 3) {
    double lo = std::min({vs[t].u, vs[t + 1].u, vs[t + 2].u});
    double hi = std::max({vs[t].u, vs[t + 1].u, vs[t + 2].u});
    // From the seam at u 1 to the corner (4, 2, -9) at u 0.9262 is a step of 0.0738, inside the
    // limit. A triangle mixing the two seam values would span around 0.9.
    EXPECT_LT(hi - lo, 0.11) << "triangle " << t / 3 + 1;
  }
  // Corners on the seam differ in u but must still share one normal, so shading runs across it
  // unbroken.
  EXPECT_EQ(split_normals(vs), 0);
}

TEST(HazardModels, SpikeTipsAndBasesSitAtTheirDistances) {
  auto vs = dump("scr_mod_spike_ball", "mod_spike_ball");
  ASSERT_EQ(vs.size(), 444u);
  // The first 300 vertices are 100 spike triangles, each with its tip as third corner.
  for (size_t i = 0; i < 300; ++i) {
    double r = std::sqrt(dot(pos(vs[i]), pos(vs[i])));
    // Tips sit at 22 from the centre. The other corners sit at the root of 212, as (4, 0, 14)
    // shows: 16 + 196 = 212. Emitting the tip in another place within a triangle fails here even
    // if the shape is unchanged.
    EXPECT_NEAR(r, i % 3 == 2 ? 22 : std::sqrt(212.0), 0.0005) << "vertex " << i;
  }
  for (const auto& v : vs) {
    EXPECT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1);
    EXPECT_GE(v.z, -19.9388 - 1e-9);
  }
}

TEST(HazardModels, MirroredAndMovedPartsMatch) {
  // The fire pipe's right flange is its left one moved 21 along x.
  auto pipe = dump("scr_mod_spining_fire_pipe", "mod_spining_fire_pipe");
  ASSERT_EQ(pipe.size(), 195u);
  // The left flange fills vertices 75 to 134 and the right one 135 to 194, the end of the list.
  // Corners are compared pairwise, so both must be emitted in the same order.
  for (size_t i = 0; i < 60; ++i) {
    const auto& l = pipe[75 + i];
    const auto& r = pipe[135 + i];
    EXPECT_TRUE(near(pos(r), {l.x + 21, l.y, l.z}, 1e-9)) << i;
    EXPECT_TRUE(near(nrm(r), nrm(l), 1e-9)) << i;
    // The texture moves along with the flange, 0.95 in u, while v stays exactly equal.
    EXPECT_NEAR(r.u, l.u + 0.95, 0.0001) << i;
    EXPECT_EQ(r.v, l.v);
  }
  // The car's second lamp is the first moved 13.5 along y, and no face of
  // the car looks more than 13 degrees below the horizontal.
  auto car = dump("scr_mod_old_car", "mod_old_car");
  ASSERT_EQ(car.size(), 903u);
  // Each lamp is 20 triangles, at vertices 321 to 380 and 381 to 440. Both use the same texture
  // coordinates, hence the exact comparison of u and v.
  for (size_t i = 0; i < 60; ++i) {
    const auto& a = car[321 + i];
    const auto& b = car[381 + i];
    EXPECT_TRUE(near(pos(b), {a.x, a.y + 13.5, a.z}, 1e-9)) << i;
    EXPECT_TRUE(near(nrm(b), nrm(a), 1e-9) && a.u == b.u && a.v == b.v) << i;
  }
  for (size_t t = 0; t < car.size(); t += 3) {
    V3 f = cross(sub(pos(car[t + 1]), pos(car[t])), sub(pos(car[t + 2]), pos(car[t])));
    // Dividing by the length gives the z part of the unit face normal, which may go down to about
    // -0.2258. A triangle without area gives NaN and fails as well.
    EXPECT_GE(f[2] / std::sqrt(dot(f, f)), -std::sin(13.05 * 3.14159265358979 / 180))
        << "triangle " << t / 3 + 1;
  }
  for (const auto& v : car) {
    // These limits enclose the whole car; the atlas test narrows them down part by part.
    EXPECT_TRUE(v.u >= 0.038 && v.u <= 0.9852 && v.v >= 0.0109 && v.v <= 0.9825)
        << v.u << " " << v.v;
    // Only the wheels' lowest rim points and the front fenders' tips touch z 0.
    if (v.z == 0) EXPECT_TRUE((v.x == 23.5 || v.x == -23.5 || v.x == 29.5)) << v.x << " " << v.y;
  }
  EXPECT_EQ(split_normals(car), 0);
}

TEST(HazardModels, CarPartsSampleTheirAtlasRegions) {
  struct Region {
    // Both ends are inclusive.
    int first, last;  // triangles, from 1
    double u0, u1, v0, v1;
  };
  // Regions used by several parts are named once; their zero triangle range is a placeholder that
  // the helper below replaces.
  const Region roof{0, 0, 0.223, 0.384, 0.815, 0.919},
      side_window{0, 0, 0.509, 0.850, 0.029, 0.278}, door{0, 0, 0.485, 0.861, 0.260, 0.595},
      rear_side{0, 0, 0.048, 0.219, 0.614, 0.739}, rear_panel{0, 0, 0.135, 0.345, 0.328, 0.436},
      bumper{0, 0, 0.080, 0.408, 0.192, 0.246};
  auto in = [](Region r, int a, int b) { return Region{a, b, r.u0, r.u1, r.v0, r.v1}; };
  // The ranges follow the script's emission order and join without gaps from 1 to 301. Adding
  // triangles to one part shifts each range after it.
  const std::vector<Region> parts = {
      in(roof, 1, 11),
      in(side_window, 12, 13),
      in(roof, 14, 18),
      in(side_window, 19, 20),
      {21, 45, 0.057, 0.452, 0.244, 0.602},
      {46, 49, 0.878, 0.957, 0.423, 0.625},
      {50, 61, 0.570, 0.809, 0.606, 0.720},
      {62, 107, 0.038, 0.460, 0.056, 0.181},
      {108, 147, 0.269, 0.554, 0.634, 0.711},
      in(door, 148, 151),
      in(side_window, 152, 153),
      in(door, 154, 155),
      in(side_window, 156, 157),
      in(door, 158, 159),
      {160, 165, 0.359, 0.483, 0.523, 0.611},
      in(rear_side, 166, 173),
      in(rear_panel, 174, 174),
      {175, 222, 0.860, 0.985, 0.011, 0.373},
      in(rear_side, 223, 226),
      in(rear_panel, 227, 231),
      in(bumper, 232, 237),
      {238, 269, 0.044, 0.136, 0.778, 0.871},
      {270, 295, 0.591, 0.754, 0.823, 0.983},
      in(bumper, 296, 301),
  };
  auto vs = dump("scr_mod_old_car", "mod_old_car");
  ASSERT_EQ(vs.size(), 903u);
  // The region limits have three decimals, so a true extreme may lie just outside: the car's
  // largest u is allowed up to 0.9852 where its region ends at 0.985.
  const double tol = 0.0015;
  int covered = 0;
  for (const Region& r : parts)
    for (int t = r.first; t <= r.last; ++t, ++covered)
      for (size_t k = 0; k < 3; ++k) {
        // Triangles count from 1 but vertices from 0, so triangle 12 starts at vertex 33.
        const auto& v = vs[3 * size_t(t - 1) + k];
        EXPECT_TRUE(v.u >= r.u0 - tol && v.u <= r.u1 + tol && v.v >= r.v0 - tol &&
                    v.v <= r.v1 + tol)
            << "triangle " << t << ": " << v.u << " " << v.v;
      }
  // Ties the table to the model: 903 vertices are 301 triangles, so changing one range's length
  // alone upsets the sum.
  EXPECT_EQ(covered, 301);
}

TEST(HazardModels, EachCallReplacesTheGlobal) {
  using Script = void (*)();
  struct Case {
    Script run;
    // A pointer, because each run stores a new handle in the global and the test must read it
    // afresh.
    model* handle;
  };
  for (Case c : {Case{scr_mod_hole, &global.mod_hole}, Case{scr_mod_old_car, &global.mod_old_car},
                 Case{scr_mod_fan_guard, &global.mod_fan_guard}}) {
    c.run();
    // The first handle is copied out before the second run overwrites the global, the only other
    // place it is read from here.
    model first = *c.handle;
    c.run();
    EXPECT_NE(*c.handle, first);
    // The first model is destroyed only after the comparison, so both handles are held while they
    // are compared.
    d3d_model_destroy_2(first);
    EXPECT_NE(*c.handle, -1);
    d3d_model_destroy_2(*c.handle);
  }
}

}  // namespace
