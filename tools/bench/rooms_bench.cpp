// Loading the largest level (7, with its bush carpet) and bringing it to
// life: parse the file, install it, enter the room. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "levels/room_data.hpp"
#include "levels/rooms_install.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/room.hpp"

static void BM_LoadAndEnterLevel7(benchmark::State& state) {
  const std::string path = std::string(POBBEL_SOURCE_ROOT) + "/data/rooms/rm_level_7.txt";
  for (auto _ : state) {
    rt::rooms_reset();
    levels::RoomData d;
    std::string error;
    if (!levels::load_room_file(path, d, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    // Room 0 is the one the game enters first.
    levels::install_room(0, std::move(d));
    rt::game_begin();
    benchmark::DoNotOptimize(rt::room_width());
    // Left as the game leaves it, so the room's models and bodies go with it:
    // each iteration frees what it made.
    rt::game_end();
    rt::apply_pending();
    rt::game_shutdown();
    rt::phys::world().clear();
  }
}
BENCHMARK(BM_LoadAndEnterLevel7)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
