// The renderer's own fog (its foggy program is built at the first foggy
// draw): far points take the fog's colour, before and after a lost context.
#include <gtest/gtest.h>

#include "engine/quads.hpp"
#include "runtime/render/renderer.hpp"
#include "support/flat_state.hpp"
#include "support/image_compare.hpp"

namespace rr = rt::render;

namespace {

Picture square_drawn(bool fog) {
  int target = rr::target_create(32, 32);
  rr::target_set(target);
  rr::clear(0, 1);
  testsupport::flat_state(32, 32);
  // Red beyond one unit from the eye: all of the square.
  rr::set_fog(fog, 0x0000FF, 0, 1);
  model m = d3d_create_floor(0, 0, 0, 32, 32, 0, 1, 1, 16777215, 1);
  d3d_model_draw_2(m, prim_triangle_fan, -1);
  d3d_model_destroy_2(m);
  rr::set_fog(false, 0, 0, 1);
  Picture p;
  EXPECT_TRUE(grab_picture(p));
  rr::target_reset();
  rr::target_free(target);
  return p;
}

TEST(OwnFog, FarPointsTakeTheFogColourBeforeAndAfterALostContext) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) rr::shutdown();
    ASSERT_TRUE(ensure_test_gl(32, 32));
    Picture plain = square_drawn(false), foggy = square_drawn(true);
    EXPECT_EQ(plain.at(16, 16)[0], 255);
    EXPECT_EQ(plain.at(16, 16)[1], 255);
    EXPECT_EQ(foggy.at(16, 16)[0], 255);
    EXPECT_EQ(foggy.at(16, 16)[1], 0);
    EXPECT_EQ(foggy.at(16, 16)[2], 0);
  }
}

}  // namespace
