// Model draws that share their state go to GL together. Each scene here is
// drawn batched and one draw at a time, and the two pictures must be the
// same: state changed between draws, one model under two transforms, a
// model or texture freed while its draw still waits, the legacy mesh taking
// each draw's colour, a program's uniform changed between draws, and
// models drawn under their own ambient and uniform, each set back after, and
// the wrap switched around each draw, and blending, the alpha test and
// lighting switched around each draw. A mesh sent highest first keeps its
// picture.
#include <gtest/gtest.h>

#include <functional>

#include "engine/model.hpp"
#include "runtime/render/renderer.hpp"
#include "support/flat_state.hpp"
#include "support/image_compare.hpp"

namespace rr = rt::render;

namespace {

constexpr int kW = 128, kH = 64;

// A square from (0, 0) to (s, s) in one colour, as a triangle list.
model square(double s, uint32_t colour) {
  model m = d3d_model_create_2();
  d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 0), prim_triangle_list);
  const double v[6][2] = {{0, 0}, {s, 0}, {s, s}, {0, 0}, {s, s}, {0, s}};
  for (const auto& p : v)
    d3d_model_vertex_texture_color_2(m, p[0], p[1], 0, p[0] / s, p[1] / s, colour, 1);
  d3d_model_primitive_end_2(m);
  return m;
}

struct Drawn {
  Picture picture;
  rr::DrawLog log;
};

// Draws `scene` into a fresh target on a context made with or without
// batching, and reads the picture back.
Drawn draw_with(bool batch, const std::function<void()>& scene) {
  rr::shutdown();
  rr::InitOptions opt;
  opt.width = kW, opt.height = kH;
  opt.batch_models = batch;
  std::string error;
  Drawn run;
  if (!rr::init(opt, &error)) {
    ADD_FAILURE() << error;
    return run;
  }
  int target = rr::target_create(kW, kH);
  rr::target_set(target);
  rr::clear(0, 1);
  rr::draw_log_clear();
  testsupport::flat_state(kW, kH);
  rr::set_draw_colour(0xFFFFFF);
  rr::set_draw_alpha(1);
  scene();
  EXPECT_TRUE(grab_picture(run.picture));
  run.log = rr::draw_log();
  rr::target_reset();
  rr::target_free(target);
  return run;
}

class Batching : public ::testing::Test {
 protected:
  void TearDown() override {
    // Later tests in this program get the usual context back.
    rr::shutdown();
    ensure_test_gl();
  }
  // Both ways; the pictures must agree to the last bit.
  Picture both(const std::function<void()>& scene, bool expect_merged = true) {
    Drawn one = draw_with(false, scene);
    Drawn batched = draw_with(true, scene);
    EXPECT_EQ(one.log.model_draws, batched.log.model_draws);
    if (rr::models_batched() && expect_merged) {
      EXPECT_LT(batched.log.model_gl_draws, one.log.model_gl_draws);
    }
    EXPECT_TRUE(one.picture.rgba == batched.picture.rgba)
        << "the batched picture differs from the one drawn a model at a time";
    return batched.picture;
  }
};

bool is(const uint8_t* px, int r, int g, int b) {
  return std::abs(px[0] - r) <= 2 && std::abs(px[1] - g) <= 2 && std::abs(px[2] - b) <= 2;
}

TEST_F(Batching, OneModelUnderTwoTransformsAndAStateChangeBetweenDraws) {
  Picture p = both([] {
    model m = square(16, 0x0000FF);  // red
    rr::transform_set(rr::mat_translation(4, 4, 0));
    d3d_model_draw_2(m, prim_triangle_list, -1);
    rr::transform_set(rr::mat_translation(28, 4, 0));
    d3d_model_draw_2(m, prim_triangle_list, -1);
    // Half see-through from here: the third square blends over the second.
    rr::set_blending(true);
    rr::set_draw_alpha(0.5);
    model g = d3d_model_create_2();
    d3d_model_primitive_begin_2(g, d3d_model_create_format_2(1, 1, 0), prim_triangle_list);
    const double v[6][2] = {{0, 0}, {16, 0}, {16, 16}, {0, 0}, {16, 16}, {0, 16}};
    for (const auto& q : v) d3d_model_vertex_texture_color_2(g, q[0], q[1], 0, 0, 0, 0x00FF00, 0.5);
    d3d_model_primitive_end_2(g);
    rr::transform_set(rr::mat_translation(36, 12, 0));
    d3d_model_draw_2(g, prim_triangle_list, -1);
    rr::set_blending(false);
    rr::transform_set(rr::mat_translation(60, 4, 0));
    d3d_model_draw_2(m, prim_triangle_list, -1);
    d3d_model_destroy_2(m);
    d3d_model_destroy_2(g);
  });
  EXPECT_TRUE(is(p.at(10, 10), 255, 0, 0));
  EXPECT_TRUE(is(p.at(32, 8), 255, 0, 0));     // the second transform, not blended
  EXPECT_TRUE(is(p.at(40, 16), 128, 128, 0));  // green at half over red
  EXPECT_TRUE(is(p.at(48, 26), 0, 128, 0));    // green at half over black
  EXPECT_TRUE(is(p.at(66, 10), 255, 0, 0));
  EXPECT_TRUE(is(p.at(24, 10), 0, 0, 0));
}

