// The fish, shark, star fish, small rocks, pond and pond plant models
// against their measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "models/buildings_check.hpp"

using namespace bcheck;

namespace {

struct Measure {
  const char* script;
  std::vector<double> args;
  const char* global;
  size_t tris;
  double lo[3], hi[3];
  bool colour;
};

const Measure kModels[] = {
    {"scr_mod_fish", {}, "mod_fish", 44, {-8.5, -1.9495, -2}, {6.5, 1.9495, 5}, false},
    {"scr_mod_shark", {}, "mod_shark", 105, {-24, -9.4201, -5.92}, {19.16, 9.4201, 10.8}, false},
    {"scr_mod_star_fish", {}, "mod_star_fish", 33, {-14, -12, 0}, {14, 14, 3}, true},
    {"scr_mod_small_rocks", {16777215}, "result", 37, {-11.5, -25, 0}, {21, 24.5, 6}, true},
    {"scr_mod_small_rocks", {8421504}, "result", 37, {-11.5, -25, 0}, {21, 24.5, 6}, true},
    {"scr_mod_pond_dirt", {}, "mod_pond_dirt", 39, {-25, -28, 0}, {24, 17, 1}, false},
    {"scr_mod_pond_water", {}, "mod_pond_water", 38, {-19, -24, -4}, {19, 11, 0.5}, false},
    {"scr_mod_lily_pad", {}, "mod_lily_pad", 11, {-6, -6, 0}, {6, 6, 0}, false},
    {"scr_mod_cattail", {}, "mod_cattail", 31, {-7.7942, -9, -0.0654}, {9, 8.8633, 21.9163}, true},
};

TEST(WatersideModels, CountsExtentsWritersAndWinding) {
  for (const auto& m : kModels) {
    SCOPED_TRACE(m.script);
    Loaded l = load(m.script, m.args);
    EXPECT_EQ(l.name, m.global);
    ASSERT_EQ(l.tris.size(), m.tris);
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    for (const auto& v : l.verts) {
      double p[3] = {v.x, v.y, v.z};
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
      EXPECT_EQ(v.has_colour, m.colour);
      ASSERT_TRUE(v.has_normal && v.has_uv);
      EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1, 0.001);
      if (m.colour) EXPECT_EQ(v.alpha, 1);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(lo[k], m.lo[k], kTol) << "axis " << k;
      EXPECT_NEAR(hi[k], m.hi[k], kTol) << "axis " << k;
    }
    // Normals agree with the winding. The one exception is the shark's
    // mouth floor, which takes the cheek's normal at the mouth corners.
    int against = 0;
    for (const auto& t : l.tris) {
      Vec f = face(t);
      bool off = false;
      for (const auto& v : t) off = off || f.x * v.nx + f.y * v.ny + f.z * v.nz <= 0;
      against += off;
      for (const auto& v : t) EXPECT_GT(f.x * v.nx + f.y * v.ny + f.z * v.nz, -0.6);
    }
    EXPECT_EQ(against, std::string(m.script) == "scr_mod_shark" ? 1 : 0);
  }
}

