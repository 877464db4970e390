/*
 * One shared generator feeds the random functions here, so a draw by one shifts what the others
 * return next. Seeding refills the whole state, after which the same calls in the same order
 * repeat the same values. Until then it runs from seed 0.
 */
#include "runtime/random.hpp"

#include <chrono>
#include <utility>

namespace rt {
namespace {

// xoshiro256**, seeded through splitmix64.
struct Generator {
  std::uint64_t s[4];
  std::uint64_t seed = 0;

  static std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  void set(std::uint64_t v) {
    seed = v;
    // Each splitmix call advances v, so the four words differ and even seed 0 gives a usable
    // state; seed keeps the value as passed.
    for (auto& w : s) w = splitmix(v);
  }
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t next() {
    std::uint64_t r = rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return r;
  }
  // [0, 1) with 53 bits.
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  // [0, n) without bias.
  std::uint64_t below(std::uint64_t n) {
    // The limit is a multiple of n, so the remainder favours no value: for n = 6 it is 2^64 - 4,
    // and the top four draws are retried. n must not be 0.
    std::uint64_t limit = ~0ull - (~0ull % n);
    std::uint64_t v;
    do v = next();
    while (v >= limit);
    return v % n;
  }
};

Generator& gen() {
  static Generator g = [] {
    Generator x;
    x.set(0);
    return x;
  }();
  return g;
}

}  // namespace

void random_set_seed(std::uint64_t seed) {
  gen().set(seed);
}

void randomize() {
  gen().set(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                 std::chrono::system_clock::now().time_since_epoch().count()));
}

std::uint64_t random_get_seed() {
  return gen().seed;
}

double random(double n) {
  return n <= 0 ? 0 : gen().unit() * n;
}

double random_range(double a, double b) {
  return a + gen().unit() * (b - a);
}

int irandom_below(int n) {
  // For n <= 1 nothing is drawn, so the sequence does not advance.
  return n <= 1 ? 0 : static_cast<int>(gen().below(n));
}

int irandom_range(int a, int b) {
  if (b < a) std::swap(a, b);
  return a + static_cast<int>(gen().below(static_cast<std::uint64_t>(b - a) + 1));
}

bool random_coin() {
  return (gen().next() >> 63) != 0;
}

}  // namespace rt
