// Pobbel the Mottlepuff: the game's entry. Opens the window, then runs the
// step loop at 30 steps per second until the game ends.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/audio_layer.hpp"
#include "runtime/input/input.hpp"
#include "runtime/loop.hpp"
#include "runtime/options.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
void on_interrupt(int) {
  g_interrupted = 1;
}
}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGINT, on_interrupt);
  std::signal(SIGTERM, on_interrupt);
  rt::render::InitOptions window;
  window.width = rt::run_options().width;
  window.height = rt::run_options().height;
  window.visible = true;
  std::string error;
  if (!rt::render::init(window, &error)) {
    // No GL 3.3: say so in a box and on stderr.
    rt::render::report_fatal(error);
    return 1;
  }
  rt::input::init();
  audio_start(POBBEL_SOURCE_ROOT);
  rt::install_services();
  rt::loop_hooks().end_frame = [] { rt::render::present(); };
  rt::randomize();
  rt::run_game_setup();
  rt::game_begin();
  using clock = std::chrono::steady_clock;
  const auto period = std::chrono::nanoseconds(1000000000LL / rt::room_speed);
  auto next = clock::now();
  while (rt::game_running()) {
    if (g_interrupted || rt::input::quit_requested()) rt::game_end();
    rt::game_step();
    next += period;
    auto now = clock::now();
    // After a long stall, catch up with the clock instead of racing.
    if (next < now - period * 4) next = now;
    std::this_thread::sleep_until(next);
  }
  audio_stop();
  rt::input::shutdown();
  rt::render::shutdown();
  return 0;
}
