// What the renderer keeps, and that keeping less changes no picture: targets
// without a depth buffer, font atlases held by the GL alone, vertex arenas
// that start small and grow, textures read from their files once a context
// comes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/render/font.hpp"
#include "runtime/render/mesh.hpp"
#include "runtime/render/renderer.hpp"
#include "support/image_compare.hpp"

namespace rr = rt::render;

namespace {

void flat_state(int w, int h) {
  rr::set_projection_ortho(0, 0, w, h, 0);
  rr::transform_identity();
  rr::set_lighting(false);
  rr::set_culling(false);
  rr::set_alpha_test(false);
  rr::set_blending(true);
}

void square(float x0, float y0, float x1, float y1, float z, uint8_t r, uint8_t g) {
  rr::Vertex v[6];
  const float xy[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
  for (int i = 0; i < 6; ++i) {
    v[i].x = xy[i][0], v[i].y = xy[i][1], v[i].z = z;
    v[i].r = r, v[i].g = g, v[i].b = 0, v[i].a = 255;
  }
  rr::draw_vertices(4, v, 6, -1);
}

}  // namespace

TEST(RenderMemory, ATargetWithoutDepthHoldsColourAloneAndDrawsInOrder) {
  ASSERT_TRUE(ensure_test_gl(64, 64));
  const int64_t before = rr::memory_use().targets;
  const int with = rr::target_create(32, 32);
  EXPECT_EQ(rr::memory_use().targets - before, 32 * 32 * 8);
  const int without = rr::target_create(32, 32, false);
  EXPECT_EQ(rr::memory_use().targets - before, 32 * 32 * 8 + 32 * 32 * 4);

  // With the depth test on, a target without depth keeps drawing order (the
  // later square covers the nearer one); one with depth lets the nearer win.
  for (int id : {with, without}) {
    ASSERT_TRUE(rr::target_set(id));
    rr::clear(0x000000, 0);
    flat_state(32, 32);
    rr::set_depth_test(true);
    square(0, 0, 32, 32, -10, 255, 0);  // nearer the eye, which looks along +z
    square(0, 0, 32, 32, 10, 0, 255);
    Picture p;
    ASSERT_TRUE(grab_picture(p));
    EXPECT_EQ(p.at(16, 16)[0], id == with ? 255 : 0) << "target " << id;
    EXPECT_EQ(p.at(16, 16)[1], id == with ? 0 : 255) << "target " << id;
    rr::set_depth_test(false);
  }
  rr::target_reset();

  // A lost context rebuilds it without depth again.
  rr::shutdown();
  ASSERT_TRUE(ensure_test_gl(64, 64));
  ASSERT_TRUE(rr::target_set(without));
  rr::target_reset();
  rr::target_free(with);
  EXPECT_EQ(rr::memory_use().targets - before, 32 * 32 * 4);
  rr::target_free(without);
  EXPECT_EQ(rr::memory_use().targets, before);
}

TEST(RenderMemory, AFontAtlasIsFreedHereOnceTheGlHasItAndComesBackTheSameAfterALostContext) {
  ASSERT_TRUE(ensure_test_gl(128, 64));
  const int font = rr::font_load(rr::font_system_dir() + "/DejaVuSans.ttf", 24);
  ASSERT_GE(font, 0);
  const int64_t loaded = rr::font_memory_bytes();
  const int target = rr::target_create(128, 64);
  auto draw = [&](Picture& p) {
    ASSERT_TRUE(rr::target_set(target));
    rr::clear(0x000000, 1);
    flat_state(128, 64);
    rr::set_depth_test(false);
    rr::TextStyle st;
    st.colour = 0xFFFFFF;
    rr::text_draw(font, 4, 8, "Ag\xC3\xB1 #\xC2\xBF?", st);
    ASSERT_TRUE(grab_picture(p));
    rr::target_reset();
  };
  Picture first;
  draw(first);
  // The atlas went to the GL and left the CPU (a 24 px font's is at least
  // 256 by 64 texels).
  EXPECT_LE(rr::font_memory_bytes(), loaded - 256 * 64);
  int lit = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) lit += first.at(x, y)[0] > 128 ? 1 : 0;
  EXPECT_GT(lit, 100);

  rr::shutdown();
  ASSERT_TRUE(ensure_test_gl(128, 64));
  Picture again;
  draw(again);
  ASSERT_EQ(again.rgba.size(), first.rgba.size());
  EXPECT_TRUE(again.rgba == first.rgba);
  rr::target_free(target);
  rr::font_free(font);
}

