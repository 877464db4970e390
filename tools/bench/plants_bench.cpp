// Plants on the dog's step: the ground effects inside a field of 1,600
// corn stalks (every stalk awake, the worst case the culling allows), and
// the step of 400 trees around it, whose bodies switch by distance.
#include <benchmark/benchmark.h>

#include "core/player.hpp"
#include "engine/globals.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "world/plants.hpp"

namespace {

obj_player* begin_room() {
  rt::game_shutdown();
  rt::rooms_reset();
  rt::install_services();
  rt::phys::world().clear();
  rt::phys::world().setup(0, 0, 5, 30);
  rt::rooms()[0].width = 2048;
  rt::rooms()[0].height = 2048;
  rt::game_begin();
  global = Global{};
  rt::random_set_seed(3);
  return rt::instance_create<obj_player>(1024, 1024);
}

void BM_DogInCornField(benchmark::State& state) {
  obj_player* dog = begin_room();
  for (int i = 0; i < 1600; ++i)
    rt::instance_create<obj_corn>(704 + (i % 40) * 16, 704 + (i / 40) * 16);
  int k = 0;
  for (auto _ : state) {
    dog->set_phy_position(1000 + (k++ % 48), 1024);
    dog->set_phy_velocity(5, 0);
    scr_player_ground_effects(*dog);
    benchmark::DoNotOptimize(dog->bush_sound_can_play);
  }
  state.counters["stalks"] = rt::instance_number<obj_corn>();
  rt::game_shutdown();
}
BENCHMARK(BM_DogInCornField)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_TreesStep(benchmark::State& state) {
  obj_player* dog = begin_room();
  for (int i = 0; i < 400; ++i)
    rt::instance_create<obj_tree>(64 + (i % 20) * 96, 64 + (i / 20) * 96);
  int k = 0;
  for (auto _ : state) {
    dog->set_phy_position(900 + (k++ % 96), 1000);
    rt::with<obj_tree>([](obj_tree& t) { t.step(); });
  }
  state.counters["trees"] = rt::instance_number<obj_tree>();
  rt::game_shutdown();
}
BENCHMARK(BM_TreesStep)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