TEST_F(Batching, ModelsAndTexturesFreedWhileTheirDrawsWait) {
  Picture p = both(
      [] {
        uint8_t blue[4] = {0, 0, 255, 255};
        int tex = rr::texture_from_pixels(blue, 1, 1);
        model a = square(16, 0xFFFFFF);
        rr::transform_set(rr::mat_translation(4, 4, 0));
        d3d_model_draw_2(a, prim_triangle_list, tex);
        // Freed with the draw still queued; what comes next may take their place.
        d3d_model_destroy_2(a);
        model b = square(8, 0xFFFFFF);
        rr::texture_free(tex);
        uint8_t yellow[4] = {255, 255, 0, 255};
        int tex2 = rr::texture_from_pixels(yellow, 1, 1);
        rr::transform_set(rr::mat_translation(40, 4, 0));
        d3d_model_draw_2(b, prim_triangle_list, tex2);
        d3d_model_destroy_2(b);
        rr::texture_free(tex2);
      },
      false);
  EXPECT_TRUE(is(p.at(18, 18), 0, 0, 255));  // the whole first square, blue
  EXPECT_TRUE(is(p.at(44, 8), 255, 255, 0));
  EXPECT_TRUE(is(p.at(50, 14), 0, 0, 0));  // the second is smaller
}

TEST_F(Batching, LegacyMeshTakesEachDrawsColour) {
  Picture p = both([] {
    model m = d3d_legacy_model_create();
    d3d_legacy_model_primitive_begin(m, prim_triangle_fan);
    const double v[4][2] = {{0, 0}, {12, 0}, {12, 12}, {0, 12}};
    for (const auto& q : v) d3d_legacy_model_vertex_texture(m, q[0], q[1], 0, 0, 0);
    d3d_legacy_model_primitive_end(m);
    // A second primitive in the same mesh, beside the first.
    d3d_legacy_model_primitive_begin(m, prim_triangle_fan);
    for (const auto& q : v) d3d_legacy_model_vertex_texture(m, q[0] + 14, q[1], 0, 0, 0);
    d3d_legacy_model_primitive_end(m);
    const uint32_t colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int i = 0; i < 3; ++i) {
      rr::set_draw_colour(colours[i]);
      rr::transform_set(rr::mat_translation(2, 2 + i * 20, 0));
      d3d_legacy_model_draw(m, -1);
    }
    d3d_legacy_model_free(m);
  });
  EXPECT_TRUE(is(p.at(6, 6), 255, 0, 0));
  EXPECT_TRUE(is(p.at(20, 6), 255, 0, 0));
  EXPECT_TRUE(is(p.at(6, 26), 0, 255, 0));
  EXPECT_TRUE(is(p.at(20, 46), 0, 0, 255));
}

TEST_F(Batching, ProgramUniformChangedBetweenDraws) {
  Picture p = both([] {
    const char* fs = R"(#version 330 core
in vec4 v_col;
uniform float shade;
out vec4 o_col;
void main() { o_col = vec4(v_col.rgb * shade, 1.0); }
)";
    int prog = rr::shader_create("shd_shade", "", fs);
    ASSERT_TRUE(rr::shader_is_compiled(prog));
    int shade = rr::shader_uniform(prog, "shade");
    rr::shader_set(prog);
    model m = square(12, 0xFFFFFF);
    const double values[3] = {1.0, 0.5, 0.5};
    for (int i = 0; i < 3; ++i) {
      rr::shader_set_uniform_f(shade, values[i]);
      rr::transform_set(rr::mat_translation(4 + i * 16, 4, 0));
      d3d_model_draw_2(m, prim_triangle_list, -1);
    }
    rr::shader_reset();
    d3d_model_destroy_2(m);
  });
  EXPECT_TRUE(is(p.at(8, 8), 255, 255, 255));
  EXPECT_TRUE(is(p.at(24, 8), 128, 128, 128));
  EXPECT_TRUE(is(p.at(40, 8), 128, 128, 128));
}

