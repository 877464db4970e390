// Pobbel the Mottlepuff: the game's entry. Opens the window, then runs the
// step loop at 30 steps per second until the game ends.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio_layer.hpp"
#include "engine/shaders.hpp"
#include "levels/rooms_install.hpp"
#include "presentation/hud.hpp"
#include "presentation/shadows.hpp"
#include "runtime/data_dir.hpp"
#include "runtime/files/files.hpp"
#include "runtime/frame_stats.hpp"
#include "runtime/input/input.hpp"
#include "runtime/loop.hpp"
#include "runtime/options.hpp"
#include "runtime/random.hpp"
#include "runtime/render/image_preload.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
void on_interrupt(int) {
  g_interrupted = 1;
}

void usage(std::FILE* to) {
  std::fputs(
      "Usage: pobbel [OPTION]...\n"
      "Pobbel the Mottlepuff: steer a small dog through 49 levels in seven worlds.\n"
      "\n"
      "  --data DIR   read the game's data (assets/ and data/) from DIR\n"
      "  --frame-stats  at exit, print frame times in milliseconds:\n"
      "               frames N median M p99 P max X first F (F: start to first frame)\n"
      "  --help       show this help and exit\n"
      "  --version    show the version and exit\n"
      "\n"
      "Saves live in $XDG_DATA_HOME/pobbel (else ~/.local/share/pobbel).\n",
      to);
}

// 0: go on; otherwise the exit status.
int parse_args(int argc, char** argv, bool& done) {
  done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage(stdout);
      done = true;
      return 0;
    }
    if (a == "--version") {
      std::printf("pobbel %s\n", POBBEL_VERSION);
      done = true;
      return 0;
    }
    if (a == "--data" && i + 1 < argc) {
      rt::set_data_dir_override(argv[++i]);
    } else if (a == "--frame-stats") {
      rt::frame_stats_enable();
    } else if (a.rfind("--data=", 0) == 0) {
      rt::set_data_dir_override(a.substr(7));
    } else {
      std::fprintf(stderr, "pobbel: unknown option '%s'\n", a.c_str());
      usage(stderr);
      done = true;
      return 2;
    }
  }
  return 0;
}

// The data folder, or a message naming every place that was tried. Broken
// rooms stop the game here, with the file and line, rather than as an empty
// room later.
bool find_data() {
  const rt::DataSearch s = rt::search_data_dir();
  if (!s.found.empty()) {
    rt::set_data_dir_override(s.found);
    std::vector<std::string> errors;
    if (levels::check_room_folder(rt::data_path("data/rooms"), errors, true)) return true;
    for (const std::string& e : errors) std::fprintf(stderr, "pobbel: %s\n", e.c_str());
    rt::render::report_fatal("The game's data is broken: " + errors.front());
    return false;
  }
  std::fputs("pobbel: cannot find the game's data (a folder with data/rooms/rm_*.txt); looked in:\n",
             stderr);
  for (const std::string& d : s.looked) std::fprintf(stderr, "  %s\n", d.c_str());
  std::fputs("Use --data DIR to name it.\n", stderr);
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  bool done = false;
  if (const int status = parse_args(argc, argv, done); done) return status;
  if (!find_data()) return 1;
  // Two games on one save folder would tear each other's profiles.
  if (std::string busy; !rt::files::lock_save_dir(&busy)) {
    rt::render::report_fatal(busy);
    return 1;
  }
  // Saves go to disk on their own thread, never in the middle of a step.
  rt::files::set_queued_writes(true);
  std::signal(SIGINT, on_interrupt);
  std::signal(SIGTERM, on_interrupt);
  rt::render::InitOptions window;
  window.width = rt::run_options().width;
  window.height = rt::run_options().height;
  window.visible = true;
  window.warm_up = true;
  shaders_warm_up();
  shadow_paint_warm_up();
  std::string error;
  if (!rt::render::init(window, &error)) {
    // No GL 3.3: say so in a box and on stderr.
    rt::render::report_fatal(error);
    return 1;
  }
  rt::start_trace("gl ready");
  // Laid out on worker threads while the game sets up; not sooner, as
  // that work while the GL's libraries load slows both. The first room's
  // images start decoding when the game asks for it.
  preload_fonts();
  rt::input::init();
  audio_start(rt::data_dir());
  rt::install_services();
  rt::loop_hooks().end_frame = [] { rt::render::present(); };
  rt::randomize();
  rt::run_game_setup();
  rt::game_begin();
  rt::start_trace("game begin");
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
  if (rt::frame_stats_enabled()) std::printf("%s\n", rt::frame_stats_line().c_str());
  rt::files::flush_writes();
  audio_stop();
  rt::input::shutdown();
  rt::render::shutdown();
  return 0;
}
