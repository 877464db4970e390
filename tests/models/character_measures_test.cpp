// The dog's three models against the measures they were modelled to: each
// part's extents and texture range, the hull's outline along its length, the
// tail's and the legs' sections, the eye, ears and nose. A measure written
// with d decimals holds when the built value, rounded to d decimals, is equal
// to it by the game's one comparison rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "models/model_check.hpp"
#include "runtime/compare.hpp"

namespace {

using model_check::V3;

// The characters after the dot in the stated text give the number of decimals, and the built value
// is rounded to as many. For a stated "5.85" the scale is 100, so a built 5.8515 becomes 585.15,
// then 585, then 5.85. Text without a dot gives scale 1, so the value is rounded to a whole
// number. Halves round away from zero.
double rounded_as(double built, const char* stated) {
  const char* dot = std::strchr(stated, '.');
  double scale = std::pow(10.0, dot ? double(std::strlen(dot + 1)) : 0.0);
  return std::round(built * scale) / scale;
}

// The measure has to arrive as text: as doubles 6.30 and 6.3 are the same number, and the count of
// decimals would be lost. The text is parsed to a number just for the final comparison.
bool holds(double built, const char* stated) {
  return rt::num_eq(rounded_as(built, stated), std::strtod(stated, nullptr));
}

// The built expression is evaluated for the check and again for the message when the check fails,
// so it must have no side effects. The message shows the value before rounding. A failure doesn't
// end the test, so one run can report several wrong measures.
#define EXPECT_MEASURE(built, stated, what) \
  EXPECT_TRUE(holds(built, stated)) << (what) << ": built " << (built) << ", measured " << (stated)

using Tri = std::array<TracedVertex, 3>;

// The global's name is the script's name without its first four characters, reached by skipping
// the eight of "scr_mod_" and putting "mod_" back: "scr_mod_pobbel_body" gives "mod_pobbel_body".
// The script name must start with that prefix. The tests address parts by their index in this
// list, so the order in which the model emits its triangles matters.
std::vector<Tri> triangles(const char* script) {
  std::string global = std::string("mod_") + (script + std::strlen("scr_mod_"));
  auto vs = model_check::dump(script, global);
  std::vector<Tri> tris;
  // Testing i + 2 against the size avoids subtracting from an unsigned size, which would wrap
  // round on an empty list. One or two leftover vertices at the end are dropped.
  for (size_t i = 0; i + 2 < vs.size(); i += 3) tris.push_back({vs[i], vs[i + 1], vs[i + 2]});
  return tris;
}

using Key = std::tuple<long long, long long, long long>;
// Turns a position into whole ten-thousandths, so 16.292 becomes 162920. Corners that differ by
// mere floating-point noise then normally share a key, and keys can be ordered and compared
// exactly in sets and maps.
Key key(const V3& p) {
  return {std::llround(p[0] * 1e4), std::llround(p[1] * 1e4), std::llround(p[2] * 1e4)};
}

// The distinct positions of some triangles, in the order they first appear.
std::vector<V3> positions(const std::vector<Tri>& tris, size_t first, size_t count) {
  std::vector<V3> out;
  // insert reports true the first time a key is met, so a vertex shared by several triangles is
  // kept once. The range first to first + count must lie inside the list.
  std::set<Key> seen;
  for (size_t t = first; t < first + count; ++t)
    for (const auto& v : tris[t])
      if (seen.insert(key(model_check::pos(v))).second) out.push_back(model_check::pos(v));
  return out;
}

// Each point has the same weight, so callers pass distinct positions: averaging raw triangle
// corners would pull the centre towards vertices that more triangles share. An empty list gives
// the origin.
V3 mean(const std::vector<V3>& ps) {
  V3 m{0, 0, 0};
  for (const auto& p : ps)
    for (int i = 0; i < 3; ++i) m[i] += p[i] / double(ps.size());
  return m;
}

// The bounds are text so that each carries its own number of decimals. A null bound means there is
// no measure for that side, and the extents test skips it.
struct Range {
  const char* lo = nullptr;
  const char* hi = nullptr;
};

// Triangles [first, first + count) of a model.
struct Span {
  // Both count triangles, not vertices.
  size_t first, count;
};

// One row of the extents table. A part can need several spans because its triangles aren't always
// next to each other: the hull is 0-215 and 244-355, with the tail between them. Axes left out of
// a row keep null bounds and go unchecked.
struct PartCase {
  const char* script;
  const char* part;
  std::vector<Span> spans;
  Range x = {}, y = {}, z = {}, u = {}, v = {};
};

// For each row, the lowest and highest x, y, z, u and v are gathered over all the corners in its
// spans, then compared with the bounds that the row states. Parts overlap on purpose: the torso
// and the neck band are measured apart and again together.
TEST(DogMeasures, EachPartKeepsItsExtentsAndTextureRange) {
  const char* body = "scr_mod_pobbel_body";
  const char* front = "scr_mod_pobbel_front_legs";
  const char* back = "scr_mod_pobbel_back_legs";
  // Body triangles: torso and neck 0-215 (the torso 0-193, the neck band
  // 194-215), tail 216-243, head 244-355, ears 356-367, eye 368-369, nose
  // 370-377.
  const PartCase cases[] = {
      {body,
       "body",
       {{0, 378}},
       {"-16.29", "16.292"},
       {"-5.5", "5.5"},
       {"-5.7", "5.8515"},
       {"0.0001", "2.025"},
       {"0.2795", "0.7926"}},
      {body, "torso and neck", {{0, 216}}, {"-16.29", "6.30"}, {"-5.5", "5.5"}, {"-5.7", "4.7"}},
      {body, "torso", {{0, 194}}, {"-16.29", "3.2"}},
      {body, "neck band", {{194, 22}}, {"2.55", "6.30"}},
      {body,
       "tail",
       {{216, 28}},
       {"-15.63", "-11.88"},
       {"-2.25", "0.81"},
       {"2.74", "5.85"},
       {"0.4332", "1.5668"},
       {"0.3874", "0.7926"}},
      {body, "head", {{244, 112}}, {"5.30", "16.21"}, {"-4.5", "4.5"}, {"-2.60", "5.5"}},
      {body, "hull", {{0, 216}, {244, 112}}, {}, {}, {}, {"0.0001", "2.025"}, {"0.2946", "0.7482"}},
      {body, "+y ear", {{356, 6}}, {"8.01", "9.66"}, {"1.98", "4.41"}, {"3.72", "5.28"}},
      {body, "-y ear", {{362, 6}}, {"8.01", "9.66"}, {"-4.41", "-1.98"}, {"3.72", "5.28"}},
      {body, "ears", {{356, 12}}, {}, {}, {}, {"0.3025", "1.6975"}, {"0.2795", "0.7641"}},
      {body, "eye", {{368, 2}}, {"12.92", "13.29"}, {"-2.06", "-1.41"}, {"3.17", "3.80"}},
      {body, "nose", {{370, 8}}, {"15.54", "16.292"}, {"-0.67", "0.67"}, {"0.46", "1.66"}},
      {front,
       "front legs",
       {{0, 88}},
       {"-3.0038", "2.8697"},
       {"-6.2473", "6.2473"},
       {"-11.15", "2.65"},
       {"0.1807", "0.6185"},
       {"0.3156", "0.8331"}},
      {back,
       "back legs",
       {{0, 88}},
       {"-3.0034", "3.4957"},
       {"-6.1142", "6.1142"},
       {"-11.15", "2.65"},
       {"0.1807", "0.6393"},
       {"0.1857", "0.8331"}},
  };
  // Keeps each model's triangles under its script name, so the many body rows share one dump.
  std::map<std::string, std::vector<Tri>> models;
  for (const auto& c : cases) {
    auto& tris = models[c.script];
    if (tris.empty()) tris = triangles(c.script);
    double lo[5], hi[5];
    // The starting values lie far outside the model, so the first corner replaces them.
    std::fill(lo, lo + 5, 1e9);
    std::fill(hi, hi + 5, -1e9);
    for (const Span& s : c.spans) {
      // A span past the end would read outside the list in the loop below, so the test stops here
      // instead.
      ASSERT_LE(s.first + s.count, tris.size()) << c.part;
      for (size_t t = s.first; t < s.first + s.count; ++t)
        for (const auto& v : tris[t]) {
          // The order x, y, z, u, v must match the arrays r and axis below, since one index runs
          // through all of them.
          const double q[5] = {v.x, v.y, v.z, v.u, v.v};
          for (int i = 0; i < 5; ++i) lo[i] = std::min(lo[i], q[i]), hi[i] = std::max(hi[i], q[i]);
        }
    }
    const Range* r[5] = {&c.x, &c.y, &c.z, &c.u, &c.v};
    const char* axis[5] = {"x", "y", "z", "u", "v"};
    for (int i = 0; i < 5; ++i) {
      // A null bound has to be skipped before the macro, which would pass it to strchr.
      if (r[i]->lo) {
        EXPECT_MEASURE(lo[i], r[i]->lo, std::string(c.part) + " lowest " + axis[i]);
      }
      if (r[i]->hi) {
        EXPECT_MEASURE(hi[i], r[i]->hi, std::string(c.part) + " highest " + axis[i]);
      }
    }
  }
}

// Where the plane x = X cuts the triangles: the largest |y|, lowest and
// highest z of the cut.
struct Cut {
  // The limits start inverted, so any point taken replaces them. A plane that misses the model
  // leaves 1e9 and -1e9, which no stated measure matches.
  double half_width = 0, bottom = 1e9, top = -1e9;
};
// Collects the points where the plane meets the triangles' edges. A flat triangle is cut in a
// straight segment, whose extremes lie at its ends, so looking at the edges is enough and the
// interiors can be ignored.
Cut cut(const std::vector<Tri>& tris, double x) {
  Cut c;
  auto take = [&c](double y, double z) {
    c.half_width = std::max(c.half_width, std::abs(y));
    c.bottom = std::min(c.bottom, z);
    c.top = std::max(c.top, z);
  };
  for (const auto& t : tris)
    for (int k = 0; k < 3; ++k) {
      const TracedVertex &a = t[k], &b = t[(k + 1) % 3];
      // Each corner takes the role of a once, so a vertex lying exactly on the plane is picked up
      // here. An edge lying in the plane is covered by its two corners.
      if (a.x == x) take(a.y, a.z);
      // The product is negative just when the ends lie strictly on opposite sides, so the division
      // below can't be by zero and s falls between 0 and 1. With ends at x 3 and 7 and the plane
      // at 5, s is 0.5, and y values of 4 and 2 give 3.
      if ((a.x - x) * (b.x - x) < 0) {
        double s = (x - a.x) / (b.x - a.x);
        take(a.y + s * (b.y - a.y), a.z + s * (b.z - a.z));
      }
    }
  return c;
}

// Slices the hull at twenty places from rump to snout and compares each slice's half-width, bottom
// and top with the table.
TEST(DogMeasures, TheHullFollowsItsOutlineAlongItsLength) {
  auto tris = triangles("scr_mod_pobbel_body");
  ASSERT_EQ(tris.size(), 378u);
  // The tail, ears, eye and nose are left out because they would widen or raise the slices they
  // pass through: the tail's top at 5.85 is above the 4.11 to 2.50 that the hull reaches near x
  // -12 to -15.
  std::vector<Tri> hull(tris.begin(), tris.begin() + 216);
  hull.insert(hull.end(), tris.begin() + 244, tris.begin() + 356);
  struct Row {
    double x;
    const char *half_width, *bottom, *top;
  } rows[] = {
      {-16, "1.80", "-1.17", "0.56"},  {-15, "3.27", "-2.83", "2.50"},
      {-14, "4.16", "-3.42", "3.19"},  {-12, "4.61", "-4.45", "4.11"},
      {-10, "5.06", "-5.27", "4.55"},  {-8, "5.25", "-5.46", "4.63"},
      {-5.3, "5.50", "-5.69", "4.70"}, {-3, "5.29", "-5.48", "4.64"},
      {-1, "5.11", "-5.30", "4.59"},   {1, "4.56", "-4.43", "4.50"},
      {3, "3.95", "-3.48", "4.42"},    {5, "3.64", "-2.93", "4.55"},
      {7, "3.87", "-2.51", "4.85"},    {9.46, "4.50", "-2.50", "5.50"},
      {11, "4.06", "-2.33", "5.21"},   {12, "3.63", "-2.22", "5.03"},
      {13, "3.12", "-2.11", "4.01"},   {14, "2.61", "-2.00", "2.77"},
      {15, "2.11", "-1.50", "1.97"},   {16, "0.42", "0.16", "1.17"},
  };
  for (const Row& r : rows) {
    const Cut c = cut(hull, r.x);
    const std::string at = "at x " + std::to_string(r.x);
    EXPECT_MEASURE(c.half_width, r.half_width, "half-width " + at);
    EXPECT_MEASURE(c.bottom, r.bottom, "bottom " + at);
    EXPECT_MEASURE(c.top, r.top, "top " + at);
  }
  // The hull ends in a point at the rump and at the snout, and the head's
  // widest section holds a vertex at its half-width on either side.
  std::set<Key> at;
  // Points are looked up by key, so a vertex has to agree to four decimals, finer than the two
  // decimals of the table.
  for (const auto& p : positions(hull, 0, hull.size())) at.insert(key(p));
  for (V3 p : {V3{-16.29, 0, -0.5}, V3{16.21, 0, 1.0}, V3{9.46, 4.5, 1.5}, V3{9.46, -4.5, 1.5}})
    EXPECT_TRUE(at.count(key(p))) << "no hull vertex at " << p[0] << " " << p[1] << " " << p[2];
}

// Finds the tail's rings without knowing the vertex order. Neighbouring pieces share the ring
// between them, so set operations on their positions yield four rings and the point. Centres, side
// lengths and the number of sides are then checked for each ring.
TEST(DogMeasures, TheTailsSectionsRiseLeanAndCurlForward) {
  auto tris = triangles("scr_mod_pobbel_body");
  ASSERT_EQ(tris.size(), 378u);
  // Three segments of 8 triangles, then the point's 4: a section is what two
  // neighbouring pieces share.
  std::vector<std::set<Key>> piece;
  // The four starts split triangles 216-243 into three runs of eight and a last run of four.
  for (size_t first : {216u, 224u, 232u, 240u}) {
    std::set<Key> s;
    for (const auto& p : positions(tris, first, first == 240 ? 4 : 8)) s.insert(key(p));
    piece.push_back(s);
  }
  // With shared true this gives the positions found in both sets, with false those of a missing
  // from b. The points are rebuilt from keys, so they are rounded to four decimals and give the
  // same keys when converted again.
  auto only = [](const std::set<Key>& a, const std::set<Key>& b, bool shared) {
    std::vector<V3> out;
    for (const Key& k : a)
      if (bool(b.count(k)) == shared)
        out.push_back({std::get<0>(k) / 1e4, std::get<1>(k) / 1e4, std::get<2>(k) / 1e4});
    return out;
  };
  // The first ring touches no earlier tail piece, so it is what piece 0 has and piece 1 lacks. The
  // point is found the same way at the other end, as what piece 3 has and piece 2 lacks.
  const std::vector<V3> sections[4] = {
      only(piece[0], piece[1], false), only(piece[0], piece[1], true),
      only(piece[1], piece[2], true), only(piece[2], piece[3], true)};
  const std::vector<V3> tip = only(piece[3], piece[2], false);
  struct Centre {
    const char *x, *y, *z;
  } centres[] = {{"-14.38", "0.47", "2.97"},
                 {"-14.74", "-0.21", "3.54"},
                 {"-14.51", "-1.80", "4.73"},
                 {"-13.04", "-1.81", "5.54"}};
  std::set<std::pair<Key, Key>> edges;
  for (size_t t = 216; t < 244; ++t)
    for (int k = 0; k < 3; ++k) {
      // Putting the smaller key first drops the direction, so an edge walked both ways by two
      // neighbouring triangles is stored once.
      Key a = key(model_check::pos(tris[t][k])), b = key(model_check::pos(tris[t][(k + 1) % 3]));
      edges.insert({std::min(a, b), std::max(a, b)});
    }
  for (int s = 0; s < 4; ++s) {
    ASSERT_EQ(sections[s].size(), 4u) << "section " << s;
    const V3 m = mean(sections[s]);
    const std::string what = "tail section " + std::to_string(s) + " centre ";
    EXPECT_MEASURE(m[0], centres[s].x, what + "x");
    EXPECT_MEASURE(m[1], centres[s].y, what + "y");
    EXPECT_MEASURE(m[2], centres[s].z, what + "z");
    int sides = 0;
    // Four corners make six pairs: four sides and two diagonals. The edge set tells them apart,
    // since a pair counts as a side when some tail triangle has that edge.
    for (size_t i = 0; i < 4; ++i)
      for (size_t j = i + 1; j < 4; ++j) {
        const V3 &a = sections[s][i], &b = sections[s][j];
        if (!edges.count({std::min(key(a), key(b)), std::max(key(a), key(b))})) continue;
        ++sides;
        // The text "0.7" serves here as a pattern for one decimal. A side of 1.34 is rounded to
        // 1.3 and still passes.
        const double side = rounded_as(std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]), "0.7");
        EXPECT_TRUE(rt::num_ge(side, 0.7) && rt::num_le(side, 1.3)) << what << "side " << side;
      }
    EXPECT_EQ(sides, 4) << "section " << s << " is a four-sided ring";
  }
  ASSERT_EQ(tip.size(), 1u);
  EXPECT_MEASURE(tip[0][0], "-11.88", "tail point x");
  EXPECT_MEASURE(tip[0][1], "-0.75", "tail point y");
  EXPECT_MEASURE(tip[0][2], "5.58", "tail point z");

  // Its top is the body's highest point.
  double top = -1e9, tail_top = -1e9;
  for (size_t t = 0; t < tris.size(); ++t)
    for (const auto& v : tris[t]) {
      top = std::max(top, v.z);
      if (t >= 216 && t < 244) tail_top = std::max(tail_top, v.z);
    }
  // The overall top can't be below the tail's, so equality means that no other part rises above
  // the tail.
  EXPECT_TRUE(rt::num_eq(top, tail_top));
}

