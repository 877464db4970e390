// The game's programs on a real GL context: they compile, the mode codes
// look as the render state means them, fog hazes the edges and the shadow
// receivers darken where the shadow map holds shadow.
#include <gtest/gtest.h>

#include "engine/globals.hpp"
#include "engine/model.hpp"
#include "engine/quads.hpp"
#include "engine/render_state.hpp"
#include "engine/shaders.hpp"
#include "runtime/loop.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "world/plants.hpp"

namespace rr = rt::render;

namespace {

constexpr int kW = 128, kH = 128;

class Programs : public ::testing::Test {
 protected:
  int target = -1;
  int input = -1;
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl());
    shaders_create();
    input = rr::shader_uniform(shd_normal, "input_values");
    target = rr::target_create(kW, kH);
    rr::target_set(target);
    rr::clear(0, 1);
    rr::set_projection_perspective(0, 0, 512, 0, -1, 0, 0, -1, 0, 32.93, 1, 1, 520);
    rr::transform_identity();
    rr::set_lighting(true);
    rr::light_define_direction(0, -1, -1, -2, 0xFFFFFF);
    rr::light_enable(0, true);
    rr::light_enable(1, false);
    rr::set_ambient(0x404040);
    rr::set_culling(true);
    rr::set_depth_test(true);
    rr::set_alpha_test(true);
    rr::set_alpha_test_ref(128);
    rr::set_blending(false);
  }
  void TearDown() override {
    rr::shader_reset();
    rr::target_reset();
    rr::target_free(target);
  }
  // A square whose normals lean away from the light, so lit differs from unlit.
  model square() {
    model m = d3d_model_create_2();
    d3d_model_primitive_begin_2(m, d3d_model_create_format_2(0, 1, 1), prim_triangle_list);
    double xs[4] = {200, -200, -200, 200}, ys[4] = {200, 200, -200, -200};
    for (int k : {0, 1, 2, 0, 2, 3})
      d3d_model_vertex_normal_color_2(m, xs[k], ys[k], 0, -1, 0, 0, 16777215, 1);
    d3d_model_primitive_end_2(m);
    return m;
  }
  Picture draw(int shader, double value) {
    rr::clear(0, 1);
    rr::shader_set(shader);
    if (value >= 0) rr::shader_set_uniform_f(input, value);
    model m = square();
    d3d_model_draw_2(m, prim_triangle_list, -1);
    d3d_model_destroy_2(m);
    rr::shader_reset();
    Picture p;
    EXPECT_TRUE(grab_picture(p));
    return p;
  }
};

TEST_F(Programs, AllSevenCompileAndTheShaderPathIsOn) {
  for (int s : {shd_normal, shd_shadows, shd_shadows_beach, shd_shadows_snow, shd_shadows_big_room,
                shd_shadows_big_room_beach, shd_shadows_big_room_snow})
    EXPECT_TRUE(rr::shader_is_compiled(s)) << s;
  EXPECT_TRUE(shader_path());
}

TEST_F(Programs, LitCodesMatchTheRenderersOwnLightingAndUnlitCodesDoNot) {
  Picture own = draw(-1, -1);
  int lit = own.at(64, 64)[1];
  EXPECT_NEAR(lit, 64, 2);  // ambient only: the normal looks away from the light
  for (double code : {0.0, 1.0, 4.0, 8.0})
    EXPECT_NEAR(draw(shd_normal, code).at(64, 64)[1], lit, 1) << code;
  for (double code : {2.0, 3.0}) EXPECT_EQ(draw(shd_normal, code).at(64, 64)[1], 255) << code;
  // The dark hedge is darker than plain lit; the coin never falls dark.
  EXPECT_LT(draw(shd_normal, 10).at(64, 64)[1], lit);
  EXPECT_GT(draw(shd_normal, 7).at(64, 64)[1], lit + 50);
}

// A dark hedge tree sends its own mode straight to the program; the model
// drawn after it (a coin, a vase) must get the mode the state asks for.
TEST_F(Programs, ADarkHedgeTreeLeavesTheStatesModeBehind) {
  global = Global{};
  global.shader_input = input;
  rr::shader_set(shd_normal);
  for (double lighting : {1.0, 0.0}) {
    SCOPED_TRACE(lighting);
    global.shader_input_cur = -1;
    d3d_set_lighting_2(lighting);
    const double mode = shader_mode_for_state();
    ASSERT_EQ(rr::shader_uniform_value(shd_normal, input), mode);
    auto* tree = rt::instance_create<obj_tree_trimmed>(0, 0);
    tree->dark = 1;
    tree->draw();
    EXPECT_EQ(rr::shader_uniform_value(shd_normal, input), mode);
    rt::instance_destroy(tree);
  }
  rt::game_shutdown();
  global = Global{};
}

TEST_F(Programs, FogHazesTheEdgesNotTheMiddle) {
  // On a dark base (no ambient, the light behind) the pale haze shows.
  rr::set_ambient(0);
  Picture dark = draw(shd_normal, 1);
  for (double fog : {1.1, 1.2}) {
    Picture hazy = draw(shd_normal, fog);
    EXPECT_EQ(hazy.at(64, 64)[0], dark.at(64, 64)[0]) << fog;
    EXPECT_GT(hazy.at(2, 2)[0], dark.at(2, 2)[0] + 15) << fog;
  }
}

