// The building models against their measures: counts, extents, writers,
// winding, sample vertices and the parts' own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "models/buildings/pyramid_shade.hpp"
#include "models/buildings_check.hpp"

using namespace bcheck;

namespace {

struct Measure {
  const char* script;
  const char* global;
  size_t tris;
  double lo[3], hi[3];
  bool colour;  // written with a colour-taking writer
  bool uv;
};

const Measure kModels[] = {
    {"scr_mod_police_station",
     "mod_police_station",
     150,
     {-230, -110, 0},
     {230, 200, 210},
     true,
     true},
    {"scr_mod_pyramid", "mod_pyramid", 110, {-8, -8, 0}, {9, 10, 9}, true, true},
    {"scr_mod_pyramid_shadow",
     "mod_pyramid_shadow",
     32,
     {-8.01, -8.01, 1.01},
     {8, 8, 8.1},
     true,
     false},
    {"scr_mod_pyramid_shadow_2",
     "mod_pyramid_shadow_2",
     2,
     {-1.52, 8, 1.52},
     {1.52, 10.02, 1.52},
     true,
     false},
    {"scr_mod_asian_building",
     "mod_asian_building",
     102,
     {-128, -128, 0},
     {128, 128, 332.8},
     false,
     true},
    {"scr_mod_sky_scraper", "mod_sky_scraper", 10, {-88, -88, 0}, {88, 88, 350}, false, true},
    {"scr_mod_obelisk", "mod_obelisk", 40, {-16, -16, 0}, {16, 16, 80}, false, true},
    {"scr_mod_barn", "mod_barn", 77, {-85.4999, -94.5, 0}, {85.4999, 121.5, 162}, false, true},
    {"scr_mod_mansion", "mod_mansion", 68, {-21, -20.4, 0}, {19.1, 12.6, 28}, true, true},
    {"scr_mod_small_shed", "mod_small_shed", 26, {-48, -42, 0}, {48, 49.593, 96}, false, true},
    {"scr_mod_small_shed_opened",
     "mod_small_shed_opened",
     26,
     {-48, -42, 0},
     {48, 49.593, 96},
     false,
     true},
    {"scr_mod_wind_mill", "mod_wind_mill", 72, {-17.2, -17.2, 0}, {20, 20, 92}, false, true},
    {"scr_mod_wind_mill_blade",
     "mod_wind_mill_blade",
     29,
     {-18.4, -28, -27.8212},
     {25.2, 27.7552, 27.8172},
     false,
     true},
};

TEST(BuildingModels, CountsExtentsWritersAndWinding) {
  for (const auto& m : kModels) {
    SCOPED_TRACE(m.script);
    Loaded l = load(m.script);
    EXPECT_EQ(l.name, m.global);
    ASSERT_EQ(l.tris.size(), m.tris);
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    for (const auto& v : l.verts) {
      double p[3] = {v.x, v.y, v.z};
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
      EXPECT_EQ(v.has_colour, m.colour);
      EXPECT_EQ(v.has_uv, m.uv);
      ASSERT_TRUE(v.has_normal);
      EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1, 0.001);
      if (!m.colour) continue;
      EXPECT_EQ(v.alpha, m.uv ? 1 : 0.5);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(lo[k], m.lo[k], kTol) << "axis " << k;
      EXPECT_NEAR(hi[k], m.hi[k], kTol) << "axis " << k;
    }
    // Every triangle faces the way its normals do: no face is inside out.
    for (const auto& t : l.tris) {
      Vec f = face(t);
      for (const auto& v : t) EXPECT_GT(f.x * v.nx + f.y * v.ny + f.z * v.nz, 0.2);
    }
  }
}