// A section's stated centre, then its extents on each axis.
struct LegSection {
  const char *cx, *cy, *cz;
  Range x, y, z;
};

// The +y leg's 24 positions from the top down, four to a section (the
// sections lie at distinct heights).
std::vector<std::vector<V3>> leg_sections(const std::vector<Tri>& tris) {
  // The first 44 triangles are the +y leg. Sorting by falling z puts each section's four points
  // side by side, because the sections' height ranges don't overlap. Order within a section is of
  // no account, as the test reads just means and extremes.
  auto ps = positions(tris, 0, 44);
  std::sort(ps.begin(), ps.end(), [](const V3& a, const V3& b) { return a[2] > b[2]; });
  std::vector<std::vector<V3>> out;
  // A last group of fewer than four is dropped, so 23 positions would give five sections and fail
  // the caller's count.
  for (size_t i = 0; i + 4 <= ps.size(); i += 4)
    out.emplace_back(ps.begin() + i, ps.begin() + i + 4);
  return out;
}

// The table rows run from the top of the leg down, the order in which leg_sections returns its
// groups. The last row has equal z bounds, as the foot's underside is flat.
TEST(DogMeasures, EachLegRunsThroughItsSixSections) {
  const LegSection front[6] = {
      {"-0.09", "4.55", "2.23", {"-1.94", "1.41"}, {"3.34", "5.80"}, {"1.85", "2.65"}},
      {"0.39", "4.68", "-0.82", {"-3.00", "2.86"}, {"3.10", "6.25"}, {"-1.15", "-0.55"}},
      {"-0.32", "4.86", "-3.07", {"-1.91", "1.51"}, {"3.89", "5.81"}, {"-3.25", "-2.90"}},
      {"-0.45", "4.71", "-8.55", {"-1.25", "0.41"}, {"3.81", "5.60"}, {"-8.70", "-8.35"}},
      {"1.44", "4.88", "-9.97", {"0.53", "2.43"}, {"4.00", "5.76"}, {"-10.15", "-9.78"}},
      {"1.02", "4.85", "-11.15", {"-0.67", "2.87"}, {"3.91", "5.78"}, {"-11.15", "-11.15"}},
  };
  const LegSection back[6] = {
      {"-0.67", "4.10", "2.23", {"-1.90", "0.67"}, {"3.09", "4.89"}, {"1.85", "2.65"}},
      {"0.18", "4.45", "-0.47", {"-2.70", "3.50"}, {"2.35", "6.11"}, {"-1.15", "0.45"}},
      {"0.20", "4.86", "-4.77", {"-1.91", "2.56"}, {"3.89", "5.81"}, {"-5.15", "-4.39"}},
      {"-1.97", "4.71", "-7.50", {"-3.00", "-0.89"}, {"3.81", "5.60"}, {"-7.91", "-7.15"}},
      {"0.44", "4.88", "-9.97", {"-0.47", "1.43"}, {"4.00", "5.76"}, {"-10.15", "-9.78"}},
      {"0.02", "4.85", "-11.15", {"-1.67", "1.87"}, {"3.91", "5.78"}, {"-11.15", "-11.15"}},
  };
  // The arrays decay to pointers inside the pairs, which gives both pairs one type, as a braced
  // list in a range-for needs.
  for (auto [script, table] : {std::pair{"scr_mod_pobbel_front_legs", front},
                               std::pair{"scr_mod_pobbel_back_legs", back}}) {
    auto secs = leg_sections(triangles(script));
    ASSERT_EQ(secs.size(), 6u) << script << ": 24 positions per leg";
    for (int s = 0; s < 6; ++s) {
      const std::string what = std::string(script) + " section " + std::to_string(s) + " ";
      const V3 m = mean(secs[s]);
      EXPECT_MEASURE(m[0], table[s].cx, what + "centre x");
      EXPECT_MEASURE(m[1], table[s].cy, what + "centre y");
      EXPECT_MEASURE(m[2], table[s].cz, what + "centre z");
      const Range* r[3] = {&table[s].x, &table[s].y, &table[s].z};
      for (int i = 0; i < 3; ++i) {
        double lo = 1e9, hi = -1e9;
        for (const V3& p : secs[s]) lo = std::min(lo, p[i]), hi = std::max(hi, p[i]);
        EXPECT_MEASURE(lo, r[i]->lo, what + "lowest " + "xyz"[i]);
        EXPECT_MEASURE(hi, r[i]->hi, what + "highest " + "xyz"[i]);
      }
    }
  }
}

