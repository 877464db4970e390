#pragma once
// The game's one random generator. Seedable, so tests and pobbel-sim runs
// repeat exactly; the same seed gives the same values on every platform.
#include <cstdint>
#include <initializer_list>

namespace rt {

void random_set_seed(std::uint64_t seed);
// Seeds from the clock (the game at launch).
void randomize();
std::uint64_t random_get_seed();

// Uniform real in [0, n) (n <= 0 gives 0).
double random(double n);
// Uniform real in [a, b).
double random_range(double a, double b);
// Uniform whole number in [0, n) (n <= 1 gives 0).
int irandom_below(int n);
// Uniform whole number in [a, b], both ends included.
int irandom_range(int a, int b);
// A fair coin flip.
bool random_coin();

// One of the values, each equally likely.
template <class T>
T choose(std::initializer_list<T> values) {
  int i = irandom_below(static_cast<int>(values.size()));
  return values.begin()[i];
}

}  // namespace rt
