// The two ways a platform holds a model, seen in the picture: the kind that
// rules a draw, and which vertices take the draw colour.
#include <gtest/gtest.h>

#include "engine/model.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/renderer.hpp"
#include "support/image_compare.hpp"

namespace rr = rt::render;

namespace {

constexpr int kW = 96, kH = 32;

class Platforms : public ::testing::Test {
 protected:
  int target = -1;
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl());
    target = rr::target_create(kW, kH);
    rr::target_set(target);
    rr::set_projection_ortho(0, 0, kW, kH, 0);
    rr::transform_identity();
    rr::set_lighting(false);
    rr::set_culling(false);
    rr::set_depth_test(false);
    rr::set_alpha_test(true);
    rr::set_alpha_test_ref(1);
    rr::set_blending(true);
    rr::set_draw_colour(0xFFFFFF);
    rr::set_draw_alpha(1);
  }
  void TearDown() override {
    rr::target_reset();
    rr::target_free(target);
    rt::platform_reset();
  }
  Picture grab() {
    Picture p;
    EXPECT_TRUE(grab_picture(p));
    return p;
  }
  // Two separate triangles, left and right; as a fan the first vertex also
  // joins the later ones across the middle.
  model two_triangles() {
    model m = d3d_model_create_2();
    d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 0), prim_triangle_list);
    const double v[6][2] = {{2, 2}, {30, 2}, {2, 30}, {66, 2}, {94, 2}, {94, 30}};
    for (const auto& p : v) d3d_model_vertex_texture_2(m, p[0], p[1], 0, 0, 0);
    d3d_model_primitive_end_2(m);
    return m;
  }
};

TEST_F(Platforms, DrawKindRulesOnBufferPlatformsAndTheBegunKindOnLegacyOnes) {
  struct Case {
    rt::PlatformKind kind;
    bool middle_covered;  // drawn as a fan
  };
  for (Case c : {Case{rt::PlatformKind::linux_desktop, true}, Case{rt::PlatformKind::windows, true},
                 Case{rt::PlatformKind::uwp, false}, Case{rt::PlatformKind::win8, false}}) {
    rt::platform().kind = c.kind;
    rr::clear(0, 1);
    model m = two_triangles();
    d3d_model_draw_2(m, prim_triangle_fan, -1);
    Picture p = grab();
    EXPECT_EQ(p.at(48, 4)[0] == 255, c.middle_covered) << rt::platform_kind_name(c.kind);
    EXPECT_EQ(p.at(6, 6)[0], 255);
    d3d_model_destroy_2(m);
  }
}

TEST_F(Platforms, UncolouredVerticesStayWhiteOnBuffersAndTakeTheDrawColourOnLegacy) {
  rr::set_draw_colour(0x0000FF);
  rr::set_draw_alpha(0.3);
  for (auto kind : {rt::PlatformKind::linux_desktop, rt::PlatformKind::uwp}) {
    rt::platform().kind = kind;
    rr::clear(0, 1);
    model m = two_triangles();
    d3d_model_draw_2(m, prim_triangle_list, -1);
    const uint8_t* px = grab().at(6, 6);
    if (rt::platform_legacy_models()) {
      EXPECT_NEAR(px[0], 77, 2);  // red at 0.3 over black
      EXPECT_EQ(px[1], 0);
    } else {
      EXPECT_EQ(px[0], 255);
      EXPECT_EQ(px[1], 255);
    }
    d3d_model_destroy_2(m);
  }
}

}  // namespace