// A model that sets its own ambient and uniform and puts the usual ones
// back after it (as a bush does) leaves the next such model in its batch:
// the values set back wait for a draw that needs them.
TEST_F(Batching, StateSetAndSetBackAroundEachDrawKeepsTheirBatch) {
  Picture p = both([] {
    const char* fs = R"(#version 330 core
in vec4 v_lit_col;
uniform float shade;
out vec4 o_col;
void main() { o_col = vec4(v_lit_col.rgb * shade, 1.0); }
)";
    int prog = rr::shader_create("shd_lit_shade", "", fs);
    ASSERT_TRUE(rr::shader_is_compiled(prog));
    int shade = rr::shader_uniform(prog, "shade");
    rr::shader_set(prog);
    rr::set_lighting(true);
    rr::light_enable(0, false);
    rr::light_enable(1, false);
    auto usual = [&] {
      rr::set_ambient(0x404040);
      rr::shader_set_uniform_f(shade, 0.5);
    };
    usual();
    model m = square(12, 0xFFFFFF);
    for (int i = 0; i < 3; ++i) {
      rr::set_ambient(0xFFFFFF);
      rr::shader_set_uniform_f(shade, 1);
      rr::transform_set(rr::mat_translation(4 + i * 16, 4, 0));
      d3d_model_draw_2(m, prim_triangle_list, -1);
      usual();
      // Read back as set, though not yet sent.
      EXPECT_EQ(rr::shader_uniform_value(prog, shade), 0.5);
    }
    rr::transform_set(rr::mat_translation(52, 4, 0));
    d3d_model_draw_2(m, prim_triangle_list, -1);
    // The three went out together when the fourth needed the usual values.
    if (rr::models_batched()) EXPECT_EQ(rr::draw_log().model_gl_draws, 1);
    rr::shader_reset();
    rr::set_lighting(false);
    d3d_model_destroy_2(m);
  });
  for (int x : {8, 24, 40}) EXPECT_TRUE(is(p.at(x, 8), 255, 255, 255)) << x;
  EXPECT_TRUE(is(p.at(56, 8), 32, 32, 32));
}

// A model that draws its texture clamped and sets the wrap back after it
// (as a pine does) stays in one batch with the next such model; a model
// drawn under the wrap in force goes out apart.
TEST_F(Batching, WrapSwitchedAroundEachDrawKeepsTheirBatch) {
  Picture p = both([] {
    // Two texels, red then green; the squares read them twice over.
    uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    int tex = rr::texture_from_pixels(texels, 2, 1);
    model m = d3d_model_create_2();
    d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 0), prim_triangle_list);
    const double v[6][2] = {{0, 0}, {12, 0}, {12, 12}, {0, 0}, {12, 12}, {0, 12}};
    for (const auto& q : v)
      d3d_model_vertex_texture_color_2(m, q[0], q[1], 0, q[0] / 6, q[1] / 12, 0xFFFFFF, 1);
    d3d_model_primitive_end_2(m);
    rr::texture_set_repeat(true);
    for (int i = 0; i < 3; ++i) {
      rr::texture_set_repeat(false);
      rr::transform_set(rr::mat_translation(4 + i * 16, 4, 0));
      d3d_model_draw_2(m, prim_triangle_list, tex);
      rr::texture_set_repeat(true);
    }
    rr::transform_set(rr::mat_translation(52, 4, 0));
    d3d_model_draw_2(m, prim_triangle_list, tex);
    if (rr::models_batched()) EXPECT_EQ(rr::draw_log().model_gl_draws, 1);
    d3d_model_destroy_2(m);
    rr::texture_free(tex);
  });
  // Clamped: green from the middle on; repeated: red again past the middle.
  for (int x : {4, 20, 36}) {
    EXPECT_TRUE(is(p.at(x + 1, 8), 255, 0, 0)) << x;
    EXPECT_TRUE(is(p.at(x + 10, 8), 0, 255, 0)) << x;
  }
  EXPECT_TRUE(is(p.at(52 + 7, 8), 255, 0, 0));
}