TEST_F(Programs, ReceiverDarkensWhereTheMapHoldsShadow) {
  // The map: room point (x, y) at map pixel (x + 256, y + 256). Shadow on
  // the room's square (0, 0)-(100, 100) only.
  int map = rr::target_create(2048, 2048);
  rr::target_set(map);
  rr::set_projection_ortho(-256, -256, 2048, 2048, 0);
  rr::set_depth_test(false);
  rr::set_lighting(false);
  model blot = d3d_create_floor(0, 0, 0, 100, 100, 0, 1, 1, 0, 1);
  rr::set_culling(false);
  d3d_model_draw_2(blot, prim_triangle_fan, -1);
  d3d_model_destroy_2(blot);
  rr::target_set(target);
  rr::set_projection_perspective(0, 0, 512, 0, -1, 0, 0, -1, 0, 32.93, 1, 1, 520);
  rr::set_depth_test(true);
  int stage = rr::shader_sampler(shd_shadows, "txtShadow");
  ASSERT_GE(stage, 1);
  rr::texture_set_stage(stage, rr::target_texture(map));
  rr::set_lighting(false);
  Picture p = draw(shd_shadows, -1);
  // (50, 50) lies in the shadow, (-100, -100) outside it.
  int in = p.at(64 + 21, 64 + 21)[1], out = p.at(64 - 42, 64 - 42)[1];
  EXPECT_NEAR(out, 64, 2);
  EXPECT_LT(in, out - 20) << in << " " << out;
  rr::texture_set_stage(stage, -1);
  rr::target_free(map);
}

// The receivers share one build, which differs from shd_normal's only in
// reading the map: over an empty map each draws exactly what shd_normal
// draws lit with the receiver's fog.
TEST_F(Programs, ReceiversOverAnEmptyMapDrawShdNormalLitWithTheirFog) {
  int map = rr::target_create(2048, 2048, false);
  rr::target_set(map);
  rr::clear(0, 0);
  rr::target_set(target);
  int stage = rr::shader_sampler(shd_shadows, "txtShadow");
  ASSERT_GE(stage, 1);
  rr::texture_set_stage(stage, rr::target_texture(map));
  struct Case {
    int shader;
    double fog;
  } cases[] = {{shd_shadows, 0},          {shd_shadows_beach, 0.2},
               {shd_shadows_snow, 0.1},   {shd_shadows_big_room, 0},
               {shd_shadows_big_room_beach, 0.2}, {shd_shadows_big_room_snow, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shader);
    Picture receiver = draw(c.shader, -1);
    Picture normal = draw(shd_normal, 0 + c.fog);
    EXPECT_EQ(receiver.rgba, normal.rgba);
  }
  rr::texture_set_stage(stage, -1);
  rr::target_free(map);
}

// Unlit codes without fog hand shd_normal's flat shapes to the renderer's
// own program: the picture must be what shd_normal itself draws.
TEST_F(Programs, UnlitShapesDrawAsShdNormalDrawsThem) {
  global = Global{};
  global.shader_input = input;
  uint8_t texels[4 * 4 * 4];
  for (int i = 0; i < 16; ++i) {
    texels[i * 4] = static_cast<uint8_t>(i * 16);
    texels[i * 4 + 1] = 200;
    texels[i * 4 + 2] = static_cast<uint8_t>(255 - i * 9);
    texels[i * 4 + 3] = static_cast<uint8_t>(i * 17);
  }
  int tex = rr::texture_from_pixels(texels, 4, 4);
  rr::set_projection_ortho(0, 0, kW, kH, 0);
  rr::set_depth_test(false);
  rr::set_blending(true);
  // Each texel read as it stands, so the picture's middle shows one texel.
  rr::texture_set_interpolation(false);
  auto shape = [&](bool plain) {
    rr::clear(0x303030, 1);
    rr::shader_set(shd_normal);
    rr::shader_set_uniform_f(input, global.shader_input_cur);
    shader_input_changed();
    if (!plain) rr::shader_set_plain(shd_normal, false);
    rr::Vertex v[4];
    const float xy[4][2] = {{8, 8}, {120, 12}, {116, 120}, {4, 110}};
    for (int k = 0; k < 4; ++k) {
      v[k].x = xy[k][0], v[k].y = xy[k][1];
      v[k].u = k == 1 || k == 2 ? 1.f : 0.f, v[k].v = k >= 2 ? 1.f : 0.f;
      v[k].r = static_cast<uint8_t>(60 * k), v[k].g = 255, v[k].b = 128, v[k].a = 230;
    }
    rr::draw_vertices(6, v, 4, tex);
    rr::shader_reset();
    Picture p;
    EXPECT_TRUE(grab_picture(p));
    return p;
  };
  for (double code : {2.0, 3.0}) {
    SCOPED_TRACE(code);
    global.shader_input_cur = code;
    Picture as_the_engine_sets_it = shape(true);
    Picture through_shd_normal = shape(false);
    EXPECT_EQ(as_the_engine_sets_it.rgba, through_shd_normal.rgba);
  }
  // A lit code leaves the shapes to shd_normal: lit by nothing, they are dark.
  rr::set_ambient(0);
  rr::light_enable(0, false);
  global.shader_input_cur = 0;
  EXPECT_LT(shape(true).at(64, 64)[1], 20);
  rr::texture_free(tex);
  global = Global{};
}

TEST_F(Programs, BrokenProgramIsReportedAndLeavesTheRenderersOwn) {
  int bad = rr::shader_create("shd_broken", "", "#version 330 core\nvoid main() { nonsense; }\n");
  EXPECT_FALSE(rr::shader_is_compiled(bad));
  rr::shader_set(bad);
  EXPECT_EQ(rr::shader_current(), -1);
  EXPECT_NEAR(draw(bad, -1).at(64, 64)[1], 64, 2);  // drawn by the renderer's own program
}

}  // namespace
