// A crowded room: 5,000 instances, all with step handlers, 1,600 of them
// with masks (walls and movers), and 2,000 overlap queries per step. The
// median step should stay under 1 ms.
#include <benchmark/benchmark.h>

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

}  // namespace