// Models drawn blended and set back to opaque after each (as wind streaks
// are) stay in one batch; a model drawn under the switches in force goes out
// apart, and a switch turned while draws wait changes none of them.
TEST_F(Batching, SwitchesTurnedAroundEachDrawKeepTheirBatch) {
  Picture p = both([] {
    model red = square(60, 0x0000FF);
    model green = d3d_model_create_2();
    d3d_model_primitive_begin_2(green, d3d_model_create_format_2(1, 1, 0), prim_triangle_list);
    const double v[6][2] = {{0, 0}, {12, 0}, {12, 12}, {0, 0}, {12, 12}, {0, 12}};
    for (const auto& q : v)
      d3d_model_vertex_texture_color_2(green, q[0], q[1], 0, 0, 0, 0x00FF00, 0.4);
    d3d_model_primitive_end_2(green);
    rr::set_alpha_test(true);
    rr::set_alpha_test_ref(128);
    rr::transform_set(rr::mat_translation(2, 2, 0));
    d3d_model_draw_2(red, prim_triangle_list, -1);
    const int before = rr::draw_log().model_gl_draws;
    for (int i = 0; i < 3; ++i) {
      rr::set_blending(true);
      rr::set_alpha_test_ref(1);
      rr::set_lighting(true);
      rr::set_lighting(false);
      rr::transform_set(rr::mat_translation(4 + i * 16, 4, 0));
      d3d_model_draw_2(green, prim_triangle_list, -1);
      rr::set_alpha_test_ref(128);
      rr::set_blending(false);
    }
    // Under the switches in force: its alpha falls short of the test.
    rr::transform_set(rr::mat_translation(52, 4, 0));
    d3d_model_draw_2(green, prim_triangle_list, -1);
    if (rr::models_batched()) EXPECT_EQ(rr::draw_log().model_gl_draws - before, 2);
    // Queued opaque and red, then the switches turned before it goes out.
    rr::transform_set(rr::mat_translation(4, 30, 0));
    d3d_model_draw_2(green, prim_triangle_list, -1);
    rr::set_alpha_test_ref(1);
    rr::set_blending(true);
    rr::transform_identity();
    rr::Vertex quad[4] = {};
    const double corner[4][2] = {{70, 30}, {82, 30}, {82, 42}, {70, 42}};
    for (int k = 0; k < 4; ++k) {
      quad[k].x = static_cast<float>(corner[k][0]), quad[k].y = static_cast<float>(corner[k][1]);
      quad[k].r = 0, quad[k].g = 255, quad[k].b = 0, quad[k].a = 128;
    }
    rr::draw_vertices(prim_triangle_fan, quad, 4, -1);
    rr::set_blending(false);
    rr::set_alpha_test(false);
    d3d_model_destroy_2(red);
    d3d_model_destroy_2(green);
  });
  for (int x : {8, 24, 40}) EXPECT_TRUE(is(p.at(x, 8), 153, 102, 0)) << x;
  EXPECT_TRUE(is(p.at(56, 8), 255, 0, 0));  // dropped by the alpha test
  EXPECT_TRUE(is(p.at(8, 34), 255, 0, 0));  // the waiting draw kept its test
  EXPECT_TRUE(is(p.at(76, 34), 0, 128, 0));  // the shape blended over black
}

// Two overlapping squares in one mesh, the lower written first: sent highest
// first, the picture is the one drawn in the written order.
TEST_F(Batching, MeshSentHighestFirstKeepsItsPicture) {
  auto scene = [](bool top_first) {
    return [top_first] {
      model m = d3d_model_create_2();
      d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 0), prim_triangle_list);
      const double v[6][2] = {{0, 0}, {20, 0}, {20, 20}, {0, 0}, {20, 20}, {0, 20}};
      for (double z : {0.0, 10.0})
        for (const auto& q : v)
          d3d_model_vertex_texture_color_2(m, q[0] + z, q[1] + z, z, 0, 0,
                                           z > 0 ? 0x00FF00 : 0x0000FF, 1);
      d3d_model_primitive_end_2(m);
      if (top_first) rr::mesh_draw_top_first(m);
      rr::set_depth_test(true);
      rr::transform_set(rr::mat_translation(4, 4, 0));
      d3d_model_draw_2(m, prim_triangle_list, -1);
      rr::set_depth_test(false);
      d3d_model_destroy_2(m);
    };
  };
  Drawn written = draw_with(true, scene(false));
  Drawn sorted = draw_with(true, scene(true));
  EXPECT_TRUE(written.picture.rgba == sorted.picture.rgba);
  // Where they overlap, the one the depth test keeps shows in both.
  const uint8_t* px = sorted.picture.at(19, 19);
  EXPECT_TRUE(is(px, 255, 0, 0) || is(px, 0, 255, 0));
  EXPECT_TRUE(is(sorted.picture.at(6, 6), 255, 0, 0));
  EXPECT_TRUE(is(sorted.picture.at(32, 32), 0, 255, 0));
}

}  // namespace