TEST(BuildingModels, SampleVertices) {
  struct Sample {
    const char* script;
    Vec p, n;
    double u, v;
  } samples[] = {
      // Pediment smoothing and the columns' leaning normals.
      {"scr_mod_police_station", {20, 100, 210}, {0.2095, 0, 0.9778}, 0.7, 0.5},
      {"scr_mod_police_station", {20, 80, 210}, {0.4191, 0, 0.908}, 0.7, 0.3},
      {"scr_mod_police_station", {-20, 80, 210}, {-0.3162, 0, 0.9487}, 0.3, 0.3},
      {"scr_mod_police_station", {-20, 100, 210}, {-0.3162, 0, 0.9487}, 0.3, 0.5},
      {"scr_mod_police_station", {60, 100, 180}, {0.6, 0, 0.8}, 1.1, 0.5},
      {"scr_mod_police_station", {-60, 185, 0}, {0.9906, 0.1368, 0}, 0, 0},
      {"scr_mod_police_station", {-60, 185, 80}, {0.9906, -0.1368, 0}, 0.08, 0.5},
      {"scr_mod_police_station", {-61.4645, 188.5355, 0}, {0.6038, 0.7972, 0}, 0.01, 0},
      {"scr_mod_police_station", {-61.4645, 188.5355, 80}, {0.7972, 0.6038, 0}, 0.01, 0.5},
      {"scr_mod_police_station", {-220, -100, 180}, {0, 0, 1}, 0.3146, 0.4896},
      {"scr_mod_police_station", {220, 100, 180}, {0, 0, 1}, 3.2479, 1.8229},
      // Pyramid tiers and the door block.
      {"scr_mod_pyramid", {-8, 9, 1}, {0, 0, 1}, 0, 17},
      {"scr_mod_pyramid", {9, 9, 1}, {0, 1, 0}, 17, 1.0625},
      {"scr_mod_pyramid", {0, 1, 9}, {0, 0, 1}, 0, 1},
      {"scr_mod_pyramid", {1.5, 10, 1.5}, {0, 0, 1}, 3, 2},
      // Asian building: roof faces, ribs and both roofs' apex normals.
      {"scr_mod_asian_building", {128, 121.6, 128}, {0.7472, -0.0941, 0.6578}, 0.5156, 1},
      {"scr_mod_asian_building", {124.8, 127.1426, 128}, {0.2746, 0.5349, 0.7991}, 0.5156, 0.8333},
      {"scr_mod_asian_building", {115.2, -115.2, 128}, {0.7433, 0, 0.669}, 0.5156, 1},
      {"scr_mod_asian_building", {0, 0, 256}, {0.7575, 0.1154, 0.6425}, 0.9922, 0.5234},
      {"scr_mod_asian_building", {0, 0, 256}, {-0.1154, 0.7575, 0.6425}, 0.9922, 0.5234},
      {"scr_mod_asian_building", {57.6, -57.6, 204.8}, {0.9119, 0, 0.4104}, 0.5156, 0},
      {"scr_mod_asian_building", {0, 0, 332.8}, {0.9404, 0.0161, 0.3397}, 0.9922, 0.5234},
      {"scr_mod_asian_building", {125.2939, -4.5255, 128}, {NAN, 0, 0}, 0.5156, 1},
      {"scr_mod_asian_building", {102.4, 102.4, 128}, {1, 0, 0}, 0.5, 1},
      {"scr_mod_asian_building", {-105.6, 25.6, 83.2}, {-1, 0, 0}, 0.6641, 0.1094},
      // Sky scraper's skewed roof and its facade.
      {"scr_mod_sky_scraper", {88, 88, 350}, {0, 0, 1}, 0.3906, 0.7969},
      {"scr_mod_sky_scraper", {-88, 88, 350}, {0, 0, 1}, 0.0078, 0.8047},
      {"scr_mod_sky_scraper", {88, 88, 0}, {1, 0, 0}, 0.9844, 0.9766},
      // Obelisk: mirrored corners shade differently; the seam; the tip.
      {"scr_mod_obelisk", {16, -12.8, 0}, {0.9655, -0.252, 0.0648}, 0.3755, 0},
      {"scr_mod_obelisk", {16, 12.8, 0}, {0.8608, 0.5041, 0.0702}, -0.0019, 0},
      {"scr_mod_obelisk", {16, 12.8, 0}, {0.8608, 0.5041, 0.0702}, 1.7559, 0},
      {"scr_mod_obelisk", {12.8, 10.24, 57.6}, {0.8842, 0.3493, 0.3102}, 1.7559, 1.2656},
      {"scr_mod_obelisk", {12.8, 10.24, 57.6}, {0.8842, 0.3493, 0.3102}, 0.9688, 0.8338},
      {"scr_mod_obelisk", {0, 0, 80}, {0, 0, 1}, 0.5231, 0.4782},
      {"scr_mod_obelisk", {-3.84, -1.792, 76.8}, {NAN, 0, 0}, 0.4367, 0.4378},
      // Barn: roof pitches, the hood's point, the gables and the latch.
      {"scr_mod_barn", {0, 121.5, 162}, {0.3162, 0, 0.9487}, 0.9844, 0.9979},
      {"scr_mod_barn", {-85.4999, 85.4999, 67.4999}, {-0.9487, 0, 0.3162}, 0.5622, 0.8597},
      {"scr_mod_barn", {67.4999, -85.4999, 121.4999}, {0.7071, 0, 0.7071}, 0.7135, 0.0778},
      {"scr_mod_barn", {0, -81, 162}, {0, -1, 0}, 0.2344, 0.1187},
      {"scr_mod_barn", {40.5, 81, 148.5}, {0, 1, 0}, 0.3344, 0.2521},
      {"scr_mod_barn", {13.5, 84.375, 28.6875}, {0, 1, 0}, 0.3631, 0.4621},
      {"scr_mod_barn", {0, 82.6875, 30.375}, {0, 0.7071, 0.7071}, 0.499, 0.431},
      {"scr_mod_barn", {15.1875, 82.6875, 21.9375}, {0.7071, 0.7071, 0}, 0.3485, 0.5803},
      {"scr_mod_barn", {0, 83.5313, 3.375}, {0, 1, 0}, 0.5, 0.94},
      {"scr_mod_barn", {-50.625, 82.6875, 54}, {0, 0, 1}, 0, 0},
      // Mansion roofs and openings lean off their walls.
      {"scr_mod_mansion", {9, 9.6, 20}, {0.6644, 0, 0.7474}, 0.0093, 0.4454},
      {"scr_mod_mansion", {19, 12.6, 15}, {0.2873, 0, 0.9578}, 0.4347, 0.4346},
      {"scr_mod_mansion", {-9, 8.6, 10}, {-0.2425, 0, 0.9701}, 0.0889, 0.6664},
      {"scr_mod_mansion", {-6, 9.7, 0}, {0, 0.9999, 0.0125}, 0.1295, 0.4015},
      {"scr_mod_mansion", {7, 9.6, 17}, {0, 0.9998, 0.02}, 0.842, 0.0225},
      {"scr_mod_mansion", {-4, -10.5, 0}, {0, -0.9999, 0.0143}, 0.3935, 0.3105},
      {"scr_mod_mansion", {-1, -10.4, 22}, {0, -0.9998, 0.02}, 0.5516, 0.0131},
      {"scr_mod_mansion", {19.1, 10.6, 6}, {0.9998, 0, 0.02}, 0.0071, 0.2175},
      {"scr_mod_mansion", {0, 9.6, 28}, {0, 1, 0}, 0.6079, 0.3408},
      // Shed: roof, doorway colour, the door in both positions.
      {"scr_mod_small_shed", {48, 42, 60}, {0.6, 0, 0.8}, 0.535, 0.185},
      {"scr_mod_small_shed", {-48, 42, 60}, {-0.6, 0, 0.8}, 0.53, 0.79},
      {"scr_mod_small_shed", {16.5, 36.75, 51}, {0, 1, 0}, 0.7461, 0.2637},
      {"scr_mod_small_shed", {-12.0744, 49.593, 1.5}, {0.342, 0.9397, 0}, 0, 0},
      {"scr_mod_small_shed", {-13.1004, 46.7736, 51}, {-0.9397, 0.342, 0}, 0, 1},
      {"scr_mod_small_shed", {16.5, 36, 51}, {0, 0, 1}, 0.5, 0},
      {"scr_mod_small_shed_opened", {45.0744, 49.593, 1.5}, {-0.342, 0.9397, 0}, 0, 0},
      {"scr_mod_small_shed_opened", {46.1004, 46.7736, 1.5}, {0.342, -0.9397, 0}, 0.5, 0},
      {"scr_mod_small_shed", {0, 36, 94.5}, {0, 1, 0}, 0.2525, 0.542},
      // Windmill: legs, frames, drum and the sails.
      {"scr_mod_wind_mill", {20, 16, 0}, {0.995, 0, 0.0995}, 0, 0},
      {"scr_mod_wind_mill", {12, 12, 80}, {0, 0.995, 0.0995}, 1, 1},
      {"scr_mod_wind_mill", {17.6, -14.8, 20}, {0, 0, 1}, 1, 0},
      {"scr_mod_wind_mill", {12, 1.2, 92}, {NAN, 0, 0}, 0, 0.4688},
      {"scr_mod_wind_mill", {12, 1.2, 92}, {1, 0, 0}, 0.6559, 0.2891},
      {"scr_mod_wind_mill", {-9.2, 12, 81.2}, {-1, 0, 0}, 0.6141, 0.3403},
      {"scr_mod_wind_mill_blade", {22, -28, -1.2}, {0.9488, 0.0225, -0.315}, 0, 0},
      {"scr_mod_wind_mill_blade", {22, 0, -0.8}, {1, 0, 0}, 1, 0},
      {"scr_mod_wind_mill_blade", {25.2, -26.4, 3.2}, {0.8005, 0.0427, -0.5977}, 0, 1},
      {"scr_mod_wind_mill_blade", {-18.4, -1.2, 0}, {-1, 0, 0}, 0.5462, 0.5594},
      {"scr_mod_wind_mill_blade", {21.6, -1.2, 0}, {NAN, 0, 0}, 1, 1},
  };
  std::map<std::string, Loaded> cache;
  for (const auto& s : samples) {
    if (!cache.count(s.script)) cache[s.script] = load(s.script);
    const Loaded& l = cache[s.script];
    bool any_normal = std::isnan(s.n.x);
    EXPECT_TRUE(has_vertex(l, s.p, any_normal ? nullptr : &s.n, s.u, s.v))
        << s.script << " at (" << s.p.x << ", " << s.p.y << ", " << s.p.z << ")";
  }
}

