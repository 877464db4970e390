// A target that keeps alpha alone (the static shadow map): a quarter of a
// colour target's memory, and it shows what a colour target holding black
// at that alpha would show, sampled, read back and after a lost context.
#include <gtest/gtest.h>

#include "runtime/render/renderer.hpp"
#include "support/flat_state.hpp"
#include "support/image_compare.hpp"

namespace rr = rt::render;

namespace {

// A square over the whole of a w by h target, textured with `tex`.
void cover(int w, int h, int tex) {
  rr::Vertex v[6];
  const float xy[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 6; ++i) {
    v[i].x = xy[i][0] * w, v[i].y = xy[i][1] * h;
    v[i].u = xy[i][0], v[i].v = xy[i][1];
    v[i].r = v[i].g = v[i].b = v[i].a = 255;
  }
  rr::draw_vertices(4, v, 6, tex);
}

TEST(AlphaTarget, KeepsAByteATexelAndShowsBlackAtItsAlpha) {
  ASSERT_TRUE(ensure_test_gl(64, 64));
  const int64_t before = rr::memory_use().targets;
  const int map = rr::target_create_alpha(16, 8);
  EXPECT_EQ(rr::memory_use().targets - before, 16 * 8);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "made" : "after a lost context");
    ASSERT_TRUE(rr::target_set(map));
    rr::clear(0xFFFFFF, 200.0 / 255);  // the colour has nowhere to go
    Picture p;
    ASSERT_TRUE(grab_picture(p));
    ASSERT_EQ(p.w, 16);
    ASSERT_EQ(p.h, 8);
    EXPECT_EQ(p.at(3, 5)[0], 0);
    EXPECT_EQ(p.at(3, 5)[1], 0);
    EXPECT_EQ(p.at(3, 5)[2], 0);
    EXPECT_EQ(p.at(3, 5)[3], 200);

    // Laid opaque over white it is black; blended, black at its alpha.
    const int white = rr::target_create(16, 8, false);
    ASSERT_TRUE(rr::target_set(white));
    rr::clear(0xFFFFFF, 1);
    testsupport::flat_state(16, 8);
    cover(16, 8, rr::target_texture(map));
    ASSERT_TRUE(grab_picture(p));
    EXPECT_EQ(p.at(8, 4)[0], 0);
    EXPECT_EQ(p.at(8, 4)[1], 0);
    EXPECT_EQ(p.at(8, 4)[2], 0);
    rr::clear(0xFFFFFF, 1);
    rr::set_blending(true);
    cover(16, 8, rr::target_texture(map));
    ASSERT_TRUE(grab_picture(p));
    EXPECT_NEAR(p.at(8, 4)[0], 55, 1);
    EXPECT_NEAR(p.at(8, 4)[2], 55, 1);
    rr::target_reset();
    rr::target_free(white);
    if (round == 0) {
      rr::shutdown();
      ASSERT_TRUE(ensure_test_gl(64, 64));
    }
  }
  rr::target_free(map);
  EXPECT_EQ(rr::memory_use().targets, before);
}

}  // namespace