TEST(WatersideModels, SampleVertices) {
  struct Sample {
    const char* script;
    Vec p, n;
    double u, v;
  } samples[] = {
      // Fish: ridge without a crease, creased tail tips, the fins.
      {"scr_mod_fish", {2, 0, 3.5}, {0.2652, 0, 0.9642}, 0.6531, 0.1219},
      {"scr_mod_fish", {-8.5, 0, 3}, {0.1537, 0.8268, 0.5411}, 0.1281, 0.1625},
      {"scr_mod_fish", {-8.5, 0, 3}, {0.1537, -0.8268, 0.5411}, 0.1281, 0.1625},
      {"scr_mod_fish", {-8.5, 0, 3}, {-0.0431, 0, 0.9991}, 0.1281, 0.1625},
      {"scr_mod_fish", {-8, 0, -2}, {-0.2216, 0.9749, -0.0222}, 0.1406, 0.4063},
      {"scr_mod_fish", {-8, 0, -2}, {-0.2216, -0.9749, -0.0222}, 0.1406, 0.4063},
      {"scr_mod_fish", {2, 0, 3.5}, {0.2476, 0.358, 0.9003}, 0.6531, 0.1219},
      {"scr_mod_fish", {-2, 0, 3.5}, {-0.2354, -0.3169, 0.9188}, 0.4531, 0.1375},
      {"scr_mod_fish", {1.5, 0, 5}, {0, 1, 0}, 0.6094, 0.0625},
      {"scr_mod_fish", {0.5, 1.9495, -1.4142}, {0.3388, 0.873, 0.3508}, 0.2656, 0.6313},
      {"scr_mod_fish", {0, -1.5613, 0.0347}, {0.3388, -0.873, 0.3508}, 0.1875, 0.5625},
      // Shark: mouth floor, teeth tip, fins and cards.
      {"scr_mod_shark", {17.6, 0, -0.7}, {0.1155, 0, 0.9933}, 0.5125, 0.981},
      {"scr_mod_shark", {15.45, -2.3, -0.45}, {0.3821, -0.9019, -0.2016}, 0.4795, 0.939},
      {"scr_mod_shark", {15.45, 2.3, -0.45}, {0.3821, 0.9019, -0.2016}, 0.111, 0.274},
      {"scr_mod_shark", {19.16, 0, 0.94}, {NAN, 0, 0}, 0.5899, 0.9761},
      {"scr_mod_shark", {4.6, 0, 9.7}, {0, 1, 0}, 0.0952, 0.7291},
      {"scr_mod_shark", {4.6, 0, 9.7}, {0, -1, 0}, 0.0952, 0.7291},
      {"scr_mod_shark", {-24, 0, -4.2}, {0, 1, 0}, 0.8031, 0.8813},
      {"scr_mod_shark", {7.4, 9.4201, -2.684}, {0, 0.5, 0.866}, 0.3438, 0.8438},
      {"scr_mod_shark", {7.4, 9.4201, -3.684}, {0, -0.5, -0.866}, 0.8185, 0.8368},
      {"scr_mod_shark", {-9.5, 5.3301, -3.2}, {0.3331, 0.6083, 0.7205}, 0.1719, 0.8594},
      {"scr_mod_shark", {-4.26, -0.1, -5.92}, {NAN, 0, 0}, -0.0318, 0.7761},
      {"scr_mod_shark", {-4.26, 0.1, -5.92}, {NAN, 0, 0}, -0.0318, 0.7761},
      {"scr_mod_shark", {-12.9935, 0, 5.8198}, {NAN, 0, 0}, 0.2094, 0.8906},
      {"scr_mod_shark", {-8.5779, 0, -2.939}, {NAN, 0, 0}, 0.2031, 0.9438},
      // Star fish: smooth normals and the top-down texture.
      {"scr_mod_star_fish", {0, 5, 3}, {0, 0.2508, 0.968}, 0.5, 0.6667},
      {"scr_mod_star_fish", {7, 11, 2}, {0.2599, 0.2659, 0.9283}, 0.7333, 0.8667},
      {"scr_mod_star_fish", {7, 14, 0}, {0.0936, 0.5523, 0.8284}, 0.7333, 0.9667},
      {"scr_mod_star_fish", {-7, 14, 0}, {-0.0936, 0.5523, 0.8284}, 0.2667, 0.9667},
      // Small rocks: per-rock smoothing and projections.
      {"scr_mod_small_rocks", {3, 22.5, 0}, {-0.7031, 0.1069, 0.7031}, 0.5328, 0.2734},
      {"scr_mod_small_rocks", {7, 22.5, 4}, {0, -0.0081, 1}, 0.7328, 0.2734},
      {"scr_mod_small_rocks", {0, 0, 6}, {NAN, 0, 0}, 0.3828, 0.5391},
      {"scr_mod_small_rocks", {21, 8, 0}, {NAN, 0, 0}, 0.9078, 0.7391},
      {"scr_mod_small_rocks", {6, -23, 2}, {NAN, 0, 0}, 0.3, 0.8422},
      {"scr_mod_small_rocks", {2, -24.5, 0}, {NAN, 0, 0}, 0.1, 0.7672},
      // Pond: one picture for bank and basin; the surface's corner patch.
      {"scr_mod_pond_dirt", {-25, -12, 0}, {NAN, 0, 0}, -0.0075, 0.4312},
      {"scr_mod_pond_dirt", {24, -2, 0}, {NAN, 0, 0}, 0.9529, 0.6272},
      {"scr_mod_pond_dirt", {-16, -28, 0}, {NAN, 0, 0}, 0.1689, 0.141},
      {"scr_mod_pond_dirt", {15, 17, 0}, {NAN, 0, 0}, 0.7765, 0.9996},
      {"scr_mod_pond_dirt", {16, 11, 0.5}, {NAN, 0, 0}, 0.7961, 0.882},
      {"scr_mod_pond_water", {16, 11, 0.5}, {NAN, 0, 0}, 0.7961, 0.882},
      {"scr_mod_pond_water", {10, 4, -4}, {NAN, 0, 0}, 0.6785, 0.7448},
      {"scr_mod_pond_water", {-1, -7, -4}, {NAN, 0, 0}, 0.4629, 0.5292},
      {"scr_mod_pond_water", {-8, -13, -4}, {NAN, 0, 0}, 0.3257, 0.4116},
      {"scr_mod_pond_water", {19, 1, 0.5}, {NAN, 0, 0}, 0, 0.1778},
      {"scr_mod_pond_water", {-19, -12, 0.5}, {NAN, 0, 0}, -0.2387, 0.0937},
      {"scr_mod_pond_water", {-15, -24, 0.5}, {NAN, 0, 0}, -0.2136, 0.016},
      {"scr_mod_pond_water", {-1, 11, 0.5}, {NAN, 0, 0}, -0.1256, 0.2425},
      {"scr_mod_pond_water", {-0.5, 9, 0.5}, {0, 0, 1}, -0.1225, 0.2295},
      // Lily pad and cattail.
      {"scr_mod_lily_pad", {0, 0, 0}, {0, 0, 1}, 0.5, 0.5},
      {"scr_mod_lily_pad", {5.1962, -3, 0}, {0, 0, 1}, 0.7598, 0.35},
      {"scr_mod_lily_pad", {3, -5.1962, 0}, {0, 0, 1}, 0.65, 0.2402},
      {"scr_mod_cattail", {0, 1.5, 0}, {-0.9216, 0, 0.3881}, 0.0703, 0.6063},
      {"scr_mod_cattail", {9, 0, 13}, {-0.5735, 0, 0.8192}, 0.9203, 0.5313},
      {"scr_mod_cattail", {-2.9641, -2.866, 9.5}, {NAN, 0, 0}, 0.5781, 0.6359},
      {"scr_mod_cattail", {-1.5628, 8.8633, 13}, {NAN, 0, 0}, 0.8969, 0.4766},
      {"scr_mod_cattail", {-1.7431, -0.25, 19.9239}, {NAN, 0, 0}, 0.9688, 0.5625},
      {"scr_mod_cattail", {0.7471, -0.25, 0.0654}, {NAN, 0, 0}, 0.1328, 0.6719},
      {"scr_mod_cattail", {0, 0.5, 0}, {NAN, 0, 0}, 0.1328, 0.4219},
      {"scr_mod_cattail", {-1.0271, -0.25, 17.477}, {NAN, 0, 0}, 0.4297, 0.1875},
      {"scr_mod_cattail", {-1.3758, -0.25, 21.4618}, {NAN, 0, 0}, 0.4297, 0.1875},
      {"scr_mod_cattail", {-1.9174, -0.25, 21.9163}, {NAN, 0, 0}, 0.4297, 0.1875},
  };
  std::map<std::string, Loaded> cache;
  for (const auto& s : samples) {
    if (!cache.count(s.script))
      cache[s.script] = load(s.script, std::string(s.script) == "scr_mod_small_rocks"
                                           ? std::vector<double>{16777215}
                                           : std::vector<double>{});
    bool any_normal = std::isnan(s.n.x);
    EXPECT_TRUE(has_vertex(cache[s.script], s.p, any_normal ? nullptr : &s.n, s.u, s.v))
        << s.script << " at (" << s.p.x << ", " << s.p.y << ", " << s.p.z << ")";
  }
}

