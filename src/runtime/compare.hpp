#pragma once
// How the game compares numbers: two values that differ by less than
// number_epsilon are equal, for every comparison, so sums of a few hundred
// steps and values that came through a float (the physics) land on the
// bounds they were meant to reach. A value read as a flag is true from 0.5 up.
#include <cmath>

namespace rt {

inline constexpr double number_epsilon = 1e-6;

inline bool num_eq(double a, double b) {
  return std::fabs(a - b) < number_epsilon;
}
inline bool num_ne(double a, double b) {
  return !num_eq(a, b);
}
inline bool num_lt(double a, double b) {
  return a <= b - number_epsilon;
}
inline bool num_le(double a, double b) {
  return a < b + number_epsilon;
}
inline bool num_gt(double a, double b) {
  return a >= b + number_epsilon;
}
inline bool num_ge(double a, double b) {
  return a > b - number_epsilon;
}
inline bool num_flag(double v) {
  return num_ge(v, 0.5);
}

}  // namespace rt
