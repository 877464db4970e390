// Handles sharing one GL program: each draws with its own float values, in
// whatever order their draws are queued, and after a lost context too.
#include <gtest/gtest.h>

#include "engine/model.hpp"
#include "engine/quads.hpp"
#include "runtime/render/renderer.hpp"
#include "support/flat_state.hpp"
#include "support/image_compare.hpp"

namespace rr = rt::render;

namespace {

constexpr int kSide = 64;

// Red shows `level`, green `extra`.
const char* kShowValues = R"(#version 330 core
uniform float level;
uniform float extra;
out vec4 o_col;
void main() { o_col = vec4(level, extra, 0.0, 1.0); }
)";

class SharedProgram : public ::testing::Test {
 protected:
  int target = -1;
  int base = -1, other = -1;
  int level = -1, extra = -1;
  model squares[4] = {};
  void SetUp() override {
    // Kept until the end: freeing a model sends the draws queued with it.
    for (int col = 0; col < 4; ++col)
      squares[col] = d3d_create_floor(col * 16, 0, 0, col * 16 + 16, kSide, 0, 1, 1, 16777215, 1);
    ASSERT_TRUE(ensure_test_gl(kSide, kSide));
    base = rr::shader_create("t_values", "", kShowValues);
    other = rr::shader_create_sharing(base, "t_values_other", {{"level", 0.5}});
    ASSERT_TRUE(rr::shader_is_compiled(base));
    ASSERT_TRUE(rr::shader_is_compiled(other));
    level = rr::shader_uniform(base, "level");
    extra = rr::shader_uniform(base, "extra");
    target = rr::target_create(kSide, kSide, false);
    prepare();
  }
  void TearDown() override {
    rr::shader_reset();
    rr::target_reset();
    rr::target_free(target);
    for (model m : squares) d3d_model_destroy_2(m);
  }
  void prepare() {
    rr::target_set(target);
    rr::clear(0, 1);
    testsupport::flat_state(kSide, kSide);
  }
  // The model square in column `col` of four, drawn under `shader`.
  void square(int shader, int col) {
    rr::shader_set(shader);
    d3d_model_draw_2(squares[col], prim_triangle_fan, -1);
  }
  static void set(int handle, double v) { rr::shader_set_uniform_f(handle, v); }
};

TEST_F(SharedProgram, EachHandleDrawsWithItsOwnValuesInAnyOrder) {
  rr::shader_set(base);
  set(level, 1.0);
  set(extra, 1.0);
  square(base, 0);
  square(other, 1);
  // Back on the base with a value it holds already (nothing to send),
  // queued, then changed: the queued draw keeps the value it was drawn under.
  rr::shader_set(base);
  set(level, 1.0);
  square(base, 2);
  set(level, 0.25);
  square(base, 3);
  rr::shader_reset();
  Picture p;
  ASSERT_TRUE(grab_picture(p));
  struct Case {
    int col, red, green;
  } cases[] = {{0, 255, 255}, {1, 128, 0}, {2, 255, 255}, {3, 64, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    EXPECT_NEAR(p.at(c.col * 16 + 8, 32)[0], c.red, 1);
    // What only the base set reads as GL's zero on the other handle.
    EXPECT_NEAR(p.at(c.col * 16 + 8, 32)[1], c.green, 1);
  }
  EXPECT_DOUBLE_EQ(rr::shader_uniform_value(other, level), 0.5);
  EXPECT_DOUBLE_EQ(rr::shader_uniform_value(other, extra), 0);
}

TEST_F(SharedProgram, ValuesSetOnTheOtherHandleStayItsOwn) {
  rr::shader_set(other);
  set(extra, 0.75);
  rr::shader_set(base);
  set(level, 0.25);
  square(other, 0);
  square(base, 1);
  rr::shader_reset();
  Picture p;
  ASSERT_TRUE(grab_picture(p));
  EXPECT_NEAR(p.at(8, 32)[0], 128, 1);
  EXPECT_NEAR(p.at(8, 32)[1], 191, 1);
  EXPECT_NEAR(p.at(24, 32)[0], 64, 1);
  EXPECT_NEAR(p.at(24, 32)[1], 0, 1);
}

TEST_F(SharedProgram, BothComeBackAfterALostContext) {
  rr::shader_set(base);
  set(level, 1.0);
  rr::shader_reset();
  rr::target_reset();
  rr::shutdown();
  ASSERT_TRUE(ensure_test_gl(kSide, kSide));
  ASSERT_TRUE(rr::shader_is_compiled(other));
  prepare();
  square(other, 0);
  square(base, 1);
  rr::shader_reset();
  Picture p;
  ASSERT_TRUE(grab_picture(p));
  EXPECT_NEAR(p.at(8, 32)[0], 128, 1);
  EXPECT_NEAR(p.at(24, 32)[0], 255, 1);
}

}  // namespace