// Flat shells lying on the ground: every face looks up, and the only edges
// with one triangle are the outline's on the ground.
TEST(WatersideModels, GroundShellsFaceUpWithoutCracks) {
  struct Shell {
    const char* script;
    std::vector<double> args;
    size_t open_edges;  // all at z 0, or at the water line for the bank's rim
    double min_up;
  } shells[] = {
      {"scr_mod_star_fish", {}, 15, 0.4685},
      {"scr_mod_small_rocks", {16777215}, 33, 0.4472},
      {"scr_mod_pond_dirt", {}, 19, 0.61},
      {"scr_mod_pond_water", {}, 0, 0.61},  // basin and surface close on the rim
  };
  for (const auto& s : shells) {
    SCOPED_TRACE(s.script);
    Loaded l = load(s.script, s.args);
    for (const auto& t : l.tris) EXPECT_GE(face(t).z, s.min_up - kTol);
    auto open = open_edges(l.tris);
    EXPECT_EQ(open.size(), s.open_edges);
    for (const auto& [a, b] : open) {
      long long za = std::get<2>(a), zb = std::get<2>(b);
      EXPECT_EQ(za, zb);
      EXPECT_TRUE(za == 0 || za == 5000) << za;  // the ground, or the rim at z 0.5
    }
  }
  // The bank's open inner edge is exactly the water's outline: the edges
  // where its basin meets its surface.
  std::set<std::pair<Key, Key>> bank_rim, water_rim;
  for (const auto& e : open_edges(load("scr_mod_pond_dirt").tris))
    if (std::get<2>(e.first) == 5000) bank_rim.insert(e);
  Loaded water = load("scr_mod_pond_water");
  for (const auto& t : water.tris)
    for (int k = 0; k < 3; ++k) {
      Key a = key(t[k]), b = key(t[(k + 1) % 3]);
      bool basin = std::any_of(t.begin(), t.end(), [](const V& v) { return v.z < 0; });
      if (basin && std::get<2>(a) == 5000 && std::get<2>(b) == 5000)
        water_rim.insert(a < b ? std::pair{a, b} : std::pair{b, a});
    }
  EXPECT_EQ(bank_rim.size(), 9u);
  EXPECT_EQ(bank_rim, water_rim);
}

