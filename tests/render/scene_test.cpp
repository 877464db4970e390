// Small scenes through the real GL backend (SDL's offscreen driver on Mesa).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/model.hpp"
#include "engine/quads.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "support/image_compare.hpp"
#include "support/temp_dir.hpp"

namespace rr = rt::render;

namespace {

class Scene : public ::testing::Test {
 protected:
  static constexpr int kW = 128, kH = 128;
  int target = -1;
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl());
    target = rr::target_create(kW, kH);
    rr::target_set(target);
    rr::clear(0x000000, 1);
    rr::transform_identity();
    rr::set_lighting(false);
    rr::set_culling(true);
    rr::set_depth_test(true);
    rr::set_depth_write(true);
    rr::set_alpha_test(true);
    rr::set_alpha_test_ref(128);
    rr::set_blending(false);
    rr::set_blend_mode(rr::BlendMode::normal);
    rr::set_fog(false, 0, 0, 1);
    rr::set_ambient(0x404040);
    rr::light_define_direction(0, -1, -1, -2, 0xFFFFFF);
    rr::light_enable(0, true);
    rr::light_enable(1, false);
    rr::set_draw_colour(0xFFFFFF);
    rr::set_draw_alpha(1);
    rr::texture_set_repeat(true);
    rr::texture_set_interpolation(false);
  }
  void TearDown() override {
    rr::target_reset();
    rr::target_free(target);
  }
  // The game's camera 512 above (x, y), with the aspect of the target.
  void room_camera(double x, double y, double fov_v = 32.93) {
    rr::set_projection_perspective(x, y, 512, x, y - 1, 0, 0, -1, 0, fov_v, 1.0, 1, 520);
  }
  Picture grab() {
    Picture p;
    EXPECT_TRUE(grab_picture(p));
    return p;
  }
  static uint8_t red(const Picture& p, int x, int y) { return p.at(x, y)[0]; }
};

// A model of one flat square with its own colour and normal.
model square(double cx, double cy, double z, double half, uint32_t colour, double nx, double ny,
             double nz) {
  model m = d3d_model_create_2();
  d3d_model_primitive_begin_2(m, d3d_model_create_format_2(0, 1, 1), prim_triangle_list);
  // Corners wound so that the front faces +z (the game's cross-product rule).
  double xs[4] = {cx + half, cx - half, cx - half, cx + half};
  double ys[4] = {cy + half, cy + half, cy - half, cy - half};
  int tri[6] = {0, 1, 2, 0, 2, 3};
  for (int k : tri) d3d_model_vertex_normal_color_2(m, xs[k], ys[k], z, nx, ny, nz, colour, 1);
  d3d_model_primitive_end_2(m);
  return m;
}

TEST_F(Scene, RoomCameraShowsPlusXOnTheRightAndMinusYAtTheTop) {
  room_camera(0, 0);
  model right = square(100, 0, 0, 20, 0x0000FF, 0, 0, 1);  // red at +x
  model top = square(0, -100, 0, 20, 0xFF0000, 0, 0, 1);   // blue at -y
  d3d_model_draw_2(right, prim_triangle_list, -1);
  d3d_model_draw_2(top, prim_triangle_list, -1);
  Picture p = grab();
  // Red right of the centre, blue above it.
  EXPECT_GT(p.at(kW / 2 + 40, kH / 2)[0], 200);
  EXPECT_LT(p.at(kW / 2 - 40, kH / 2)[0], 10);
  EXPECT_GT(p.at(kW / 2, kH / 2 - 40)[2], 200);
  EXPECT_LT(p.at(kW / 2, kH / 2 + 40)[2], 10);
  d3d_model_destroy_2(right);
  d3d_model_destroy_2(top);
}

