/*
 * Builds small models through the engine's d3d_model wrappers and checks the result in the
 * renderer's mesh store and draw log. A model is a handle: vertices go in between primitive begin
 * and end, and destroying it sets the caller's variable to -1. Tests that need the old handle
 * afterwards therefore copy it first.
 */
#include <gtest/gtest.h>

#include "engine/model.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/mesh.hpp"
#include "runtime/render/renderer.hpp"

namespace {

// Restores the platform even when a fatal check leaves the test early.
struct PlatformGuard {
  ~PlatformGuard() { rt::platform_reset(); }
};

TEST(ModelLayer, NormalColourWriterFillsTexcoordWhereTheFormatForcesOne) {
  struct Case {
    rt::PlatformKind kind;
    bool texcoord;
  };
  for (Case c :
       {Case{rt::PlatformKind::windows, false}, Case{rt::PlatformKind::linux_desktop, true},
        Case{rt::PlatformKind::macos, true}, Case{rt::PlatformKind::android, true}}) {
    PlatformGuard guard;
    rt::platform().kind = c.kind;
    model m = d3d_model_create_2();
    // The format asks for normal and colour but no texture coordinate, so one found in the mesh
    // was added by the platform's rule.
    d3d_model_primitive_begin_2(m, d3d_model_create_format_2(0, 1, 1), prim_triangle_list);
    d3d_model_vertex_normal_color_2(m, 1, 2, 3, 0, 0, 1, 255, 0.5);
    d3d_model_primitive_end_2(m);
    const auto* mesh = rt::render::mesh_get(m);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->format.texcoord, c.texcoord) << rt::platform_kind_name(c.kind);
    const auto& v = mesh->prims[0].vertices[0];
    if (c.texcoord) {
      // The caller gave no coordinate; the writer fills in the middle of the texture.
      EXPECT_FLOAT_EQ(v.u, 0.5f);
      EXPECT_FLOAT_EQ(v.v, 0.5f);
    }
    // Colour 255 has only its low byte set, which is red. Alpha 0.5 * 255 = 127.5 is stored as
    // 128.
    EXPECT_EQ(v.r, 255);
    EXPECT_EQ(v.b, 0);
    EXPECT_EQ(v.a, 128);
    d3d_model_destroy_2(m);
    EXPECT_EQ(m, -1);
  }
}

TEST(ModelLayer, DestroyedHandleIsNeverReused) {
  model a = d3d_model_create_2();
  model kept = a;
  d3d_model_destroy_2(a);
  model b = d3d_model_create_2();
  // Were the number handed out again, a stale copy would draw or destroy someone else's model.
  EXPECT_NE(b, kept);
  EXPECT_FALSE(rt::render::mesh_exists(kept));
  d3d_model_destroy_2(b);
}

TEST(ModelLayer, FreedOrUnbuiltModelDrawsAndDestroysAsNothing) {
  model m = d3d_model_create_2();
  d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 0), prim_triangle_list);
  for (int i = 0; i < 3; ++i) d3d_model_vertex_texture_2(m, i, 0, 0, 0, 0);
  d3d_model_primitive_end_2(m);
  model kept = m;
  rt::render::draw_log_clear();
  d3d_model_draw_2(m, prim_triangle_list, -1);
  EXPECT_EQ(rt::render::draw_log().model_draws, 1);
  d3d_model_destroy_2(m);
  EXPECT_EQ(m, -1);
  // One handle was never set and one is far beyond those given out; neither may add to the draw
  // count.
  model never = -1, stray = 1 << 20;
  d3d_model_draw_2(kept, prim_triangle_list, -1);
  d3d_model_draw_2(never, prim_triangle_list, -1);
  d3d_model_draw_2(stray, prim_triangle_list, -1);
  EXPECT_EQ(rt::render::draw_log().model_draws, 1);
  d3d_model_destroy_2(kept);  // a second destroy of the same model
  d3d_model_destroy_2(never);
  EXPECT_EQ(kept, -1);
  // Counts the whole store, so models left over from other tests would show up here too.
  EXPECT_EQ(rt::render::mesh_count_alive(), 0);
}

}  // namespace
