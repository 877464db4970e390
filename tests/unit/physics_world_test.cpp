// The physics world on real Box2D: units, deferral of pushes, pause, and the
// calibration that makes the game's own numbers give its behaviour.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/physics/physics.hpp"

using namespace rt::phys;

namespace {

struct Ground {
  double factor;
  double damping;
};
constexpr Ground kPlain{0.75, 0.5};
constexpr Ground kBush{0.75, 3};

// One game step of a dog run by the controller: ground effects in the step
// handler, the steering impulse, then the physics update.
void run_step(World& w, Body dog, Ground g, double impulse_x) {
  w.set_velocity(dog, w.vx(dog) * g.factor, w.vy(dog) * g.factor);
  w.set_linear_damping(dog, g.damping);
  if (impulse_x != 0) w.apply_impulse(dog, w.x(dog), w.y(dog), impulse_x, 0);
  w.step();
}

class PhysicsWorld : public ::testing::Test {
 protected:
  void SetUp() override { w.setup(0, 0, 5, 30); }
  World w;
};

TEST_F(PhysicsWorld, FullRunPassesTheVaseAndBombThresholds) {
  Body dog = w.create(dog_body(), 100, 100);
  int first_above[3] = {-1, -1, -1};  // 5, 6, 7
  double speed = 0;
  for (int step = 1; step <= 60; ++step) {
    run_step(w, dog, kPlain, 0.85);
    speed = w.speed(dog);
    for (int i = 0; i < 3; ++i)
      if (first_above[i] < 0 && speed > 5 + i) first_above[i] = step;
  }
  EXPECT_NEAR(speed, 7.5, 0.02);
  EXPECT_EQ(first_above[0], 4);
  EXPECT_EQ(first_above[1], 6);
  EXPECT_EQ(first_above[2], 9);
  // Moving right in room units: x grows by the speed each step.
  double x0 = w.x(dog);
  run_step(w, dog, kPlain, 0.85);
  EXPECT_NEAR(w.x(dog) - x0, w.speed(dog), 0.01);
}

TEST_F(PhysicsWorld, IceRunsFasterAndCoasts) {
  Body dog = w.create(dog_body(), 100, 100);
  int above7 = -1;
  for (int step = 1; step <= 60; ++step) {
    double f = w.speed(dog) > 6 ? 0.75 : 0.9;
    run_step(w, dog, Ground{f, 0.01}, 0.85);
    if (above7 < 0 && w.speed(dog) > 7) above7 = step;
  }
  EXPECT_EQ(above7, 5);
  EXPECT_NEAR(w.speed(dog), 7.99, 0.01);
  // Let go: on ice the dog still slides 20 steps later.
  for (int step = 0; step < 20; ++step) run_step(w, dog, Ground{0.9, 0.01}, 0);
  EXPECT_GT(w.speed(dog), 0.5);
}

TEST_F(PhysicsWorld, BushKeepsTheDogBelowTheVaseSpeed) {
  Body dog = w.create(dog_body(), 100, 100);
  for (int step = 0; step < 60; ++step) run_step(w, dog, kBush, 0.85);
  EXPECT_NEAR(w.speed(dog), 2 / (1.1 - 0.75), 0.02);
  EXPECT_LT(w.speed(dog), 7);
}

TEST_F(PhysicsWorld, ForceOfOneUpdateMatchesTheCalibration) {
  Body dog = w.create(dog_body(), 100, 100);
  w.set_linear_damping(dog, 0);
  w.apply_force(dog, 100, 100, 0, 7.5);
  w.apply_force(dog, 100, 100, 0, 2.5);  // forces add up
  w.step();
  EXPECT_NEAR(w.vy(dog), 10 * 0.0784, 0.002);
  // A force lasts one update only.
  w.step();
  EXPECT_NEAR(w.vy(dog), 10 * 0.0784, 0.002);
}

TEST_F(PhysicsWorld, PushesWaitForTheNextUpdateAndPauseDropsThem) {
  Body dog = w.create(dog_body(), 0, 0);
  w.apply_impulse(dog, 0, 0, 0.85, 0);
  EXPECT_EQ(w.vx(dog), 0);  // not before the update
  w.set_paused(true);
  w.step();
  EXPECT_EQ(w.vx(dog), 0);
  EXPECT_EQ(w.x(dog), 0);
  w.set_paused(false);
  w.step();
  EXPECT_EQ(w.vx(dog), 0);  // dropped while paused, not saved up
  w.set_linear_damping(dog, 0);
  w.apply_impulse(dog, 0, 0, 0.85, 0);
  w.step();
  EXPECT_NEAR(w.vx(dog), 2, 1e-4);
}

TEST_F(PhysicsWorld, VelocityAndPositionRoundTripInRoomUnits) {
  Body b = w.create(dog_body(), 321.5, -40.25);
  EXPECT_NEAR(w.x(b), 321.5, 1e-3);
  EXPECT_NEAR(w.y(b), -40.25, 1e-3);
  w.set_velocity(b, 3, -4);
  EXPECT_NEAR(w.vx(b), 3, 1e-5);
  EXPECT_NEAR(w.speed(b), 5, 1e-5);
  w.set_linear_damping(b, 0);
  w.step();
  EXPECT_NEAR(w.x(b), 324.5, 1e-3);
  EXPECT_NEAR(w.y(b), -44.25, 1e-3);
}

TEST_F(PhysicsWorld, AngleCountsAgainstTheTurnAngle) {
  BodyDesc d;
  d.kind = BodyKind::dynamic_body;
  Shape bar;
  bar.half_w = 20;
  bar.half_h = 2;
  d.shapes.push_back(bar);
  Body b = w.create(d, 0, 0, 30);
  EXPECT_NEAR(w.angle(b), 30, 1e-4);
  // A body angle of 90 turns the long side onto +y, downward on screen:
  // what the game calls a turn of -90.
  w.set_angle(b, 90);
  EXPECT_TRUE(w.overlaps_box(b, 0, 0, 0, 15, 1, 1, 0));
  EXPECT_FALSE(w.overlaps_box(b, 0, 0, 15, 0, 1, 1, 0));
  // A box turned by the turn angle 45 points up and to the right on screen.
  Body up_right = w.create(dog_body(), 14, -14);
  EXPECT_TRUE(w.overlaps_box(up_right, 0, 0, 0, 0, 10, 1, 45));
  EXPECT_FALSE(w.overlaps_box(up_right, 0, 0, 0, 0, 10, 1, -45));
}

TEST_F(PhysicsWorld, OverlapOfAMovedBody) {
  Body dog = w.create(dog_body(), 0, 0);
  Body vase = w.create(wall_body(8, 8), 30, 0);
  EXPECT_FALSE(w.overlaps(dog, 0, 0, vase));
  EXPECT_TRUE(w.overlaps(dog, 10.5, 0, vase));  // 12 + 8 = 20 apart at most
  EXPECT_FALSE(w.overlaps(dog, 9.5, 0, vase));
  EXPECT_EQ(w.overlapping(dog, 11, 0), std::vector<Body>{vase});
  w.set_active(vase, false);
  EXPECT_TRUE(w.overlapping(dog, 11, 0).empty());  // gone from the world
  EXPECT_TRUE(w.overlaps(dog, 11, 0, vase));       // its shape still answers
}

TEST_F(PhysicsWorld, WallsStopTheDogAndInactiveWallsDoNot) {
  Body dog = w.create(dog_body(), 0, 0);
  Body wall = w.create(wall_body(16, 64), 64, 0);
  for (int i = 0; i < 40; ++i) run_step(w, dog, kPlain, 0.85);
  EXPECT_LT(w.x(dog), 64 - 16 - 12 + 1.0);
  w.set_active(wall, false);
  for (int i = 0; i < 40; ++i) run_step(w, dog, kPlain, 0.85);
  EXPECT_GT(w.x(dog), 100);
}

TEST_F(PhysicsWorld, TouchingListsTheBodiesInContact) {
  Body dog = w.create(dog_body(), 0, 0);
  Body post = w.create(wall_body(4, 4), 40, 0);
  Body far = w.create(wall_body(4, 4), 400, 0);
  EXPECT_TRUE(w.touching(dog).empty());
  for (int i = 0; i < 20; ++i) run_step(w, dog, kPlain, 0.85);
  EXPECT_EQ(w.touching(dog), std::vector<Body>{post});
  EXPECT_EQ(w.touching(post), std::vector<Body>{dog});
  EXPECT_TRUE(w.touching(far).empty());
  w.set_active(post, false);
  EXPECT_TRUE(w.touching(dog).empty());
}

TEST_F(PhysicsWorld, InactiveBodyHoldsStillAndHandlesAreNotReused) {
  Body a = w.create(dog_body(), 0, 0);
  w.set_active(a, false);
  EXPECT_FALSE(w.active(a));
  w.set_velocity(a, 5, 0);
  w.apply_impulse(a, 0, 0, 1, 0);
  w.step();
  EXPECT_EQ(w.x(a), 0);
  w.destroy(a);
  EXPECT_FALSE(w.exists(a));
  w.destroy(a);  // twice is harmless
  Body b = w.create(dog_body(), 0, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(w.count(), 1);
  // Asking about a dead handle answers zeros, never crashes.
  EXPECT_EQ(w.vx(a), 0);
  w.apply_force(a, 0, 0, 1, 1);
  w.set_position(-1, 1, 1);
  w.clear();
  EXPECT_EQ(w.count(), 0);
  EXPECT_FALSE(w.exists(b));
}

TEST_F(PhysicsWorld, BadShapesAndNumbersAreRefused) {
  BodyDesc d;
  d.kind = BodyKind::dynamic_body;
  Shape line;
  line.kind = ShapeKind::polygon;
  line.points = {0, 0, 1, 1, 2, 2};  // collinear
  d.shapes.push_back(line);
  Body b = w.create(d, 0, 0);
  EXPECT_TRUE(w.exists(b));
  w.apply_impulse(b, 0, 0, NAN, 1);
  w.apply_force(b, 0, 0, INFINITY, 0);
  w.step();
  EXPECT_TRUE(std::isfinite(w.x(b)));
}

}  // namespace
