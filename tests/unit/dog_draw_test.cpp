// The chains that place the dog's three parts: pivots, the swing against
// each other, the bob, the heading, the shrink and the lifts.
#include <gtest/gtest.h>

#include <cmath>

#include "core/player.hpp"

namespace {

struct P {
  double x, y, z;
};
P at(DogPart part, const DogPose& pose, P v) {
  dog_part_point(part, pose, v.x, v.y, v.z);
  return v;
}
void expect_near(P a, P b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST(DogDraw, AtRestThePivotsSitAlongTheHeadingWithTheLifts) {
  DogPose pose;
  pose.X = 100, pose.Y = 200;
  pose.h = 90;  // the head points up the screen: -y
  expect_near(at(DogPart::body, pose, {0, 0, 0}), {100, 200, 11.15 + 3.15}, "body origin");
  expect_near(at(DogPart::back_legs, pose, {0, 0, 0}), {100, 200 + 13.29, 11.15}, "back pivot");
  expect_near(at(DogPart::front_legs, pose, {0, 0, 0}), {100, 200 - 2.71, 11.15 + 3.15},
              "front pivot");
  // The soles, 11.15 below the pivots, stand on z and F above it.
  expect_near(at(DogPart::back_legs, pose, {0, 0, -11.15}), {100, 200 + 13.29, 0}, "back sole");
  EXPECT_NEAR(at(DogPart::front_legs, pose, {0, 0, -11.15}).z, 3.15, 1e-4);
  // Widened across the body by a quarter: model y 4 becomes 5 across.
  pose.h = 0;
  expect_near(at(DogPart::body, pose, {0, 4, 0}), {100, 205, 14.3}, "width");
  // The heading turns +x to (cos h, -sin h).
  pose.h = 30;
  P head = at(DogPart::body, pose, {10, 0, 0});
  EXPECT_NEAR(head.x - 100, 10 * std::cos(M_PI / 6), 1e-4);
  EXPECT_NEAR(head.y - 200, -10 * std::sin(M_PI / 6), 1e-4);
}

TEST(DogDraw, LegsSwingAgainstEachOtherAndEveryPartBobsBack) {
  DogPose pose;
  pose.r = 7;
  // The bob: 7/32 units back along the body, for all three.
  expect_near(at(DogPart::body, pose, {0, 0, 0}), {-0.21875, 0, 14.3}, "body bob");
  expect_near(at(DogPart::back_legs, pose, {0, 0, 0}), {-13.29 - 0.21875, 0, 11.15}, "back bob");
  expect_near(at(DogPart::front_legs, pose, {0, 0, 0}), {2.71 - 0.21875, 0, 14.3}, "front bob");
  // A paw below the pivot swings one way for the back legs and the other
  // way for the front legs, by the same 7 degrees.
  P back = at(DogPart::back_legs, pose, {0, 0, -10});
  P front = at(DogPart::front_legs, pose, {0, 0, -10});
  double back_dx = back.x - (-13.29 - 0.21875), front_dx = front.x - (2.71 - 0.21875);
  EXPECT_NEAR(std::fabs(back_dx), 10 * std::sin(7 * M_PI / 180), 1e-4);
  EXPECT_NEAR(back_dx, -front_dx, 1e-4);
  EXPECT_NEAR(back.z, front.z - 3.15, 1e-4);
}

TEST(DogDraw, BeachLiftShrinkAndFall) {
  DogPose pose;
  pose.F = dog_lift_beach;
  EXPECT_NEAR(at(DogPart::body, pose, {0, 0, 0}).z, 15.15, 1e-4);  // 0.85 higher
  EXPECT_NEAR(at(DogPart::back_legs, pose, {0, 0, 0}).z, 11.15, 1e-4);
  // A shrinking dog shrinks in all three axes alike, the height by sx.
  pose.F = dog_lift;
  pose.sx = pose.sy = 0.5;
  expect_near(at(DogPart::body, pose, {10, 4, 6}), {5, 2.5, 3 + 14.3}, "shrunk");
  // A falling dog is drawn |z| lower, every part alike.
  pose.sx = pose.sy = 1;
  pose.z = -40;
  EXPECT_NEAR(at(DogPart::back_legs, pose, {0, 0, -11.15}).z, -40, 1e-4);
  EXPECT_NEAR(at(DogPart::body, pose, {0, 0, 0}).z, -40 + 14.3, 1e-4);
}

}  // namespace
