// Pobbel the Mottlepuff: the game's entry. Runs the step loop at 30 steps
// per second until the game ends.
#include <chrono>
#include <csignal>
#include <thread>

#include "runtime/loop.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
void on_interrupt(int) {
  g_interrupted = 1;
}
}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGINT, on_interrupt);
  std::signal(SIGTERM, on_interrupt);
  rt::randomize();
  rt::game_begin();
  using clock = std::chrono::steady_clock;
  const auto period = std::chrono::nanoseconds(1000000000LL / rt::room_speed);
  auto next = clock::now();
  while (rt::game_running()) {
    if (g_interrupted) rt::game_end();
    rt::game_step();
    next += period;
    auto now = clock::now();
    // After a long stall, catch up with the clock instead of racing.
    if (next < now - period * 4) next = now;
    std::this_thread::sleep_until(next);
  }
  return 0;
}
