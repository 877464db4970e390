// A lost context (the window closed and opened again): targets come back
// empty, textures and models come back whole.
#include <gtest/gtest.h>

#include "engine/quads.hpp"
#include "runtime/render/renderer.hpp"
#include "support/flat_state.hpp"
#include "support/image_compare.hpp"

namespace rr = rt::render;

TEST(ContextLoss, TargetsAreRebuiltEmptyAndTexturesAndModelsReturn) {
  ASSERT_TRUE(ensure_test_gl(64, 64));
  uint8_t red[4 * 4 * 4];
  for (int i = 0; i < 16; ++i)
    red[i * 4] = 255, red[i * 4 + 1] = 0, red[i * 4 + 2] = 0, red[i * 4 + 3] = 255;
  int tex = rr::texture_from_pixels(red, 4, 4);
  model quad = d3d_create_floor(0, 0, 0, 32, 32, 0, 1, 1, 16777215, 1);
  int target = rr::target_create(32, 32);
  rr::target_set(target);
  // Opaque green, so an alpha of 0 after the restart can only mean that the old contents are gone.
  rr::clear(0x00FF00, 1);
  rr::target_reset();

  rr::shutdown();
  // If the old context were still up, the checks below would pass without anything having been
  // rebuilt.
  ASSERT_FALSE(rr::gl_active());
  ASSERT_TRUE(ensure_test_gl(64, 64));

  ASSERT_TRUE(rr::target_exists(target));
  ASSERT_TRUE(rr::target_set(target));
  Picture p;
  ASSERT_TRUE(grab_picture(p));
  EXPECT_EQ(p.at(3, 3)[3], 0);  // rebuilt, cleared to transparent
  testsupport::flat_state(32, 32);
  // The model and texture handles date from before the loss. Red at (3, 3) needs both: the quad
  // has to cover the pixel and the texture has to colour it.
  d3d_model_draw_2(quad, prim_triangle_fan, tex);
  ASSERT_TRUE(grab_picture(p));
  EXPECT_EQ(p.at(3, 3)[0], 255);
  EXPECT_EQ(p.at(3, 3)[1], 0);
  rr::target_reset();
  rr::target_free(target);
  d3d_model_destroy_2(quad);
  rr::texture_free(tex);
}
