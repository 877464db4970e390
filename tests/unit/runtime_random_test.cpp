// The random generator: a seed repeats its values exactly, and every draw
// stays in its range with every value reachable.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "runtime/random.hpp"

namespace {

// Each declarator is finished before the next begins, so draw(43) runs last and 43 is the seed
// still reported at the end, even after 50 draws.
TEST(Random, SameSeedSameValuesOtherSeedOthers) {
  auto draw = [](std::uint64_t seed) {
    rt::random_set_seed(seed);
    std::vector<double> v;
    for (int i = 0; i < 50; ++i) v.push_back(rt::random(1000));
    return v;
  };
  const auto a = draw(42), b = draw(42), c = draw(43);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(rt::random_get_seed(), 43u);
}

TEST(Random, RangesHoldAndEveryValueComesUp) {
  rt::random_set_seed(9);
  std::set<int> below, range, picks;
  int heads = 0;
  for (int i = 0; i < 4000; ++i) {
    double r = rt::random(360);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 360);
    double rr = rt::random_range(-3, 10);
    ASSERT_GE(rr, -3);
    ASSERT_LT(rr, 10);
    int b = rt::irandom_below(4);
    ASSERT_GE(b, 0);
    ASSERT_LT(b, 4);
    below.insert(b);
    range.insert(rt::irandom_range(2, 5));
    picks.insert(rt::choose({7, 11, 13}));
    heads += rt::random_coin();
  }
  EXPECT_EQ(below, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(range, (std::set<int>{2, 3, 4, 5}));
  EXPECT_EQ(picks, (std::set<int>{7, 11, 13}));
  // With a fair coin 4000 tosses give 2000 heads on average with a standard deviation of about 32,
  // so the bounds lie more than six deviations out. The fixed seed makes the count the same on
  // every run.
  EXPECT_GT(heads, 1800);
  EXPECT_LT(heads, 2200);
  // Degenerate ranges.
  EXPECT_EQ(rt::random(0), 0);
  EXPECT_EQ(rt::random(-5), 0);
  EXPECT_EQ(rt::irandom_below(1), 0);
  EXPECT_EQ(rt::irandom_below(0), 0);
  EXPECT_EQ(rt::irandom_range(5, 5), 5);
  // Bounds given the wrong way round must still give a value from 2 to 5; which one is left open.
  int swapped = rt::irandom_range(5, 2);
  EXPECT_GE(swapped, 2);
  EXPECT_LE(swapped, 5);
}

}  // namespace