TEST(BuildingModels, ColoursOfTheTintedParts) {
  // Police station: the doors are black, the roof grey, the rest white.
  Loaded ps = load("scr_mod_police_station");
  int black = 0;
  for (const auto& v : ps.verts) {
    bool door =
        v.y >= 110 - kTol && v.y <= 115 + kTol && v.z <= 60 + kTol &&
        ((v.x >= -75 - kTol && v.x <= -35 + kTol) || (v.x >= 25 - kTol && v.x <= 65 + kTol));
    if (v.colour == 0) ++black;
    if (v.z == 180 && std::fabs(v.x) < 220 && std::fabs(v.y) < 100) EXPECT_EQ(v.colour, 12632256);
    EXPECT_TRUE(v.colour == 0 || v.colour == 12632256 || v.colour == 16777215);
    if (v.colour == 0) EXPECT_TRUE(door) << v.x << " " << v.y << " " << v.z;
  }
  EXPECT_EQ(black, 2 * 6 * 3);
  // Pyramid: the foot colour exactly where v is 0, but for the white lintel
  // and the inner jamb faces, which are the foot colour throughout.
  Loaded py = load("scr_mod_pyramid");
  for (const auto& t : py.tris) {
    bool lintel = true, inner_jamb = true;
    for (const auto& v : t) {
      lintel = lintel && std::fabs(v.x) <= 1.5 + kTol && v.y >= 8 - kTol && v.z >= 1 - kTol;
      inner_jamb = inner_jamb && near(std::fabs(v.x), 1) && v.y >= 9 - kTol;
    }
    for (const auto& v : t) {
      int want = lintel ? 16777215 : (inner_jamb || v.v == 0) ? 10267320 : 16777215;
      EXPECT_EQ(v.colour, want) << v.x << " " << v.y << " " << v.z;
    }
  }
  // Mansion: only the east wing's walls are green.
  Loaded ma = load("scr_mod_mansion");
  int green = 0;
  for (const auto& v : ma.verts)
    if (v.colour == 4700296) {
      ++green;
      EXPECT_GE(v.x, 9 - kTol);
      EXPECT_LT(v.nz, 0.01);
    } else {
      EXPECT_EQ(v.colour, 16777215);
    }
  EXPECT_EQ(green, 12 * 3);
  // The overlays are black at half alpha.
  for (const char* s : {"scr_mod_pyramid_shadow", "scr_mod_pyramid_shadow_2"})
    for (const auto& v : load(s).verts) {
      EXPECT_EQ(v.colour, 0) << s;
      EXPECT_EQ(v.alpha, 0.5) << s;
    }
}