TEST_F(Scene, FloorAndWallsSeenFromTheRoomCamera) {
  room_camera(0, 0);
  std::vector<model> ms = {
      d3d_create_floor(-120, -120, 0, 120, 120, 0, 4, 4, 12632256, 1),
      // West to east faces -y. Low on the screen that is toward the eye: seen.
      d3d_create_wall(-60, 100, 0, 60, 100, 64, 2, 1, 0, 0, 8421504, 1),
      // The same wall high on the screen turns its back to the eye: culled,
      // the red never shows.
      d3d_create_wall(-60, -100, 0, 60, -100, 64, 2, 1, 0, 0, 0x0000FF, 1),
      // Faces -x, toward the camera at x 0: seen, dark.
      d3d_create_wall(100, 60, 0, 100, -60, 64, 2, 1, 0, 0, 4210752, 1),
      // x1 < x2 and y1 < y2 faces up: a red square, lower left.
      d3d_create_floor(-100, 40, 1, -60, 80, 1, 1, 1, 0x0000FF, 1),
      // One pair reversed faces down: culled, the green never shows.
      d3d_create_floor(-100, 0, 2, -60, -40, 2, 1, 1, 0x00FF00, 1),
  };
  for (model m : ms) d3d_model_draw_2(m, prim_triangle_fan, -1);
  Picture p = grab();
  EXPECT_TRUE(matches_reference(p, "floor_and_walls"));
  for (model& m : ms) d3d_model_destroy_2(m);
}

TEST_F(Scene, DirectionalLightAndAmbientShadeByTheNormal) {
  room_camera(0, 0);
  rr::set_lighting(true);
  struct Case {
    double nx, ny, nz;
    int expected;  // 255 * min(1, 0.25 + max(0, n . (1, 1, 2) / sqrt 6))
  };
  const Case cases[] = {{1, 0, 0, 168}, {-1, 0, 0, 64}, {0, 0, 1, 255}, {0, 0, -1, 64}};
  for (const Case& c : cases) {
    rr::clear(0, 1);
    model m = square(0, 0, 0, 40, 0xFFFFFF, c.nx, c.ny, c.nz);
    d3d_model_draw_2(m, prim_triangle_list, -1);
    Picture p = grab();
    EXPECT_NEAR(p.at(kW / 2, kH / 2)[1], c.expected, 2) << c.nx << " " << c.ny << " " << c.nz;
    d3d_model_destroy_2(m);
  }
  // A second light adds to the first.
  rr::light_define_direction(1, 1, 0, 0, 0xFFFFFF);
  rr::light_enable(1, true);
  rr::clear(0, 1);
  model m = square(0, 0, 0, 40, 0xFFFFFF, -1, 0, 0);
  d3d_model_draw_2(m, prim_triangle_list, -1);
  EXPECT_NEAR(grab().at(kW / 2, kH / 2)[1], 255, 2);
  d3d_model_destroy_2(m);
}

// A texture whose alpha rises from left to right in four bands.
int alpha_bands() {
  uint8_t px[4 * 4 * 4];
  const uint8_t alpha[4] = {0, 100, 160, 255};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* q = px + (y * 4 + x) * 4;
      q[0] = 255, q[1] = 255, q[2] = 255, q[3] = alpha[x];
    }
  return rr::texture_from_pixels(px, 4, 4);
}

TEST_F(Scene, AlphaTestDropsLessOpaquePixelsAndBlendingMixes) {
  rr::set_projection_ortho(0, 0, kW, kH, 0);
  rr::set_depth_test(false);
  int tex = alpha_bands();
  model q = d3d_create_floor(0, 0, 0, kW, kH, 0, 1, 1, 16777215, 1);
  auto band = [&](const Picture& p, int i) { return static_cast<int>(p.at(i * 32 + 16, 64)[0]); };
  // Reference 128, no blending: bands below it are dropped, the rest opaque.
  rr::clear(0, 1);
  rr::set_culling(false);
  d3d_model_draw_2(q, prim_triangle_fan, tex);
  Picture a = grab();
  EXPECT_EQ(band(a, 0), 0);
  EXPECT_EQ(band(a, 1), 0);
  EXPECT_EQ(band(a, 2), 255);
  EXPECT_EQ(band(a, 3), 255);
  // Reference 1 with blending: only the clear band is dropped; the others mix.
  rr::clear(0, 1);
  rr::set_alpha_test_ref(1);
  rr::set_blending(true);
  d3d_model_draw_2(q, prim_triangle_fan, tex);
  Picture b = grab();
  EXPECT_EQ(band(b, 0), 0);
  EXPECT_NEAR(band(b, 1), 100, 2);
  EXPECT_NEAR(band(b, 2), 160, 2);
  EXPECT_EQ(band(b, 3), 255);
  // Additive blending adds onto what is there.
  rr::clear(0x000040, 1);
  rr::set_blend_mode(rr::BlendMode::additive);
  d3d_model_draw_2(q, prim_triangle_fan, tex);
  Picture c = grab();
  EXPECT_NEAR(band(c, 1), 0x40 + 100, 2);
  d3d_model_destroy_2(q);
  rr::texture_free(tex);
}