// Walks the +y legs of both models in step and pairs the positions found at the same triangle and
// corner. It then measures how far each pair lies apart.
TEST(DogMeasures, FrontAndBackLegsDifferOnlyByTheirPositions) {
  auto front = triangles("scr_mod_pobbel_front_legs");
  auto back = triangles("scr_mod_pobbel_back_legs");
  ASSERT_EQ(front.size(), 88u);
  ASSERT_EQ(back.size(), 88u);
  // Corner for corner the same structure: a position of the front leg has
  // one counterpart in the back leg wherever it is used.
  std::map<Key, Key> counterpart;
  for (size_t t = 0; t < 44; ++t)
    for (int k = 0; k < 3; ++k) {
      Key f = key(model_check::pos(front[t][k])), b = key(model_check::pos(back[t][k]));
      // try_emplace keeps the first partner of a position, and later uses of that position are
      // compared with it.
      auto [it, fresh] = counterpart.try_emplace(f, b);
      EXPECT_TRUE(fresh || it->second == b) << "triangle " << t << " corner " << k;
    }
  ASSERT_EQ(counterpart.size(), 24u);
  double most = 0, sum = 0;
  for (const auto& [f, b] : counterpart) {
    // The keys are whole ten-thousandths, so dividing the distance by 1e4 returns it to model
    // units: a distance of 23100 is 2.31.
    double d = std::hypot(std::get<0>(f) - std::get<0>(b), std::get<1>(f) - std::get<1>(b),
                          std::get<2>(f) - std::get<2>(b)) /
               1e4;
    most = std::max(most, d);
    sum += d;
  }
  EXPECT_MEASURE(most, "2.31", "largest front-to-back move");
  // Each position counts once here, however many triangles use it. The count of 24 was asserted
  // above.
  EXPECT_MEASURE(sum / 24, "1.45", "mean front-to-back move");
}

