// Lighting, ambient and alpha mode folded into shader mode codes, with the
// send cache and the fog fractions. Runs on the null backend, which takes
// every program, so the shader path is on as on a device with shaders.
#include "engine/render_state.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/globals.hpp"
#include "engine/shaders.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/renderer.hpp"

namespace rr = rt::render;

namespace {

constexpr double kUntouched = -100;

class RenderState : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::platform_reset();
    shaders_create();
    static_cast<RenderGlobals&>(global) = RenderGlobals{};
    global.shader_input = rr::shader_uniform(shd_normal, "input_values");
    rr::shader_set(shd_normal);
    ASSERT_TRUE(shader_path());
    mark();
  }
  void TearDown() override {
    rr::shader_reset();
    rt::platform_reset();
  }
  // Puts a value in the uniform that no send would make, to see whether a
  // later call sends at all.
  void mark() { rr::shader_set_uniform_f(global.shader_input, kUntouched); }
  double sent() { return rr::shader_uniform_value(shd_normal, global.shader_input); }
};

TEST_F(RenderState, StateFoldsIntoCodesWithTheRoomsFog) {
  struct Case {
    double lighting, ambient, alpha, snowy, beach, fog_enabled, expected;
  };
  const Case cases[] = {
      {1, 4210752, 0, 0, 0, 1, 0},   {1, 0, 0, 0, 0, 1, 1},       {0, 4210752, 0, 0, 0, 1, 2},
      {0, 4210752, 1, 0, 1, 1, 3.2}, {1, 4210752, 1, 0, 0, 1, 4}, {1, 0, 1, 0, 1, 1, 8.2},
      {1, 0, 1, 1, 1, 1, 8.1},  // snow wins over the beach
      {1, 0, 1, 1, 1, 0, 8},    // no fog while it is not allowed
  };
  for (const Case& c : cases) {
    global.shader_input_cur = -1;
    global.my_lighting = c.lighting;
    global.my_ambient = c.ambient;
    global.my_alpha = c.alpha;
    global.is_snowy = c.snowy;
    global.is_beach = c.beach;
    global.fog_is_enabled = c.fog_enabled;
    set_shader_values();
    EXPECT_DOUBLE_EQ(sent(), c.expected) << c.lighting << " " << c.ambient << " " << c.alpha;
    EXPECT_DOUBLE_EQ(global.shader_input_cur, std::floor(c.expected));
  }
}

TEST_F(RenderState, UnchangedCodeIsNotSentAgain) {
  d3d_set_lighting_2(1);
  EXPECT_DOUBLE_EQ(sent(), 0);
  mark();
  d3d_set_lighting_2(1);
  EXPECT_DOUBLE_EQ(sent(), kUntouched);
}

TEST_F(RenderState, DirectSendKeepsTheCacheSoTheSameCodeStaysUnsent) {
  d3d_set_lighting_2(1);  // code 0 sent and cached
  scr_set_shader_values(shader_mode_switch_gate);
  EXPECT_DOUBLE_EQ(sent(), 9);
  EXPECT_DOUBLE_EQ(global.shader_input_cur, 0);
  set_shader_values();  // computes 0, the cached code: nothing is sent
  EXPECT_DOUBLE_EQ(sent(), 9);
  // Clearing the cache makes the next computed code go out.
  global.shader_input_cur = -1;
  set_shader_values();
  EXPECT_DOUBLE_EQ(sent(), 0);
}

TEST_F(RenderState, SwitchAndGateSequenceResendsTheLitCode) {
  d3d_set_lighting_2(1);
  d3d_light_define_ambient_2(0);  // code 1 sent and cached
  EXPECT_DOUBLE_EQ(sent(), 1);
  scr_set_shader_values(shader_mode_switch_gate);
  d3d_light_define_ambient_2(4210752);  // 0 differs from the cached 1
  EXPECT_DOUBLE_EQ(sent(), 0);
}

TEST_F(RenderState, FogFractionIsAddedToDirectSends) {
  global.is_snowy = 1;
  scr_set_shader_values(shader_mode_switch_gate);
  EXPECT_NEAR(sent(), 9.1, 1e-12);
  global.fog_is_enabled = 0;
  scr_set_shader_values(shader_mode_hud_coin);
  EXPECT_DOUBLE_EQ(sent(), 7);
}

TEST_F(RenderState, AlphaModeSetsReferenceAndBlendingOnBothPaths) {
  for (auto kind : {rt::PlatformKind::linux_desktop, rt::PlatformKind::win8}) {
    rt::platform().kind = kind;
    scr_allow_alpha(1);
    EXPECT_DOUBLE_EQ(global.my_alpha, 1);
    scr_allow_alpha(0);
    EXPECT_DOUBLE_EQ(global.my_alpha, 0);
  }
}

TEST_F(RenderState, FixedFunctionPathLeavesTheRecordAndSendsNothing) {
  rt::platform().kind = rt::PlatformKind::win8;
  ASSERT_FALSE(shader_path());
  d3d_set_lighting_2(0);
  EXPECT_DOUBLE_EQ(global.my_lighting, 1);
  EXPECT_FALSE(rr::lighting());
  d3d_light_define_ambient_2(0);
  EXPECT_DOUBLE_EQ(global.my_ambient, 4210752);
  set_shader_values();
  scr_set_shader_values(5);
  EXPECT_DOUBLE_EQ(sent(), kUntouched);
  // A device without shaders takes the same path.
  rt::platform_reset();
  rt::platform().shaders = false;
  EXPECT_FALSE(shader_path());
}

TEST_F(RenderState, SendWithoutACurrentProgramDoesNothing) {
  rr::shader_reset();
  global.shader_input_cur = -1;
  d3d_set_lighting_2(0);
  EXPECT_DOUBLE_EQ(global.shader_input_cur, 2);  // computed and cached all the same
  EXPECT_DOUBLE_EQ(sent(), kUntouched);
}

}  // namespace
