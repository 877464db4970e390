// A crowded room: 5,000 instances, all with step handlers, 1,600 of them
// with masks (walls and movers), and 2,000 overlap queries per step. The
// median step should stay under 1 ms.
//
// The culled room sweep: rooms of 625 to 40,000 instances at one density,
// a keeper in the middle putting to sleep everything outside a box around it
// every third step, as the dog's culling does. The awake count stays about
// the same, so a step should cost the same per awake instance in every
// room: the largest figure at most 1.3 times the smallest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "runtime/loop.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace {

struct obj_bench_wall : rt::Entity {
  int ticks = 0;
  void step() override { ++ticks; }
};
RT_TYPE(obj_bench_wall, rt::Entity, {.mask = rt::Mask::sized(32, 32)});

// Moves and asks whether it meets a wall, as a rolling hazard does.
struct obj_bench_mover : rt::Entity {
  void step() override {
    if (rt::place_meeting<obj_bench_wall>(*this, x + hspeed, y + vspeed)) {
      hspeed = -hspeed;
      vspeed = -vspeed;
    }
  }
};
RT_TYPE(obj_bench_mover, rt::Entity, {.mask = rt::Mask::sized(16, 16, 8, 8)});

// Maskless scenery with a step handler and a few overlap questions of its own.
struct obj_bench_decor : rt::Entity {
  int asks = 0;
  bool near_wall = false;
  void step() override {
    if (asks > 0) near_wall = rt::collision_circle<obj_bench_wall>(x, y, 20) != nullptr;
  }
};
RT_TYPE(obj_bench_decor, rt::Entity);

void BM_CrowdedRoomStep(benchmark::State& state) {
  rt::game_shutdown();
  rt::rooms_reset();
  rt::rooms()[0].width = 4096;
  rt::rooms()[0].height = 4096;
  rt::game_begin();
  rt::random_set_seed(3);
  // 1,200 walls on a grid of runs, 400 movers, 3,400 decor.
  for (int i = 0; i < 1200; ++i) rt::instance_create<obj_bench_wall>((i % 40) * 96, (i / 40) * 128);
  for (int i = 0; i < 400; ++i) {
    auto* m = rt::instance_create<obj_bench_mover>(48 + (i % 20) * 190, 64 + (i / 20) * 190);
    m->hspeed = rt::random_range(-3, 3);
    m->vspeed = rt::random_range(-3, 3);
  }
  // 1,600 decor ask one question each step: with the movers' 400 (each
  // place_meeting) that makes 2,000 queries a step.
  for (int i = 0; i < 3400; ++i) {
    auto* d = rt::instance_create<obj_bench_decor>(rt::random(3840), rt::random(3840));
    d->asks = i < 1600 ? 1 : 0;
  }
  for (auto _ : state) rt::game_step();
  state.counters["instances"] = rt::world().live_count();
  rt::game_shutdown();
}
// The culling pass around the dog on the same room: everything off, the box
// around the dog back on, then the walls wherever they are.
void BM_CullingPass(benchmark::State& state) {
  rt::game_shutdown();
  rt::rooms_reset();
  rt::rooms()[0].width = 4096;
  rt::rooms()[0].height = 4096;
  rt::game_begin();
  rt::random_set_seed(3);
  for (int i = 0; i < 1200; ++i) rt::instance_create<obj_bench_wall>((i % 40) * 96, (i / 40) * 128);
  for (int i = 0; i < 3800; ++i)
    rt::instance_create<obj_bench_decor>(rt::random(3840), rt::random(3840));
  auto* dog = rt::instance_create<obj_bench_decor>(2000, 2000);
  for (auto _ : state) {
    rt::instance_deactivate_all(dog);
    rt::instance_activate_region(dog->x - 450, dog->y - 450, 900, 900, true);
    rt::instance_activate_object<obj_bench_wall>();
    benchmark::DoNotOptimize(rt::instance_number<obj_bench_decor>());
  }
  rt::game_shutdown();
}
BENCHMARK(BM_CullingPass)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_CrowdedRoomStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// ---- The culled room sweep ----

// A wall with nothing to do each step but be drawn.
struct obj_sweep_wall : rt::Entity {
  int drawn = 0;
  void draw() override { ++drawn; }
};
RT_TYPE(obj_sweep_wall, rt::Entity, {.mask = rt::Mask::sized(32, 32)});

// Rolls and turns back from walls.
struct obj_sweep_mover : rt::Entity {
  void step() override {
    if (rt::place_meeting<obj_sweep_wall>(*this, x + hspeed, y + vspeed)) {
      hspeed = -hspeed;
      vspeed = -vspeed;
    }
  }
  void draw() override { image_alpha = 1; }
};
RT_TYPE(obj_sweep_mover, rt::Entity, {.mask = rt::Mask::sized(16, 16, 8, 8)});

// Maskless scenery; every other one asks whether a wall is near.
struct obj_sweep_decor : rt::Entity {
  bool asks = false, near_wall = false;
  void step() override {
    if (asks) near_wall = rt::collision_circle<obj_sweep_wall>(x, y, 20) != nullptr;
  }
  void draw() override { image_alpha = near_wall ? 0.5 : 1; }
};
RT_TYPE(obj_sweep_decor, rt::Entity);

// A pickup that blinks on a frame timer.
struct obj_sweep_pickup : rt::Entity {
  int blinks = 0;
  void create() override { alarm[0] = 1 + id % 20; }
  void alarm_0() override {
    ++blinks;
    alarm[0] = 20;
  }
  void end_step() override { image_angle += 2; }
};
RT_TYPE(obj_sweep_pickup, rt::Entity, {.mask = rt::Mask::sized(16, 16, 8, 8)});