TEST_F(Scene, LegacyQuadTakesTheDrawColourAndAlphaWhenDrawn) {
  rr::set_projection_ortho(0, 0, kW, kH, 0);
  rr::set_culling(false);
  rr::set_alpha_test_ref(1);
  rr::set_blending(true);
  model legacy = d3d_create_floor(0, 0, 0, kW, kH, 0, 1, 1, 16777215, -1);
  model plain = d3d_create_floor(0, 0, 0, kW, kH, 0, 1, 1, 16777215, 1);
  rr::set_draw_colour(0x0000FF);
  rr::set_draw_alpha(0.3);
  rr::clear(0, 1);
  d3d_legacy_model_draw(legacy, -1);
  EXPECT_NEAR(grab().at(10, 10)[0], 77, 2);  // 0.3 of red
  EXPECT_EQ(grab().at(10, 10)[1], 0);
  // The same draw colour leaves an ordinary white quad white.
  rr::clear(0, 1);
  d3d_model_draw_2(plain, prim_triangle_fan, -1);
  EXPECT_EQ(grab().at(10, 10)[1], 255);
  d3d_legacy_model_free(legacy);
  d3d_model_destroy_2(plain);
}

TEST_F(Scene, MissingTextureDrawsWhite) {
  room_camera(0, 0);
  int tex = rr::texture_load("no/such/txt_nothing.png");
  EXPECT_TRUE(rr::texture_exists(tex));
  model f = d3d_create_floor(-50, -50, 0, 50, 50, 0, 1, 1, 16777215, 1);
  d3d_model_draw_2(f, prim_triangle_fan, tex);
  const uint8_t* c = grab().at(kW / 2, kH / 2);
  EXPECT_EQ(c[0], 255);
  EXPECT_EQ(c[1], 255);
  EXPECT_EQ(c[2], 255);
  d3d_model_destroy_2(f);
  rr::texture_free(tex);
}

TEST_F(Scene, OverlayCullsFacesTurnedFromTheViewer) {
  // Overlay: x right, y down, the eye looking along +z. A face toward -z
  // faces the viewer.
  rr::set_projection_ortho(0, 0, kW, kH, 0);
  auto tri = [](double x, bool faces_plus_z) {
    model m = d3d_model_create_2();
    d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 0), prim_triangle_list);
    // (40, 0, 0) x (0, 40, 0) = (0, 0, 1600): this order faces +z.
    double pts[3][2] = {{x, 20}, {x + 40, 20}, {x, 60}};
    int order[3] = {0, 1, 2};
    if (!faces_plus_z) std::swap(order[1], order[2]);
    for (int k : order) d3d_model_vertex_texture_2(m, pts[k][0], pts[k][1], 0, 0, 0);
    d3d_model_primitive_end_2(m);
    return m;
  };
  model away = tri(10, true);
  model toward = tri(70, false);
  d3d_model_draw_2(away, prim_triangle_list, -1);
  d3d_model_draw_2(toward, prim_triangle_list, -1);
  Picture p = grab();
  EXPECT_EQ(p.at(15, 25)[0], 0);
  EXPECT_EQ(p.at(75, 25)[0], 255);
  d3d_model_destroy_2(away);
  d3d_model_destroy_2(toward);
}