TEST(BuildingModels, OverlaysStayOffTheBodyAndCoverTheShadedLedges) {
  Loaded sh = load("scr_mod_pyramid_shadow");
  for (const auto& v : sh.verts) {
    // 0.01 or 0.1 above a ledge, never on it.
    double above = v.z - std::floor(v.z + kTol);
    EXPECT_TRUE(near(above, 0.01) || near(above, 0.1)) << v.z;
    EXPECT_LE(v.x, 8 + kTol);
    EXPECT_LE(v.y, 8 + kTol);
    EXPECT_TRUE(near(v.nx, 0) || near(v.ny, 0));  // each strip tilts about one axis
    EXPECT_NEAR(v.nz, 0.9961, kTol);
  }
  // Strips lie along the -x and -y edges only: every vertex is near one of them.
  for (const auto& t : sh.tris) {
    double cx = (t[0].x + t[1].x + t[2].x) / 3, cy = (t[0].y + t[1].y + t[2].y) / 3;
    int n = static_cast<int>(std::lround(t[0].z - 0.01));
    double edge = n - 9;
    EXPECT_TRUE(cx < edge + 1.01 || cy < edge + 1.01) << cx << " " << cy;
  }
  Loaded d = load("scr_mod_pyramid_shadow_2");
  for (const auto& v : d.verts) EXPECT_NEAR(v.nz, 1, kTol);
}