// Circles the middle of the room; every third step everything outside the
// box around it sleeps and everything inside wakes. Each step it asks after
// the pickups, as the game's controllers do with their kinds.
struct obj_sweep_keeper : rt::Entity {
  double cx = 0, cy = 0;
  int pickups = 0;
  void step() override {
    const double t = rt::step_count() * 0.02;
    x = cx + 120 * std::cos(t);
    y = cy + 120 * std::sin(t);
    pickups = rt::instance_number<obj_sweep_pickup>();
    rt::with<obj_sweep_pickup>([](obj_sweep_pickup& p) { p.image_alpha = 1; });
    if (rt::step_count() % 3 == 0) {
      rt::instance_deactivate_region(x - 450, y - 450, 900, 900, false, this);
      rt::instance_activate_region(x - 450, y - 450, 900, 900, true);
    }
  }
};
RT_TYPE(obj_sweep_keeper, rt::Entity);

// One instance per 64 x 64 units: 40 % walls, 30 % scenery, 20 % movers,
// 10 % pickups, spread at random over a square room.
void build_sweep_room(int count) {
  rt::game_shutdown();
  rt::rooms_reset();
  const double side = std::sqrt(count * 64.0 * 64.0);
  rt::rooms()[0].width = side;
  rt::rooms()[0].height = side;
  rt::game_begin();
  rt::random_set_seed(7);
  for (int i = 0; i < count; ++i) {
    const double x = rt::random(side), y = rt::random(side);
    switch (i % 10) {
      case 0: case 1: case 2: case 3:
        rt::instance_create<obj_sweep_wall>(x, y);
        break;
      case 4: case 5: case 6: {
        auto* d = rt::instance_create<obj_sweep_decor>(x, y);
        d->asks = i % 2 == 0;
        break;
      }
      case 7: case 8: {
        auto* m = rt::instance_create<obj_sweep_mover>(x, y);
        m->hspeed = rt::random_range(-2, 2);
        m->vspeed = rt::random_range(-2, 2);
        break;
      }
      default:
        rt::instance_create<obj_sweep_pickup>(x, y);
        break;
    }
  }
  auto* k = rt::instance_create<obj_sweep_keeper>(side / 2, side / 2);
  k->cx = side / 2;
  k->cy = side / 2;
}

struct SweepFigure {
  int instances = 0;
  std::vector<double> ns_per_awake;  // one per round
  double awake = 0;
};
std::vector<SweepFigure>& sweep_figures() {
  static std::vector<SweepFigure> f;
  return f;
}

// The rooms in turn, round after round, so a drift of the machine's speed
// falls on every size alike; each round's figure is its median step over
// the mean awake count.
void BM_CulledRoomSweep(benchmark::State& state) {
  const int sizes[] = {625, 2500, 10000, 40000};
  constexpr int kRounds = 5, kSteps = 300;
  auto& figs = sweep_figures();
  figs.assign(std::size(sizes), SweepFigure{});
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round)
      for (std::size_t s = 0; s < std::size(sizes); ++s) {
        build_sweep_room(sizes[s]);
        // Settle the culling first.
        for (int i = 0; i < 30; ++i) rt::game_step();
        std::vector<double> ns;
        ns.reserve(kSteps);
        double awake = 0;
        for (int i = 0; i < kSteps; ++i) {
          const auto t0 = std::chrono::steady_clock::now();
          rt::game_step();
          ns.push_back(
              std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0)
                  .count());
          if (i % 30 == 0) awake += rt::world().count(nullptr);
        }
        awake /= kSteps / 30;
        std::nth_element(ns.begin(), ns.begin() + kSteps / 2, ns.end());
        figs[s].instances = rt::world().live_count();
        figs[s].awake = awake;
        figs[s].ns_per_awake.push_back(ns[kSteps / 2] / awake);
      }
  }
  rt::game_shutdown();
  double lo = 0, hi = 0;
  for (std::size_t s = 0; s < figs.size(); ++s) {
    auto v = figs[s].ns_per_awake;
    std::sort(v.begin(), v.end());
    const double med = v[v.size() / 2];
    state.counters["ns_per_awake_" + std::to_string(sizes[s])] = med;
    lo = s == 0 ? med : std::min(lo, med);
    hi = s == 0 ? med : std::max(hi, med);
  }
  state.counters["largest_over_smallest"] = hi / lo;
  state.counters["target"] = 1.3;
}
BENCHMARK(BM_CulledRoomSweep)->Iterations(1)->Unit(benchmark::kSecond);

void print_sweep() {
  const auto& figs = sweep_figures();
  if (figs.empty() || figs[0].ns_per_awake.empty()) return;
  double lo = 0, hi = 0;
  for (std::size_t s = 0; s < figs.size(); ++s) {
    auto v = figs[s].ns_per_awake;
    std::sort(v.begin(), v.end());
    const double med = v[v.size() / 2];
    std::printf("culled room: %6d instances, %4.0f awake: %7.1f ns per awake instance\n",
                figs[s].instances, figs[s].awake, med);
    lo = s == 0 ? med : std::min(lo, med);
    hi = s == 0 ? med : std::max(hi, med);
  }
  std::printf("culled room: largest over smallest %.2f (target: at most 1.30) %s\n", hi / lo,
              hi / lo <= 1.3 ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_sweep();
  return 0;
}
