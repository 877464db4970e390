// Floor and wall quads: corners, texture coordinates, colours and facing.
#include <gtest/gtest.h>

#include "engine/model_dump.hpp"
#include "engine/quads.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/mesh.hpp"

namespace rr = rt::render;

namespace {

// A bare triple for the vector sums below, kept apart from TracedVertex, which also carries
// texture coordinates and colour.
struct P {
  double x, y, z;
};
P sub(P a, P b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
P cross(P a, P b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The front of a fan's first triangle, by the game's rule.
P facing(const std::vector<TracedVertex>& v) {
  // Reads three vertices without checking, so the list must hold at least that many. The result is
  // not normalised: its direction is the front and its length is twice the triangle's area.
  P p0{v[0].x, v[0].y, v[0].z}, p1{v[1].x, v[1].y, v[1].z}, p2{v[2].x, v[2].y, v[2].z};
  return cross(sub(p1, p0), sub(p2, p0));
}

std::vector<TracedVertex> dump(const std::string& script, const std::vector<double>& args) {
  std::vector<DumpedModel> out;
  std::string err;
  EXPECT_TRUE(dump_model_script(script, args, out, err)) << err;
  // Callers look at a single vertex list, so a script that builds none or several models is
  // reported here. The empty list then fails the caller's check for four vertices.
  if (out.size() != 1) {
    ADD_FAILURE() << script << " built " << out.size() << " models";
    return {};
  }
  model m = out[0].handle;
  // The vertices are copied out, so the caller can go on reading them after the model is
  // destroyed.
  std::vector<TracedVertex> v = out[0].vertices;
  d3d_model_destroy_2(m);
  return v;
}

TEST(Quads, ShadowFloorCornersTexcoordsAndColour) {
  auto v = dump("d3d_create_floor", {-16.5, -30, 2.02, 16.5, 9, 2.02, 1, 1, 0, 0.5});
  ASSERT_EQ(v.size(), 4u);
  // Each row is x, y, u, v in fan order. The floor runs from (-16.5, -30) to (16.5, 9) with one
  // repeat each way, so u is 1 at the larger x and v is 1 at the larger y.
  const double want[4][4] = {
      {16.5, 9, 1, 1}, {-16.5, 9, 0, 1}, {-16.5, -30, 0, 0}, {16.5, -30, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(v[i].x, want[i][0]);
    EXPECT_DOUBLE_EQ(v[i].y, want[i][1]);
    EXPECT_DOUBLE_EQ(v[i].z, 2.02);
    EXPECT_DOUBLE_EQ(v[i].u, want[i][2]);
    EXPECT_DOUBLE_EQ(v[i].v, want[i][3]);
    EXPECT_TRUE(v[i].has_colour);
    EXPECT_DOUBLE_EQ(v[i].colour, 0);
    EXPECT_DOUBLE_EQ(v[i].alpha, 0.5);
  }
  // From corner 0 the edges are (-33, 0) and (-33, -39), so z is (-33)(-39) - 0 = 1287 and the
  // floor faces up.
  EXPECT_GT(facing(v).z, 0);
}

TEST(Quads, FloorFacingFollowsTheCornerOrder) {
  struct Case {
    double x1, y1, x2, y2;
    bool up;
  };
  // The floor faces up when x2 - x1 and y2 - y1 have the same sign. Swapping both corners keeps
  // the sign of the product, (-10)(-10), while swapping one axis makes it negative and turns the
  // floor over.
  for (Case c : {Case{0, 0, 10, 10, true}, Case{10, 10, 0, 0, true}, Case{10, 0, 0, 10, false},
                 Case{0, 10, 10, 0, false}}) {
    auto v = dump("d3d_create_floor", {c.x1, c.y1, 0, c.x2, c.y2, 0, 1, 1, 16777215, 1});
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(facing(v).z > 0, c.up) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(Quads, SlopedFloorTakesItsHeightsAlongX) {
  auto v = dump("d3d_create_floor", {0, 0, 0, 32, 32, 10, 1, 1, 16777215, 1});
  ASSERT_EQ(v.size(), 4u);
  // The corner at (0, 32) stays at height 0 and the one at (32, 0) is at 10, so y has no say in
  // the height.
  for (const auto& c : v) EXPECT_DOUBLE_EQ(c.z, c.x == 0 ? 0 : 10);
}

TEST(Quads, WhiteAtAlphaOneIsWrittenWithoutColours) {
  auto white = dump("d3d_create_floor", {0, 0, 0, 32, 32, 0, 1, 1, 16777215, 1});
  for (const auto& c : white) EXPECT_FALSE(c.has_colour);
  // Only white at exactly 1 takes the texture-only writer.
  auto grey = dump("d3d_create_wall", {0, 0, 0, 64, 0, 32, 2, 1, 0, 0, 4210752, 1});
  for (const auto& c : grey) {
    EXPECT_TRUE(c.has_colour);
    EXPECT_DOUBLE_EQ(c.colour, 4210752);
  }
  auto faint = dump("d3d_create_floor", {0, 0, 0, 32, 32, 0, 1, 1, 16777215, 0.99});
  for (const auto& c : faint) EXPECT_TRUE(c.has_colour);
}

TEST(Quads, DrawTintedFloorIsALegacyQuadOnEveryPlatform) {
  for (auto kind :
       {rt::PlatformKind::windows, rt::PlatformKind::linux_desktop, rt::PlatformKind::uwp}) {
    rt::platform().kind = kind;
    // An alpha of -1 is not an opacity here: it gives a legacy mesh whose vertices carry no
    // colour.
    model m = d3d_create_floor(0, 0, 0, 32, 32, 0, 1, 1, 16777215, -1);
    const rr::Mesh* mesh = rr::mesh_get(m);
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->legacy);
    ASSERT_EQ(mesh->prims.size(), 1u);
    EXPECT_EQ(mesh->prims[0].kind, prim_triangle_fan);
    for (const auto& v : mesh->prims[0].vertices) EXPECT_FALSE(v.has_colour);
    d3d_legacy_model_free(m);
    // Freeing writes -1 back into the caller's variable, so the old handle cannot be used by
    // mistake.
    EXPECT_EQ(m, -1);
    // The same white floor at alpha 1 is an ordinary model there.
    model plain = d3d_create_floor(0, 0, 0, 32, 32, 0, 1, 1, 16777215, 1);
    EXPECT_EQ(rr::mesh_get(plain)->legacy, rt::platform_legacy_models());
    d3d_model_destroy_2(plain);
  }
  // The platform kind is shared by the whole process, so it is put back for the tests that follow.
  rt::platform_reset();
}

TEST(Quads, WallFromWestToEastFacesMinusY) {
  auto v = dump("d3d_create_wall", {0, 0, 0, 64, 0, 32, 2, 1, 0, 0, 16777215, 1});
  ASSERT_EQ(v.size(), 4u);
  // The wall lies in the plane y = 0, so its front can only point along y.
  P f = facing(v);
  EXPECT_LT(f.y, 0);
  EXPECT_DOUBLE_EQ(f.x, 0);
  for (const auto& c : v) {
    EXPECT_DOUBLE_EQ(c.u, c.x == 0 ? 0 : 2);
    EXPECT_DOUBLE_EQ(c.v, c.z == 0 ? 0 : 1);
  }
  // Exchanging the ends, or the heights, turns it round.
  EXPECT_GT(facing(dump("d3d_create_wall", {64, 0, 0, 0, 0, 32, 2, 1, 0, 0, 16777215, 1})).y, 0);
  EXPECT_GT(facing(dump("d3d_create_wall", {0, 0, 32, 64, 0, 0, 2, 1, 0, 0, 16777215, 1})).y, 0);
}

}  // namespace
