// Resident memory per room kind, headless and with a real window, and what
// the runtime's own counters say each owner holds. Targets: 60 MB headless,
// 150 MB with a window in the heaviest room.
//
//   memory_bench [--steps N] [--headless-only] [--data DIR]
//
// "code" is what is resident of files mapped in (the libraries' code, the
// GL driver's above all); "rest" is the heap nobody here counts: the GL
// driver's own (shader builds, the window's buffers, the rasteriser's
// binned triangles), the sound library's mixer (its voices), the game's
// state and what the C library keeps of freed blocks ("freed heap", which
// counts only as far as its pages are still resident).
//
// Each room runs in a fresh process of its own (this program again), so one
// room's leftovers never count against the next. The window runs on the
// display in DISPLAY through SDL's x11 driver; without one, the bench starts
// a virtual X server (Xvfb) for itself, and skips the window when it cannot.
// Sound goes to OpenAL's null device unless ALSOFT_DRIVERS says otherwise.
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio_layer.hpp"
#include "presentation/hud.hpp"
#include "runtime/audio/audio.hpp"
#include "runtime/data_dir.hpp"
#include "runtime/input/input.hpp"
#include "runtime/loop.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/image_preload.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/sim.hpp"

namespace {

struct RoomKind {
  const char* kind;
  int room;
  const char* name;
};
const RoomKind kRooms[] = {
    {"menu", 1, "rm_profile_select"},
    {"level select", 3, "rm_level_select"},
    {"heaviest level", 18, "rm_level_7"},
};
constexpr double kTargetHeadlessMb = 60;
constexpr double kTargetWindowMb = 150;

double mb(int64_t bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// VmRSS and VmHWM of this process, and of the resident pages those mapped
// from files (the code of the libraries, the GL driver's above all), in bytes.
void resident(int64_t& now, int64_t& peak, int64_t& files) {
  now = peak = files = 0;
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line)) {
    long kb = 0;
    if (std::sscanf(line.c_str(), "VmRSS: %ld kB", &kb) == 1) now = kb * 1024L;
    if (std::sscanf(line.c_str(), "VmHWM: %ld kB", &kb) == 1) peak = kb * 1024L;
    if (std::sscanf(line.c_str(), "RssFile: %ld kB", &kb) == 1) files = kb * 1024L;
  }
}

// One room in this process: into the room as the game goes there, `steps`
// steps in it, then one line of figures on stdout.
int run_child(bool window, int room, const std::string& room_name, long steps) {
  if (window) {
    rt::render::InitOptions opt;
    opt.visible = true;
    std::string error;
    if (!rt::render::init(opt, &error)) {
      std::fprintf(stderr, "memory_bench: %s\n", error.c_str());
      return 1;
    }
    rt::input::init();
    audio_start(rt::data_dir());
    rt::loop_hooks().end_frame = [] { rt::render::present(); };
  }
  // As the game starts: its fonts laid out on worker threads (the images
  // decode as each room is asked for).
  preload_fonts();
  const std::string saves =
      (std::filesystem::temp_directory_path() / ("memory_bench_" + std::to_string(getpid())))
          .string();
  std::filesystem::create_directories(saves);
  rt::SimOptions o;
  o.save_dir = saves;
  o.draw = window;
  o.width = 1280, o.height = 720;
  o.room = room;
  if (!rt::sim_start(o, std::cerr)) return 1;
  if (rt::room() != room || rt::rooms()[room].name != room_name) {
    std::fprintf(stderr, "memory_bench: room %d is not %s\n", room, room_name.c_str());
    return 1;
  }
  for (long i = 0; i < steps && rt::game_running(); ++i) rt::game_step();
  if (window) rt::render::finish();

  int64_t now = 0, peak = 0, files = 0;
  resident(now, peak, files);
  const rt::render::MemoryUse u = rt::render::memory_use();
  const int64_t fonts = u.atlases + rt::render::font_memory_bytes();
  const int64_t sounds = rt::audio::memory_bytes();
  // Freed blocks the C library keeps in its heaps (resident or not).
  const int64_t freed = static_cast<int64_t>(mallinfo2().fordblks);
  std::printf("%lld %lld %lld %lld %lld %lld %lld %lld %d %lld\n", static_cast<long long>(now),
              static_cast<long long>(peak), static_cast<long long>(u.textures),
              static_cast<long long>(u.targets), static_cast<long long>(u.meshes),
              static_cast<long long>(sounds), static_cast<long long>(fonts),
              static_cast<long long>(files), rt::room(), static_cast<long long>(freed));
  std::fflush(stdout);
  std::error_code ec;
  std::filesystem::remove_all(saves, ec);
  // The figures are out; the process's exit frees the rest.
  std::_Exit(0);
}

