// The dog's share of a step in a room of 3,000 instances: the culling pass
// around it (run every third step, measured here on its own) and its begin,
// step and end handlers with the hit box's test. Each should stay well
// under 0.2 ms median.
#include <benchmark/benchmark.h>

#include "core/culling.hpp"
#include "core/player_hit_box.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace {

const rt::phys::BodyDesc kWall = rt::phys::wall_body(16, 16);
struct obj_bench_dog_wall : obj_par_wall {};
RT_TYPE(obj_bench_dog_wall, obj_par_wall, {.mask = rt::Mask::sized(32, 32), .body = &kWall});
struct obj_bench_dog_floor : rt::Entity {};
RT_TYPE(obj_bench_dog_floor, rt::Entity, {.mask = rt::Mask::sized(32, 32)});
struct obj_bench_dog_pipe : rt::Entity {};
RT_TYPE(obj_bench_dog_pipe, rt::Entity, {.mask = rt::Mask::sized(16, 16, 8, 8)});
struct obj_bench_dog_prop : rt::Entity {};
RT_TYPE(obj_bench_dog_prop, rt::Entity, {.mask = rt::Mask::sized(16, 16, 8, 8)});
struct obj_bench_dog_spikes : obj_par_hazerd {};
RT_TYPE(obj_bench_dog_spikes, obj_par_hazerd, {.mask = rt::Mask::sized(16, 16, 8, 8)});

// 3,000 instances over a 4096-unit room: walls, floor tiles, hidden-by-
// distance hazards, props culled by the box, and the dog in the middle.
obj_player* build_room() {
  rt::game_shutdown();
  rt::rooms_reset();
  rt::install_services();
  rt::phys::world().clear();
  rt::phys::world().setup(0, 0, 5, 30);
  rt::rooms()[0].width = 4096;
  rt::rooms()[0].height = 4096;
  rt::game_begin();
  global = Global{};
  global.ratio = 16.0 / 9.0;
  global.shadows = rt::render::target_create(16, 16);
  dog_type_alias("obj_tile", &rt::type_of<obj_bench_dog_floor>());
  dog_type_alias("obj_fire_pipe", &rt::type_of<obj_bench_dog_pipe>());
  rt::random_set_seed(5);
  for (int i = 0; i < 800; ++i)
    rt::instance_create<obj_bench_dog_wall>((i % 40) * 100, (i / 40) * 200);
  for (int i = 0; i < 600; ++i)
    rt::instance_create<obj_bench_dog_floor>((i % 30) * 128 + 16, (i / 30) * 192 + 40);
  for (int i = 0; i < 100; ++i)
    rt::instance_create<obj_bench_dog_pipe>(rt::random(4000), rt::random(4000));
  for (int i = 0; i < 100; ++i)
    rt::instance_create<obj_bench_dog_spikes>(rt::random(4000), rt::random(4000));
  for (int i = 0; i < 1398; ++i)
    rt::instance_create<obj_bench_dog_prop>(rt::random(4000), rt::random(4000));
  return rt::instance_create<obj_player>(2050, 2050);
}

void BM_DogCullingPass(benchmark::State& state) {
  obj_player* dog = build_room();
  for (auto _ : state) {
    scr_player_culling(*dog);
    benchmark::DoNotOptimize(dog->alarm[alarm_culling]);
  }
  state.counters["instances"] = rt::world().live_count();
  rt::game_shutdown();
  dog_type_aliases_clear();
}
BENCHMARK(BM_DogCullingPass)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_DogStep(benchmark::State& state) {
  obj_player* dog = build_room();
  obj_player_hit_box* hb = rt::instance_find<obj_player_hit_box>(0);
  scr_player_culling(*dog);
  double vx = 3;
  for (auto _ : state) {
    dog->begin_step();
    dog->step();
    dog->apply_impulse(vx * 0.1, 0.05);
    dog->end_step();
    hb->end_step();
    vx = -vx;
  }
  rt::game_shutdown();
  dog_type_aliases_clear();
}
BENCHMARK(BM_DogStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
