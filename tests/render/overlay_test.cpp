// The frame passes: the world under the room camera, then the overlay over
// it; flat shapes, images and text through the overlay's plates and the
// renderer's shapes; the world image; the simulator's texts and screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/model.hpp"
#include "engine/quads.hpp"
#include "presentation/hud.hpp"
#include "presentation/plates.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/shapes.hpp"
#include "runtime/sim_hooks.hpp"
#include "support/image_compare.hpp"
#include "support/temp_dir.hpp"

namespace rr = rt::render;

namespace {

constexpr int kW = 200, kH = 120;

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl(kW, kH));
    ASSERT_EQ(rr::window_width(), kW);
    rr::set_screen_size(kW, kH);
    rr::world_image_enable(false);
    rr::set_culling(true);
    rr::set_depth_test(true);
    rr::set_lighting(false);
    rr::set_alpha_test(true);
    rr::set_alpha_test_ref(1);
    rr::set_blending(true);
    rr::set_draw_colour(0xFFFFFF);
    rr::set_draw_alpha(1);
  }
  static rr::Paint ink() { return {rr::draw_colour(), rr::draw_alpha()}; }
  // A green floor with a white square on it, seen by the room camera.
  void draw_world() {
    rr::set_projection_perspective(0, 0, 512, 0, -1, 0, 0, -1, 0, 32.93, double(kW) / kH, 1, 520);
    model ground = d3d_create_floor(-400, -400, 0, 400, 400, 0, 1, 1, 0x208020, 1);
    model spot = d3d_create_floor(-30, -30, 1, 30, 30, 1, 1, 1, 16777215, 1);
    d3d_model_draw_2(ground, prim_triangle_fan, -1);
    d3d_model_draw_2(spot, prim_triangle_fan, -1);
    d3d_model_destroy_2(ground);
    d3d_model_destroy_2(spot);
  }
  Picture grab() {
    rr::target_reset();
    Picture p;
    EXPECT_TRUE(grab_picture(p));
    return p;
  }
};

TEST_F(Frame, OverlayShapesOverTheWorld) {
  rr::frame_begin();
  draw_world();
  rr::overlay_begin();
  rr::set_draw_colour(0);
  rr::set_draw_alpha(0.5);
  draw_rounded_rect(10, 10, 110, 60, 16, false);
  rr::set_draw_alpha(1);
  rr::set_draw_colour(0x00FFFF);
  rr::shape_round_rectangle(120, 10, 190, 60, 12, true, ink());
  rr::set_draw_colour(0xFF0000);
  draw_filled_triangle(10, 110, 40, 70, 70, 110);
  rr::set_draw_colour(0x0000FF);
  draw_filled_circle(100, 90, 18);
  rr::shape_circle(150, 90, 18, true, ink());
  rr::set_draw_colour(0xFFFFFF);
  rr::shape_line(170, 70, 195, 115, 3, ink());
  rr::shape_rectangle(60, 20, 70, 30, true, ink());
  rr::TextStyle st;
  st.halign = rr::HAlign::centre;
  st.xscale = st.yscale = 0.5;
  rr::text_draw(fnt_medium(), 60, 30, "Pausa", st);
  EXPECT_TRUE(matches_reference(grab(), "overlay_over_world", CompareTolerance{10, 0.002}));
}

TEST_F(Frame, WorldImageIsDrawnByTheOverlayPass) {
  rr::world_image_enable(true);
  rr::world_image_resize(kW, kH);
  rr::frame_begin();
  draw_world();
  rr::overlay_begin();
  // Until the overlay draws it, the window shows nothing of the world.
  Picture before = grab();
  EXPECT_EQ(before.at(kW / 2, kH / 2)[1], 0);
  draw_image_rect(rr::world_image_texture(), 0, 0, kW, kH);
  Picture after = grab();
  EXPECT_EQ(after.at(kW / 2, kH / 2)[0], 255);  // the white spot, at the centre
  EXPECT_EQ(after.at(10, kH / 2)[1], 0x80);     // the green ground around it
  EXPECT_EQ(after.at(10, kH / 2)[0], 0x20);
  rr::world_image_enable(false);
}

TEST_F(Frame, ScreenOfAnotherShapeIsFittedWithBars) {
  rr::set_screen_size(100, 100);  // square, in a 200 x 120 window
  rr::frame_begin();
  rr::overlay_begin();
  draw_filled_rect(0, 0, 100, 100);
  Picture p = grab();
  EXPECT_EQ(p.at(kW / 2, kH / 2)[0], 255);
  EXPECT_EQ(p.at(10, kH / 2)[0], 0);  // the bar left of the square
  EXPECT_EQ(p.at(kW / 2 + 55, kH / 2)[0], 255);
  EXPECT_EQ(p.at(kW / 2 + 65, kH / 2)[0], 0);
}

TEST_F(Frame, SimulatorPrintsTheStepsTextsAndTakesItsPicture) {
  ASSERT_TRUE(rt::sim_screenshots_begin(kW, kH));
  rr::frame_begin();
  rr::overlay_begin();
  rr::text_draw(fnt_hud(), 12, 34.5, "Coins \"12\"#\\#1", rr::TextStyle{});
  rr::set_draw_colour(0x00FF00);
  draw_filled_rect(0, 0, 20, 20);
  std::ostringstream out;
  rt::sim_print_texts(out);
  EXPECT_EQ(out.str(), "text 12 34.5 \"Coins \\\"12\\\"#\\\\#1\"\n");
  testsupport::TempDir tmp("pobbel-sim-shot");
  std::string path = (tmp / "shot.png").string();
  ASSERT_TRUE(rt::sim_screenshot(path));
  Picture p;
  ASSERT_TRUE(load_picture(path, p));
  EXPECT_EQ(p.w, kW);
  EXPECT_EQ(p.at(5, 5)[1], 255);
  std::filesystem::remove(path);
  // The next frame starts a fresh record.
  rr::frame_begin();
  std::ostringstream none;
  rt::sim_print_texts(none);
  EXPECT_EQ(none.str(), "");
}

}  // namespace