TEST(WatersideModels, MirrorTwins) {
  // Star fish: mirrored in x (u to 1 - u). Fish and shark: mirrored in y,
  // every triangle off the mid-plane with a twin of the same texture.
  struct Case {
    const char* script;
    bool mirror_x;
    int unmatched;  // triangles allowed without a twin (the shark's mouth floor)
  } cases[] = {
      {"scr_mod_star_fish", true, 0}, {"scr_mod_fish", false, 0}, {"scr_mod_shark", false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Loaded l = load(c.script);
    auto sig = [](std::vector<std::tuple<Key, long long, long long, long long>> s) {
      std::rotate(s.begin(), std::min_element(s.begin(), s.end()), s.end());
      return s;
    };
    std::multiset<std::vector<std::tuple<Key, long long, long long, long long>>> all;
    for (const auto& t : l.tris) {
      std::vector<std::tuple<Key, long long, long long, long long>> s;
      for (const auto& v : t)
        s.push_back(
            {key(v), std::llround(v.u * 1e4), std::llround(v.v * 1e4), std::llround(v.nz * 1e3)});
      all.insert(sig(s));
    }
    int unmatched = 0;
    for (const auto& t : l.tris) {
      std::vector<std::tuple<Key, long long, long long, long long>> s;
      for (int k = 2; k >= 0; --k) {  // reversed corner order
        V v = t[k];
        if (c.mirror_x)
          v.x = -v.x, v.u = 1 - v.u;
        else
          v.y = -v.y;
        s.push_back(
            {key(v), std::llround(v.u * 1e4), std::llround(v.v * 1e4), std::llround(v.nz * 1e3)});
      }
      bool in_plane =
          !c.mirror_x && std::all_of(t.begin(), t.end(), [](const V& v) { return v.y == 0; });
      if (in_plane) continue;  // back-to-back pairs in y 0 are checked by the winding test
      if (!all.count(sig(s))) ++unmatched;
    }
    EXPECT_EQ(unmatched, c.unmatched);
  }
}

TEST(WatersideModels, ColoursAndTints) {
  // Small rocks: the two copies differ in colour only, and each call makes
  // its own model.
  std::vector<DumpedModel> a, b;
  std::string err;
  ASSERT_TRUE(dump_model_script("scr_mod_small_rocks", {16777215}, a, err));
  ASSERT_TRUE(dump_model_script("scr_mod_small_rocks", {8421504}, b, err));
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(a[0].handle, b[0].handle);
  ASSERT_EQ(a[0].vertices.size(), b[0].vertices.size());
  for (size_t i = 0; i < a[0].vertices.size(); ++i) {
    const V &p = a[0].vertices[i], &q = b[0].vertices[i];
    EXPECT_EQ(p.colour, 16777215);
    EXPECT_EQ(q.colour, 8421504);
    EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z && p.nx == q.nx && p.ny == q.ny &&
                p.nz == q.nz && p.u == q.u && p.v == q.v);
  }
  // Star fish: rim corners darker than the raised points.
  int rim = 0;
  for (const auto& v : load("scr_mod_star_fish").verts) {
    EXPECT_EQ(v.colour, v.z == 0 ? 5987289 : 8421631);
    rim += v.z == 0;
  }
  EXPECT_EQ(rim, 40);
  // Cattail: the head brown, every other vertex white; all at one texel.
  int head = 0;
  for (const auto& v : load("scr_mod_cattail").verts) {
    if (v.colour == 16512) {
      ++head;
      EXPECT_NEAR(v.u, 0.4297, kTol);
      EXPECT_NEAR(v.v, 0.1875, kTol);
    } else {
      EXPECT_EQ(v.colour, 16777215);
    }
  }
  EXPECT_EQ(head, 15 * 3);
}

TEST(WatersideModels, PondOrderAndLilyPadNotch) {
  // The basin comes first, the flat surface after it.
  Loaded w = load("scr_mod_pond_water");
  ASSERT_EQ(w.tris.size(), 38u);
  for (size_t i = 0; i < w.tris.size(); ++i) {
    bool flat =
        std::all_of(w.tris[i].begin(), w.tris[i].end(), [](const V& v) { return v.z == 0.5; });
    EXPECT_EQ(flat, i >= 13) << i;
  }
  // The pad's notch: no triangle covers the direction 45 degrees (toward +x, -y).
  Loaded pad = load("scr_mod_lily_pad");
  for (const auto& t : pad.tris) {
    double cx = (t[0].x + t[1].x + t[2].x) / 3, cy = (t[0].y + t[1].y + t[2].y) / 3;
    double deg = std::atan2(-cy, cx) * 180 / 3.14159265358979;
    EXPECT_FALSE(deg > 30 && deg < 60) << deg;
  }
}

}  // namespace
