// Paths: following a closed or open path relative to the start position,
// with a path scale, a speed that changes every step, the end actions, and
// the direction of motion.
#include <gtest/gtest.h>

#include "runtime/loop.hpp"
#include "runtime/paths.hpp"
#include "runtime/room.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace {

struct obj_follower_test : rt::Entity {};
RT_TYPE(obj_follower_test, rt::Entity);

class PathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::game_shutdown();
    rt::rooms_reset();
    rt::paths_clear();
    rt::game_begin();
    // A 100 x 50 rectangle, clockwise on screen, starting at its top-left.
    square = rt::path_add("pth_test_square", {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, true);
    line = rt::path_add("pth_test_line", {{10, 10}, {40, 10}}, false);
  }
  void TearDown() override {
    rt::game_shutdown();
    rt::paths_clear();
  }
  int square = -1, line = -1;
};

TEST_F(PathTest, PointsLengthAndLookup) {
  EXPECT_EQ(rt::path_find("pth_test_square"), square);
  EXPECT_EQ(rt::path_find("pth_nothing"), -1);
  EXPECT_EQ(rt::path_get_number(square), 4);
  EXPECT_EQ(rt::path_get_point_x(square, 2), 100);
  EXPECT_EQ(rt::path_get_point_y(square, 2), 50);
  EXPECT_EQ(rt::path_get_point_x(square, 9), 0);       // out of range reads 0
  EXPECT_DOUBLE_EQ(rt::path_get_length(square), 300);  // the closing side counts
  EXPECT_DOUBLE_EQ(rt::path_get_length(line), 30);
  EXPECT_DOUBLE_EQ(rt::path_get_x(square, 0.5), 100);
  EXPECT_DOUBLE_EQ(rt::path_get_y(square, 0.5), 50);
  EXPECT_EQ(rt::path_get_number(-1), 0);
}

TEST_F(PathTest, RelativeScaledClosedPathGoesRoundWithDirection) {
  auto* e = rt::instance_create<obj_follower_test>(500, 400);
  rt::path_start(*e, square, 6, rt::PathEnd::continue_, false);
  e->path_scale = 0.5;  // a placement setting after the start: 50 x 25
  rt::game_step();
  EXPECT_DOUBLE_EQ(e->x, 506);
  EXPECT_DOUBLE_EQ(e->y, 400);
  EXPECT_DOUBLE_EQ(e->direction, 0);
  for (int i = 0; i < 9; ++i) rt::game_step();  // 60 along: 10 down the right side
  EXPECT_DOUBLE_EQ(e->x, 550);
  EXPECT_NEAR(e->y, 410, 1e-9);
  EXPECT_DOUBLE_EQ(e->direction, 270);  // moving down the screen
  // Round the 150-unit loop: after 25 steps in all it is back at the start.
  for (int i = 0; i < 15; ++i) rt::game_step();
  EXPECT_NEAR(e->x, 500, 1e-9);
  EXPECT_NEAR(e->y, 400, 1e-9);
  // And it keeps going.
  e->path_speed = 3;  // speed may change every step
  rt::game_step();
  EXPECT_NEAR(e->x, 503, 1e-9);
  EXPECT_EQ(e->path_index, square);
  // Speed 0 stands still.
  e->path_speed = 0;
  rt::game_step();
  EXPECT_NEAR(e->x, 503, 1e-9);
}

TEST_F(PathTest, OpenPathEndActions) {
  struct Case {
    rt::PathEnd end;
    double x_after;  // x after 7 steps of 5 units on the 30-unit line, started at x 0
    bool still_on_path;
  };
  const Case cases[] = {
      {rt::PathEnd::stop, 30, false},
      {rt::PathEnd::restart, 5, true},     // 35 along: back to the start, 5 in
      {rt::PathEnd::continue_, 35, true},  // goes on from the end
      {rt::PathEnd::reverse, 25, true},    // bounced back 5
  };
  for (const Case& c : cases) {
    auto* e = rt::instance_create<obj_follower_test>(0, 0);
    rt::path_start(*e, line, 5, c.end, false);
    for (int i = 0; i < 7; ++i) rt::game_step();
    EXPECT_NEAR(e->x, c.x_after, 1e-9) << static_cast<int>(c.end);
    EXPECT_EQ(e->path_index >= 0, c.still_on_path) << static_cast<int>(c.end);
    rt::instance_destroy(e);
  }
  // Absolute: the path lies where its points say.
  auto* a = rt::instance_create<obj_follower_test>(300, 300);
  rt::path_start(*a, line, 1, rt::PathEnd::stop, true);
  EXPECT_EQ(a->x, 10);
  EXPECT_EQ(a->y, 10);
  // A missing path ends any path the instance had.
  rt::path_start(*a, 77, 1, rt::PathEnd::stop, false);
  EXPECT_EQ(a->path_index, -1);
}

TEST(PathMath, DirectionsAreCounterClockwiseWithYDown) {
  EXPECT_DOUBLE_EQ(rt::point_direction(0, 0, 10, 0), 0);
  EXPECT_DOUBLE_EQ(rt::point_direction(0, 0, 0, -10), 90);
  EXPECT_DOUBLE_EQ(rt::point_direction(0, 0, -10, 0), 180);
  EXPECT_DOUBLE_EQ(rt::point_direction(0, 0, 0, 10), 270);
  EXPECT_NEAR(rt::lengthdir_x(10, 90), 0, 1e-12);
  EXPECT_DOUBLE_EQ(rt::lengthdir_y(10, 90), -10);
}

}  // namespace
