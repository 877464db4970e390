// One physics step of a busy room: 250 static obstacles and 50 moving bodies
// steered and damped every step, as the game does with its dog, bombs and rocks.
#include <benchmark/benchmark.h>

#include <cmath>

#include "runtime/physics/physics.hpp"

using namespace rt::phys;

static void BM_PhysicsStep300(benchmark::State& state) {
  World w;
  w.setup(0, 0, 5, 30);
  for (int i = 0; i < 250; ++i) w.create(wall_body(16, 16), (i % 25) * 96.0, (i / 25) * 96.0);
  std::vector<Body> movers;
  for (int i = 0; i < 50; ++i)
    movers.push_back(w.create(dog_body(), 48 + (i % 10) * 192.0, 48 + (i / 10) * 192.0));
  int t = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < movers.size(); ++i) {
      Body b = movers[i];
      double a = (t + i * 37) * 0.05;
      w.set_velocity(b, w.vx(b) * 0.75, w.vy(b) * 0.75);
      w.set_linear_damping(b, 0.5);
      w.apply_impulse(b, w.x(b), w.y(b), 0.85 * std::cos(a), -0.85 * std::sin(a));
    }
    w.step();
    ++t;
  }
}
BENCHMARK(BM_PhysicsStep300)->Unit(benchmark::kMicrosecond);
