// Every closed model (each edge shared by exactly two triangles) is wound
// one way all round: each shared edge runs opposite ways in its two
// triangles, so culling keeps its outside and smoothing sums its normals
// the same way. And the old car's faults once found stay mended.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/model_dump.hpp"
#include "engine/model_scripts.hpp"
#include "models/model_check.hpp"

namespace {

using model_check::V3;
using Key = std::tuple<long, long, long>;

Key key(const TracedVertex& v) {
  auto r = [](double a) { return std::lround(a * 1000); };
  return {r(v.x), r(v.y), r(v.z)};
}

struct EdgeUse {
  int forward = 0, backward = 0;
};

// Counts each edge's uses per direction; degenerate triangles are skipped.
std::map<std::pair<Key, Key>, EdgeUse> edges(const std::vector<TracedVertex>& vs) {
  std::map<std::pair<Key, Key>, EdgeUse> e;
  for (std::size_t t = 0; t + 2 < vs.size(); t += 3) {
    const Key k[3] = {key(vs[t]), key(vs[t + 1]), key(vs[t + 2])};
    if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;
    for (int i = 0; i < 3; ++i) {
      const Key a = k[i], b = k[(i + 1) % 3];
      if (a < b)
        ++e[{a, b}].forward;
      else
        ++e[{b, a}].backward;
    }
  }
  return e;
}

// Two sheets that both face up and share their rim look closed by their
// edges but are no solid: the pond's basin under its water surface.
bool two_sheets(const std::string& script) {
  return script == "scr_mod_pond_water";
}

TEST(ClosedModels, EachSharedEdgeRunsOppositeWaysInItsTwoTriangles) {
  int closed = 0;
  for (const ModelScriptInfo* info : all_model_scripts()) {
    if (two_sheets(info->name)) continue;
    std::vector<DumpedModel> out;
    std::string error;
    ASSERT_TRUE(dump_model_script(info->name, info->default_args, out, error)) << error;
    for (const DumpedModel& m : out) {
      if (m.vertices.size() < 12 || m.vertices.size() % 3 != 0) continue;
      const auto e = edges(m.vertices);
      bool is_closed = !e.empty();
      for (const auto& [edge, use] : e) is_closed = is_closed && use.forward + use.backward == 2;
      if (!is_closed) continue;
      ++closed;
      int same_way = 0;
      for (const auto& [edge, use] : e) same_way += use.forward != 1;
      EXPECT_EQ(same_way, 0) << info->name << " " << m.name << ": edges run the same way in both"
                             << " of their triangles";
    }
  }
  EXPECT_GT(closed, 0) << "some model is closed";
}

// The hood's triangle 38 rises from the cowl to the hood's top edge and
// faces forward and up, out of the car.
TEST(OldCar, TheHoodTriangleAtTheWindshieldFootFacesOut) {
  const auto vs = model_check::dump("scr_mod_old_car", "mod_old_car");
  ASSERT_GE(vs.size(), 38u * 3);
  const std::size_t t = 37 * 3;
  std::vector<V3> corners;
  for (std::size_t i = 0; i < 3; ++i) corners.push_back(model_check::pos(vs[t + i]));
  for (V3 want : {V3{12.5, -5, 19.5}, V3{12.5, 5, 19.5}, V3{13, 11, 17}}) {
    bool found = false;
    for (const V3& c : corners) found = found || model_check::near(c, want, 1e-4);
    EXPECT_TRUE(found) << want[0] << " " << want[1] << " " << want[2];
  }
  const V3 n = model_check::cross(model_check::sub(corners[1], corners[0]),
                                  model_check::sub(corners[2], corners[0]));
  EXPECT_GT(n[0], 0);
  EXPECT_GT(n[2], 0);
  // Its corners' smoothed normals lean forward and up too.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_GT(model_check::dot(model_check::nrm(vs[t + i]), n), 0);
}

// The rear fenders' texture runs across the whole of their atlas region:
// inner edge 0.860 to 0.872, crest 0.909 to 0.943, skirt edge 0.951 to 0.9852.
TEST(OldCar, TheRearFendersUseTheirWholeAtlasRegion) {
  const auto vs = model_check::dump("scr_mod_old_car", "mod_old_car");
  ASSERT_GE(vs.size(), 222u * 3);
  double lo = 1, hi = 0;
  for (std::size_t i = 174 * 3; i < 222 * 3; ++i) {
    lo = std::min(lo, vs[i].u);
    hi = std::max(hi, vs[i].u);
  }
  EXPECT_NEAR(lo, 0.860, 1e-4);
  EXPECT_NEAR(hi, 0.9852, 1e-4);
  double all_hi = 0;
  for (const TracedVertex& v : vs) all_hi = std::max(all_hi, v.u);
  EXPECT_NEAR(all_hi, 0.9852, 1e-4) << "the fenders reach the model's widest u";
}

}  // namespace
