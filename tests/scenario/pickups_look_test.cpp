// How the pickups look: the sparkles' pulse, foods eaten in an earlier run
// standing see-through, and the shared spin standing still in a pause.
#include <gtest/gtest.h>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "models/pickups/generic_quads.hpp"
#include "runtime/loop.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/collectable.hpp"
#include "world/sparkle.hpp"

namespace {

// Fixture for tests that create pickups directly and call their step and draw by hand. The world
// and the globals are reset both before and after each test, so nothing set here reaches the next
// one.
class Looks : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::game_shutdown();
    global = Global{};
    rt::random_set_seed(7);
    // Each texture gets its own number, so comparing my_texture tells exactly which one was
    // picked.
    global.txt_white = 11;
    global.txt_white_alpha = 12;
    global.txt_french_fries = 13;
    global.txt_french_fries_alpha = 14;
    global.txt_gray = 15;
    global.mod_sparkle = scr_mod_generic_floor();
  }
  void TearDown() override {
    rt::game_shutdown();
    global = Global{};
  }
};

TEST_F(Looks, SparklesSwingBetweenMinusHalfAndOneAndHideAtZero) {
  for (int n = 0; n < 20; ++n) {
    auto* s = rt::instance_create<obj_sparkle>(100, 100);
    EXPECT_GE(s->sparkle_scale, -1);
    EXPECT_LT(s->sparkle_scale, 1);
    // Worked out before the step, because the step changes the scale. A start of -0.8 gives -0.7,
    // below -0.5, so an offset is rolled; a start of 0.2 gives none.
    const bool rolls_first = s->sparkle_scale + 0.1 < -0.5;
    s->step();
    EXPECT_EQ(s->random_x != 0 || s->random_y != 0, rolls_first) << s->sparkle_scale;
    // Both start outside the reachable range, so the first sample replaces them.
    double lo = 10, hi = -10;
    // From any start the swing is settled within one climb.
    for (int i = 0; i < 90; ++i) {
      s->step();
      // The early steps are left out, since a start near -1 would drag the low end below the
      // settled swing.
      if (i >= 30) {
        lo = std::min(lo, s->sparkle_scale);
        hi = std::max(hi, s->sparkle_scale);
      }
      EXPECT_GE(s->random_x, -4);
      EXPECT_LT(s->random_x, 4);
      // Without the clearing, an earlier visible draw would still be counted while the scale is
      // zero or less.
      rt::render::draw_log_clear();
      s->draw();
      EXPECT_EQ(rt::render::draw_log().model_draws > 0, s->sparkle_scale > 0);
    }
    // The swing may turn up to one step of 0.1 away from its limit; the tiny extra absorbs
    // rounding.
    EXPECT_NEAR(lo, -0.5, 0.1 + 1e-9);
    EXPECT_NEAR(hi, 1, 0.1 + 1e-9);
    EXPECT_LE(s->sparkle_rotate, 360);
  }
}

TEST_F(Looks, SparklesStandStillInAPause) {
  auto* s = rt::instance_create<obj_sparkle>(100, 100);
  const double scale = s->sparkle_scale, turn = s->sparkle_rotate;
  global.pause = 1;
  for (int i = 0; i < 10; ++i) s->step();
  EXPECT_EQ(s->sparkle_scale, scale);
  EXPECT_EQ(s->sparkle_rotate, turn);
}

TEST_F(Looks, FoodsEatenBeforeStandSeeThroughAndFloatOnTheBeach) {
  auto* ctl = rt::instance_create<obj_controller>(0, 0);
  ctl->level_food = {0, 0, 1, 1};
  // The fields are set before room_start, which already picks a texture from them: the dark
  // sandwich is gray before any draw.
  auto make = [](int food, double z, bool dark) {
    auto* f = rt::instance_create<obj_collectable>(100 + 50 * food, 100);
    f->food = food;
    f->z = z;
    f->dark = dark;
    f->room_start();
    return f;
  };
  auto* apple = make(food_apple, 0, false);
  auto* dark_sandwich = make(food_sandwich, 0, true);
  auto* fries = make(food_french_fries, 5, false);
  EXPECT_EQ(dark_sandwich->my_texture, global.txt_gray);
  global.is_beach = 1;
  for (auto* f : {apple, dark_sandwich, fries}) f->draw();
  EXPECT_EQ(apple->my_texture, global.txt_white);
  EXPECT_EQ(apple->depth, 0);
  EXPECT_EQ(apple->z, 0) << "an opaque food never rises";
  EXPECT_EQ(dark_sandwich->my_texture, global.txt_white_alpha) << "dark or not";
  EXPECT_EQ(dark_sandwich->depth, -51);
  EXPECT_EQ(dark_sandwich->z, 20) << "it floats above the water";
  EXPECT_EQ(fries->my_texture, global.txt_french_fries_alpha);
  EXPECT_EQ(fries->z, 5) << "a food placed above the ground keeps its height";

  // In the promo trailer every food draws as it is.
  global.trailer = 1;
  // A new sandwich is needed, as the first one already holds its see-through texture. Its kind is
  // still marked as eaten.
  auto* other = make(food_sandwich, 0, false);
  other->draw();
  EXPECT_EQ(other->my_texture, global.txt_white);
}

}  // namespace