TEST(DogMeasures, TheEyeEarsAndNoseSitWhereTheyWereMeasured) {
  auto tris = triangles("scr_mod_pobbel_body");
  ASSERT_EQ(tris.size(), 378u);

  auto eye = positions(tris, 368, 2);
  ASSERT_EQ(eye.size(), 4u);
  const V3 e = mean(eye);
  EXPECT_MEASURE(e[0], "13.11", "eye centre x");
  EXPECT_MEASURE(e[1], "-1.72", "eye centre y");
  EXPECT_MEASURE(e[2], "3.48", "eye centre z");
  // The eye is measured across y for its width and along z for its height.
  double y0 = 1e9, y1 = -1e9, z0 = 1e9, z1 = -1e9;
  for (const V3& p : eye)
    y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]), z0 = std::min(z0, p[2]),
    z1 = std::max(z1, p[2]);
  EXPECT_MEASURE(y1 - y0, "0.65", "eye width");
  EXPECT_MEASURE(z1 - z0, "0.63", "eye height");

  auto ear = positions(tris, 356, 6);
  ASSERT_EQ(ear.size(), 7u) << "an open flap on 7 vertices";
  const V3 c = mean(ear);
  EXPECT_MEASURE(c[0], "8.72", "ear centre x");
  EXPECT_MEASURE(c[1], "3.36", "ear centre y");
  EXPECT_MEASURE(c[2], "4.65", "ear centre z");
  // Its normals face up and out; most lean back.
  int back = 0;
  for (size_t t = 356; t < 362; ++t)
    for (const auto& v : tris[t]) EXPECT_TRUE(v.nz > 0 && v.ny > 0);
  // A vertex is shared by several triangles, so it is counted at its first appearance. More than
  // three of the seven must lean back, which makes a majority.
  std::set<Key> seen;
  for (size_t t = 356; t < 362; ++t)
    for (const auto& v : tris[t])
      if (seen.insert(key(model_check::pos(v))).second) back += v.nx < 0;
  EXPECT_GT(back, 3);

  // The nose: three rows of three, the middle column bulging to the model's
  // foremost point.
  auto nose = positions(tris, 370, 8);
  ASSERT_EQ(nose.size(), 9u);
  struct NoseRow {
    // The height is used to find the row and the side is the distance from the middle line.
    const char *z, *side;
  } rows[] = {{"0.462", "0.52"}, {"1.062", "0.60"}, {"1.662", "0.67"}};
  for (const auto& r : rows) {
    int in_row = 0;
    for (const V3& p : nose) {
      if (!holds(p[2], r.z)) continue;
      ++in_row;
      // The middle column lies at y 0 and has no side measure. The outer two are compared by
      // absolute value, so one number covers both.
      if (!rt::num_eq(p[1], 0)) {
        EXPECT_MEASURE(std::abs(p[1]), r.side, std::string("nose row ") + r.z);
      }
    }
    EXPECT_EQ(in_row, 3) << "nose row " << r.z;
  }
  double foremost = -1e9;
  for (const auto& t : tris)
    for (const auto& v : t) foremost = std::max(foremost, v.x);
  // Exactly one nose position may have the largest x of the whole body, and it must sit on the
  // middle line in the middle row.
  EXPECT_TRUE(std::count_if(nose.begin(), nose.end(), [&](const V3& p) {
                return rt::num_eq(p[0], foremost) && rt::num_eq(p[1], 0) && holds(p[2], "1.062");
              }) == 1);
}

}  // namespace