// At every right angle the unturned overlay, moved by the drawer's offset,
// lies on the ledges of the turned body that face world -x and -y.
TEST(BuildingModels, PyramidOverlayFollowsTheTurnedBody) {
  Loaded body = load("scr_mod_pyramid"), shade = load("scr_mod_pyramid_shadow");
  for (double angle : {0.0, 90.0, 180.0, 270.0, -90.0, 89.7, 360.0}) {
    SCOPED_TRACE(angle);
    double a = std::lround(angle) * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    // The drawer's turn takes model +x to the direction angle, y pointing down.
    auto turned = [&](const V& v) { return std::pair{v.x * c + v.y * s, -v.x * s + v.y * c}; };
    PyramidShadeOffset off = pyramid_shade_offset(angle);
    for (int n = 1; n <= 8; ++n) {
      double body_lo_x = 1e9, body_lo_y = 1e9, above_lo_x = 1e9, above_lo_y = 1e9;
      for (const auto& v : body.verts) {
        if (std::fabs(v.y) > 9.5 || v.nz < 0.99) continue;  // tier tops only
        auto [x, y] = turned(v);
        if (near(v.z, n)) body_lo_x = std::min(body_lo_x, x), body_lo_y = std::min(body_lo_y, y);
        if (near(v.z, n + 1))
          above_lo_x = std::min(above_lo_x, x), above_lo_y = std::min(above_lo_y, y);
      }
      double outer_x = 1e9, outer_y = 1e9, inner_x = 1e9, inner_y = 1e9;
      for (const auto& v : shade.verts) {
        double x = v.x + off.xo, y = v.y + off.yo;
        if (near(v.z, n + 0.01)) outer_x = std::min(outer_x, x), outer_y = std::min(outer_y, y);
        if (near(v.z, n + 0.1)) inner_x = std::min(inner_x, x), inner_y = std::min(inner_y, y);
      }
      EXPECT_NEAR(outer_x, body_lo_x - 0.01, kTol) << "tier " << n;
      EXPECT_NEAR(outer_y, body_lo_y - 0.01, kTol) << "tier " << n;
      EXPECT_NEAR(inner_x, above_lo_x, kTol) << "tier " << n;
      EXPECT_NEAR(inner_y, above_lo_y, kTol) << "tier " << n;
    }
    // The door-block overlay goes with a door that looks toward -x or -y.
    double door_x = std::sin(a), door_y = std::cos(a);  // model +y, turned
    EXPECT_EQ(pyramid_door_shaded(angle), door_x < -0.5 || door_y < -0.5);
  }
}

