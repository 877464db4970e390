// The game's one rule for comparing numbers: values closer than the
// tolerance are equal for every comparison, and flags are true from 0.5 up.
#include <gtest/gtest.h>

#include "engine/input_layer.hpp"
#include "runtime/compare.hpp"

namespace {

TEST(Compare, ValuesWithinTheToleranceAreEqualForEveryComparison) {
  struct Case {
    double a, b;
    bool eq, lt, le, gt, ge;
  };
  const Case cases[] = {
      {7, 7, true, false, true, false, true},
      {7.0000001, 7, true, false, true, false, true},  // a vase at its break speed
      {7.4999987, 7.5, false, true, true, false, false},
      {1.0000002 - 1, 0, true, false, true, false, true},  // the wake's countdown
      {7.01, 7, false, false, false, true, true},
      {-1, -0.9999999, true, false, true, false, true},
      {0, 1e-5, false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(rt::num_eq(c.a, c.b), c.eq);
    EXPECT_EQ(rt::num_ne(c.a, c.b), !c.eq);
    EXPECT_EQ(rt::num_lt(c.a, c.b), c.lt);
    EXPECT_EQ(rt::num_le(c.a, c.b), c.le);
    EXPECT_EQ(rt::num_gt(c.a, c.b), c.gt);
    EXPECT_EQ(rt::num_ge(c.a, c.b), c.ge);
  }
  // The tolerance lies above the drift of a few hundred summed steps.
  double sum = 0;
  for (int i = 0; i < 900; ++i) sum += 1.0 / 30;
  EXPECT_TRUE(rt::num_eq(sum, 30));
  EXPECT_LT(rt::number_epsilon, 0.0001);
}

// Flags read the same through the engine's bool_2 and every other reader.
TEST(Compare, FlagsAreTrueFromHalfUp) {
  struct Case {
    double v;
    bool on;
  };
  for (Case c : {Case{0.5, true}, Case{0.4999999, true}, Case{1, true}, Case{99999, true},
                 Case{0.4999, false}, Case{0, false}, Case{-1, false}, Case{-99, false}}) {
    EXPECT_EQ(rt::num_flag(c.v), c.on) << c.v;
    EXPECT_EQ(bool_2(c.v), c.on) << c.v;
  }
}

}  // namespace