TEST_F(Scene, RenderTargetStartsTransparentAndDrawsBackAsATexture) {
  int inner = rr::target_create(32, 32);
  ASSERT_TRUE(rr::target_set(inner));
  Picture fresh = grab();
  ASSERT_EQ(fresh.w, 32);
  EXPECT_EQ(fresh.at(5, 5)[3], 0);
  // Paint the top left quarter green into it.
  rr::set_projection_ortho(0, 0, 32, 32, 0);
  rr::set_culling(false);
  rr::set_depth_test(false);
  model quarter = d3d_create_floor(0, 0, 0, 16, 16, 0, 1, 1, 0x00FF00, 1);
  d3d_model_draw_2(quarter, prim_triangle_fan, -1);
  Picture painted = grab();
  EXPECT_EQ(painted.at(4, 4)[1], 255);
  EXPECT_EQ(painted.at(4, 28)[3], 0);
  // Draw it back over the whole main target, the right way up.
  rr::target_set(target);
  rr::set_projection_ortho(0, 0, kW, kH, 0);
  rr::clear(0x0000FF, 1);
  rr::set_alpha_test_ref(1);
  rr::set_blending(true);
  model full = d3d_create_floor(0, 0, 0, kW, kH, 0, 1, 1, 16777215, 1);
  d3d_model_draw_2(full, prim_triangle_fan, rr::target_texture(inner));
  Picture p = grab();
  EXPECT_EQ(p.at(20, 20)[1], 255);  // the green quarter, top left
  EXPECT_EQ(p.at(20, 20)[0], 0);
  EXPECT_EQ(p.at(20, 100)[0], 255);  // the clear rest shows the red behind
  EXPECT_EQ(p.at(100, 20)[0], 255);
  rr::target_free(inner);
  EXPECT_FALSE(rr::target_exists(inner));
  d3d_model_destroy_2(quarter);
  d3d_model_destroy_2(full);
}

TEST_F(Scene, TextInEachAlignment) {
  static int font = rr::font_load(rr::font_system_dir() + "/DejaVuSans.ttf", 14);
  ASSERT_TRUE(rr::font_exists(font));
  rr::set_projection_ortho(0, 0, kW, kH, 0);
  rr::set_depth_test(false);
  rr::set_alpha_test_ref(1);
  rr::set_blending(true);
  rr::TextStyle st;
  st.halign = rr::HAlign::left;
  rr::text_draw(font, 4, 4, "Año#\\#1", st);
  st.halign = rr::HAlign::centre;
  st.valign = rr::VAlign::middle;
  st.colour = 0x00FFFF;
  rr::text_draw(font, 64, 64, "¿Qué?", st);
  st.halign = rr::HAlign::right;
  st.valign = rr::VAlign::bottom;
  st.colour = 0xFF8000;
  st.xscale = st.yscale = 1.5;
  rr::text_draw(font, 124, 124, "Ñú", st);
  st = {};
  st.angle = 90;
  rr::text_draw(font, 10, 120, "up", st);
  EXPECT_TRUE(matches_reference(grab(), "text_alignment", CompareTolerance{10, 0.002}));
}

TEST_F(Scene, ScreenshotWritesAPngOfTheWindow) {
  rr::target_reset();
  rr::clear(0x00FF00, 1);
  testsupport::TempDir tmp("pobbel-shot");
  std::string path = (tmp / "shot.png").string();
  ASSERT_TRUE(rr::screenshot(path));
  Picture p;
  ASSERT_TRUE(load_picture(path, p));
  EXPECT_EQ(p.w, rr::window_width());
  EXPECT_EQ(p.at(1, 1)[1], 255);
  EXPECT_EQ(p.at(1, 1)[3], 255);
  std::filesystem::remove(path);
  rr::target_set(target);
}

}  // namespace

namespace {

TEST_F(Scene, LaterDrawInTheSamePlaneCoversEarlierWithDepthTestOn) {
  rr::set_projection_ortho(0, 0, kW, kH, 0);
  rr::set_depth_test(true);
  rr::set_culling(false);
  model under = d3d_create_floor(0, 0, 0, kW, kH, 0, 1, 1, 0x0000FF, 1);
  model over = d3d_create_floor(0, 0, 0, kW / 2, kH, 0, 1, 1, 0x00FF00, 1);
  d3d_model_draw_2(under, prim_triangle_fan, -1);
  d3d_model_draw_2(over, prim_triangle_fan, -1);
  Picture p = grab();
  EXPECT_EQ(p.at(10, 10)[1], 255);
  EXPECT_EQ(p.at(10, 10)[0], 0);
  EXPECT_EQ(p.at(100, 10)[0], 255);
  d3d_model_destroy_2(under);
  d3d_model_destroy_2(over);
}

}  // namespace
