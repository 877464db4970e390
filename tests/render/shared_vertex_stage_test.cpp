// The game's programs on the renderer's vertex stage share one build of it
// where the GL allows. Each scene is drawn with the stage shared and with a
// stage per program; the two pictures must be the same to the last bit:
// the renderer's own program lit, unlit, textured and foggy among them, the
// game's world program in its modes, a receiver over the shadow map, flat
// shapes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/model.hpp"
#include "engine/quads.hpp"
#include "engine/shaders.hpp"
#include "runtime/render/renderer.hpp"
#include "support/image_compare.hpp"

namespace rr = rt::render;

namespace {

constexpr int kW = 96, kH = 96;

Picture draw_with(bool shared, const std::function<void(int target)>& scene) {
  rr::shutdown();
  rr::InitOptions opt;
  opt.width = kW, opt.height = kH;
  opt.share_vertex_stage = shared;
  std::string error;
  Picture p;
  if (!rr::init(opt, &error)) {
    ADD_FAILURE() << error;
    return p;
  }
  // The game's programs, built once, come back with every context.
  shaders_create();
  EXPECT_EQ(rr::vertex_stage_shared(), shared && rr::models_batched());
  int target = rr::target_create(kW, kH);
  rr::target_set(target);
  rr::clear(0x402010, 1);
  rr::set_projection_perspective(0, 0, 400, 0, -1, 0, 0, -1, 0, 40, 1, 1, 520);
  rr::transform_identity();
  rr::set_lighting(true);
  rr::light_define_direction(0, -1, -0.5, -2, 0xFFFFFF);
  rr::light_enable(0, true);
  rr::set_ambient(0x404040);
  rr::set_culling(false);
  rr::set_depth_test(true);
  rr::set_alpha_test(true);
  rr::set_alpha_test_ref(100);
  rr::set_blending(true);
  scene(target);
  EXPECT_TRUE(grab_picture(p));
  rr::shader_reset();
  rr::target_reset();
  rr::target_free(target);
  return p;
}

// A sheet with its normals leaning this way and that, partly see-through.
model sheet(double x, double y) {
  model m = d3d_model_create_2();
  d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 1), prim_triangle_list);
  const double v[6][2] = {{0, 0}, {60, 0}, {60, 60}, {0, 0}, {60, 60}, {0, 60}};
  for (int k = 0; k < 6; ++k)
    d3d_model_vertex_normal_texture_color_2(m, x + v[k][0], y + v[k][1], 0, v[k][0] / 60 - 0.5,
                                            v[k][1] / 60 - 0.5, 1, v[k][0] / 60, v[k][1] / 60,
                                            0x30C0FF - 0x100 * k, 0.5 + k * 0.1);
  d3d_model_primitive_end_2(m);
  return m;
}

int checker() {
  uint8_t texels[4 * 4 * 4];
  for (int i = 0; i < 16; ++i) {
    texels[i * 4] = static_cast<uint8_t>(i * 16);
    texels[i * 4 + 1] = static_cast<uint8_t>(255 - i * 8);
    texels[i * 4 + 2] = (i % 2) ? 255 : 40;
    texels[i * 4 + 3] = static_cast<uint8_t>(90 + i * 10);
  }
  return rr::texture_from_pixels(texels, 4, 4);
}

void both(const std::function<void(int target)>& scene) {
  Picture own_stages = draw_with(false, scene);
  Picture shared = draw_with(true, scene);
  EXPECT_TRUE(own_stages.rgba == shared.rgba)
      << "the picture on the shared vertex stage differs from the one on a stage per program";
}

class SharedVertexStage : public ::testing::Test {
 protected:
  void TearDown() override {
    rr::shutdown();
    ensure_test_gl();
  }
};

TEST_F(SharedVertexStage, TheRenderersOwnProgramLitUnlitTexturedAndFoggy) {
  both([](int) {
    int tex = checker();
    model m = sheet(-70, -70);
    d3d_model_draw_2(m, prim_triangle_list, tex);
    rr::set_lighting(false);
    rr::transform_set(rr::mat_translation(80, 0, 0));
    d3d_model_draw_2(m, prim_triangle_list, -1);
    rr::set_fog(true, 0x80FF80, 100, 500);
    rr::set_lighting(true);
    rr::transform_set(rr::mat_translation(0, 80, 0));
    d3d_model_draw_2(m, prim_triangle_list, tex);
    rr::set_fog(false, 0, 0, 1);
    rr::transform_identity();
    d3d_model_destroy_2(m);
    rr::texture_free(tex);
  });
}

TEST_F(SharedVertexStage, TheWorldProgramInItsModesAReceiverAndFlatShapes) {
  both([](int target) {
    int tex = checker();
    model m = sheet(-70, -70);
    const int input = rr::shader_uniform(shd_normal, "input_values");
    rr::shader_set(shd_normal);
    const double codes[4] = {0, 2, 10, 4.2};
    for (int k = 0; k < 4; ++k) {
      rr::shader_set_uniform_f(input, codes[k]);
      rr::transform_set(rr::mat_translation(k % 2 * 80, k / 2 * 80, 0));
      d3d_model_draw_2(m, prim_triangle_list, tex);
    }
    // A receiver over a map shadowed in one corner of the room.
    int map = rr::target_create(2048, 2048, false);
    rr::target_set(map);
    rr::clear(0, 0);
    rr::set_projection_ortho(-256, -256, 2048, 2048, 0);
    rr::set_depth_test(false);
    rr::set_lighting(false);
    rr::shader_reset();
    model blot = d3d_create_floor(-40, -40, 0, 0, 0, 0, 1, 1, 0, 1);
    d3d_model_draw_2(blot, prim_triangle_fan, -1);
    d3d_model_destroy_2(blot);
    rr::target_set(target);
    rr::set_projection_perspective(0, 0, 400, 0, -1, 0, 0, -1, 0, 40, 1, 1, 520);
    rr::set_depth_test(true);
    rr::set_lighting(true);
    const int stage = rr::shader_sampler(shd_shadows, "txtShadow");
    rr::texture_set_stage(stage, rr::target_texture(map));
    rr::shader_set(shd_shadows_beach);
    rr::transform_set(rr::mat_translation(20, 20, 5));
    d3d_model_draw_2(m, prim_triangle_list, tex);
    // Flat shapes over it all, unlit, under the world program.
    rr::shader_set(shd_normal);
    rr::shader_set_uniform_f(input, 2);
    rr::set_lighting(false);
    rr::set_depth_test(false);
    rr::set_projection_ortho(0, 0, kW, kH, 0);
    rr::transform_identity();
    rr::Vertex v[3];
    const float xy[3][2] = {{56, 50}, {92, 60}, {64, 92}};
    for (int k = 0; k < 3; ++k) {
      v[k].x = xy[k][0], v[k].y = xy[k][1], v[k].u = k * 0.5f, v[k].v = k == 2 ? 1.f : 0.f;
      v[k].r = static_cast<uint8_t>(80 * k), v[k].a = 200;
    }
    rr::draw_vertices(4, v, 3, tex);
    rr::draw_vertices(4, v, 3, -1);
    rr::shader_reset();
    rr::texture_set_stage(stage, -1);
    rr::target_free(map);
    d3d_model_destroy_2(m);
    rr::texture_free(tex);
  });
}

}  // namespace