TEST(BuildingModels, ShedModelsDifferInTheDoorAlone) {
  Loaded closed = load("scr_mod_small_shed"), opened = load("scr_mod_small_shed_opened");
  ASSERT_EQ(closed.tris.size(), opened.tris.size());
  auto sig = [](const Tri& t) {
    std::vector<std::tuple<Key, long long, long long>> s;
    for (const auto& v : t) s.push_back({key(v), std::llround(v.u * 1e4), std::llround(v.v * 1e4)});
    std::rotate(s.begin(), std::min_element(s.begin(), s.end()), s.end());
    return s;
  };
  std::multiset<std::vector<std::tuple<Key, long long, long long>>> a, b;
  for (const auto& t : closed.tris) a.insert(sig(t));
  for (const auto& t : opened.tris) b.insert(sig(t));
  int shared = 0;
  for (const auto& s : a) shared += b.count(s) > 0;
  EXPECT_EQ(shared, 16);
  // The door never reaches the ground.
  for (const auto& l : {closed, opened})
    for (const auto& v : l.verts)
      if (v.y > 36.8) EXPECT_GE(v.z, 1.5 - kTol);
}

TEST(BuildingModels, OpenFacesAreWhereTheyShouldBe) {
  // Nothing has a bottom: no triangle faces down, except the shark-like
  // exceptions none of the buildings have (the latch block's end chamfers
  // are vertical). The blade is drawn two-sided and is left out.
  for (const auto& m : kModels) {
    if (std::string(m.script) == "scr_mod_wind_mill_blade") continue;
    for (const auto& t : load(m.script).tris) EXPECT_GT(face(t).z, -0.99) << m.script;
  }
  // Texture coordinates that must not repeat stay inside the image.
  for (const char* s : {"scr_mod_asian_building", "scr_mod_barn", "scr_mod_mansion",
                        "scr_mod_small_shed", "scr_mod_wind_mill", "scr_mod_sky_scraper"})
    for (const auto& v : load(s).verts) {
      EXPECT_GE(v.u, 0) << s;
      EXPECT_LE(v.u, 1) << s;
      EXPECT_GE(v.v, 0) << s;
      EXPECT_LE(v.v, 1) << s;
    }
  // The barn's front gable is open above z 148.5; its back gable is whole.
  Loaded barn = load("scr_mod_barn");
  double front_top = 0, back_top = 0;
  for (const auto& t : barn.tris) {
    Vec f = face(t);
    for (const auto& v : t) {
      if (near(v.y, 81) && f.y > 0.99) front_top = std::max(front_top, v.z);
      if (near(v.y, -81) && f.y < -0.99) back_top = std::max(back_top, v.z);
    }
  }
  EXPECT_NEAR(front_top, 148.5, kTol);
  EXPECT_NEAR(back_top, 162, kTol);
}

}  // namespace