// Runs this program as a child and returns the first line it prints.
bool run_case(const std::string& self, const std::vector<std::string>& args, std::string& line) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(self.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(self.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  line = out.substr(0, out.find('\n'));
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !line.empty();
}

// A virtual X server of our own on a free display; 0 when none starts.
pid_t start_xvfb(std::string& display) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[64];
  ssize_t n;
  while (out.find('\n') == std::string::npos && (n = read(fds[0], buf, sizeof buf)) > 0)
    out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  if (out.empty()) {
    waitpid(pid, nullptr, 0);
    return 0;
  }
  display = ":" + out.substr(0, out.find('\n'));
  return pid;
}

void print_row(const char* mode, const RoomKind& r, const std::string& line, double target) {
  std::istringstream in(line);
  long long now = 0, peak = 0, tex = 0, targets = 0, meshes = 0, sounds = 0, fonts = 0, files = 0;
  long long freed = 0;
  int room = -1;
  in >> now >> peak >> tex >> targets >> meshes >> sounds >> fonts >> files >> room >> freed;
  const double rss = mb(now);
  const double counted = mb(tex + targets + meshes + sounds + fonts + files);
  std::printf(
      "%-8s %-14s %7.1f %7.1f  target %5.0f %-4s | textures %6.1f targets %6.1f meshes %6.1f "
      "sounds %6.1f fonts %6.1f code %6.1f rest %6.1f (freed heap %4.1f)\n",
      mode, r.kind, rss, mb(peak), target, rss <= target ? "ok" : "OVER", mb(tex), mb(targets),
      mb(meshes), mb(sounds), mb(fonts), mb(files), rss - counted, mb(freed));
}

}  // namespace

int main(int argc, char** argv) {
  long steps = 300;
  bool headless_only = false;
  std::string data = POBBEL_SOURCE_ROOT;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--child" && i + 4 < argc) {
      rt::set_data_dir_override(data);
      return run_child(std::string(argv[i + 1]) == "window", std::atoi(argv[i + 2]), argv[i + 3],
                       std::atol(argv[i + 4]));
    }
    if (a == "--steps" && i + 1 < argc) {
      steps = std::atol(argv[++i]);
    } else if (a == "--data" && i + 1 < argc) {
      data = argv[++i];
    } else if (a == "--headless-only") {
      headless_only = true;
    } else {
      std::fprintf(stderr, "usage: memory_bench [--steps N] [--headless-only] [--data DIR]\n");
      return 2;
    }
  }
  const std::string self_path = std::filesystem::read_symlink("/proc/self/exe").string();
  std::printf(
      "memory_bench: resident MB now and peak after %ld steps in the room; owners from "
      "the runtime's counters, MB\n",
      steps);
  std::printf("%-8s %-14s %7s %7s\n", "mode", "room", "rss", "peak");
  bool all_ok = true;
  auto run_mode = [&](const char* mode, bool window, double target) {
    for (const RoomKind& r : kRooms) {
      std::string line;
      // The child reads its flags in order: --data before --child.
      const std::vector<std::string> args = {"--data",
                                             data,
                                             "--child",
                                             window ? "window" : "headless",
                                             std::to_string(r.room),
                                             r.name,
                                             std::to_string(steps)};
      if (!run_case(self_path, args, line)) {
        std::printf("%-8s %-14s failed\n", mode, r.kind);
        all_ok = false;
        continue;
      }
      print_row(mode, r, line, target);
    }
  };
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // A sound device as a player has one: OpenAL's mixer and the sounds'
  // buffers count. The null device holds what a sound card's would.
  setenv("ALSOFT_DRIVERS", "null", 0);
  {
    // Headless: no window, no GL, no sound device, as the tests and tools run.
    const char* video = std::getenv("SDL_VIDEODRIVER");
    std::string saved = video ? video : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    run_mode("headless", false, kTargetHeadlessMb);
    if (video)
      setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");
  }
  if (headless_only) return all_ok ? 0 : 1;
  pid_t xvfb = 0;
  if (!std::getenv("DISPLAY")) {
    std::string display;
    xvfb = start_xvfb(display);
    if (!xvfb) {
      std::printf("window   skipped: no DISPLAY and no Xvfb to start\n");
      return all_ok ? 0 : 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
  }
  setenv("SDL_VIDEODRIVER", "x11", 1);
  run_mode("window", true, kTargetWindowMb);
  if (xvfb) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
  return all_ok ? 0 : 1;
}