TEST(RenderMemory, ModelsPastTheFirstArenaSizeKeepTheirPlaceAndStillDrawTogether) {
  ASSERT_TRUE(ensure_test_gl(64, 64));
  const int target = rr::target_create(32, 32);
  // Forty models of 1,206 vertices each: more than an arena first holds,
  // so it grows while the earlier models sit in it.
  std::vector<int> ids;
  for (int k = 0; k < 40; ++k) {
    const int id = rr::mesh_create_buffer();
    rr::mesh_begin(id, rr::VertexFormat{});
    const float x0 = k == 0 ? 0 : k == 39 ? 16 : 100;
    const float sq[6][2] = {{0, 0}, {16, 0}, {16, 32}, {0, 0}, {16, 32}, {0, 32}};
    rr::Vertex v;
    v.r = k == 0 ? 255 : 0, v.g = k == 39 ? 255 : 0, v.b = k == 0 || k == 39 ? 0 : 255;
    for (const auto& p : sq) {
      v.x = x0 + p[0], v.y = p[1];
      rr::mesh_add_vertex(id, v);
    }
    // Slivers far off the picture, every vertex its own.
    for (int i = 0; i < 1200; ++i) {
      v.x = -1000.0f - static_cast<float>(i), v.y = static_cast<float>(k * 3 + i % 3);
      rr::mesh_add_vertex(id, v);
    }
    rr::mesh_end(id);
    ids.push_back(id);
  }
  ASSERT_TRUE(rr::target_set(target));
  rr::clear(0x000000, 1);
  flat_state(32, 32);
  rr::set_depth_test(false);
  rr::draw_log_clear();
  rr::mesh_draw(ids.front(), rr::kTriangleList, -1);
  rr::mesh_draw(ids.back(), rr::kTriangleList, -1);
  Picture p;
  ASSERT_TRUE(grab_picture(p));
  EXPECT_EQ(p.at(8, 16)[0], 255);
  EXPECT_EQ(p.at(8, 16)[1], 0);
  EXPECT_EQ(p.at(24, 16)[0], 0);
  EXPECT_EQ(p.at(24, 16)[1], 255);
  // One arena: the two go to the GL as one draw where draws are batched.
  if (rr::models_batched()) EXPECT_EQ(rr::draw_log().model_gl_draws, 1);
  rr::target_reset();
  for (int id : ids) rr::mesh_destroy(id);
  rr::target_free(target);
}

TEST(RenderMemory, ATextureLoadedBeforeAnyContextKeepsNoCopyAndDrawsOnceOneComes) {
  const std::string path = ::testing::TempDir() + "render_memory_red.png";
  uint8_t red[4 * 4 * 4];
  for (int i = 0; i < 16; ++i)
    red[i * 4] = 255, red[i * 4 + 1] = 0, red[i * 4 + 2] = 0, red[i * 4 + 3] = 255;
  ASSERT_TRUE(rr::write_png(path, red, 4, 4));
  rr::shutdown();
  const int64_t before = rr::memory_use().textures;
  const int tex = rr::texture_load(path);
  ASSERT_TRUE(rr::texture_exists(tex));
  EXPECT_EQ(rr::texture_width(tex), 4);
  EXPECT_EQ(rr::memory_use().textures, before);

  ASSERT_TRUE(ensure_test_gl(64, 64));
  const int target = rr::target_create(16, 16);
  ASSERT_TRUE(rr::target_set(target));
  rr::clear(0x000000, 1);
  flat_state(16, 16);
  rr::set_depth_test(false);
  rr::Vertex v[6];
  const float xyuv[6][4] = {{0, 0, 0, 0}, {16, 0, 1, 0},  {16, 16, 1, 1},
                            {0, 0, 0, 0}, {16, 16, 1, 1}, {0, 16, 0, 1}};
  for (int i = 0; i < 6; ++i)
    v[i].x = xyuv[i][0], v[i].y = xyuv[i][1], v[i].u = xyuv[i][2], v[i].v = xyuv[i][3];
  rr::draw_vertices(4, v, 6, tex);
  Picture p;
  ASSERT_TRUE(grab_picture(p));
  EXPECT_EQ(p.at(8, 8)[0], 255);
  EXPECT_EQ(p.at(8, 8)[1], 0);
  rr::target_reset();
  rr::target_free(target);
  rr::texture_free(tex);
}
