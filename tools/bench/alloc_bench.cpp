// Heap allocations per steady step in every room, headless and drawn through
// the offscreen GL at 1280 x 720, the dog running (tests/alloc/steady_run.hpp);
// allocations inside the GL driver are counted apart. Target: 0 of ours.
// Counting stops before a step that leaves the room (the intro's first),
// and the row says after how many steps.
//
//   alloc_bench [--headless] [--rooms N,N,...] [--steps N] [--warmup N] [--stacks]
//               [--press STEP:KEY,...] [--whole-route]
//
// --headless skips the drawn runs; --stacks prints where the first
// allocations of ours in each room come from. To reach what the first 420
// steps do not show: --press presses and lets go of a key (its code, 27 for
// Escape: the pause card) at a step, and --whole-route plays a level's
// route to its end however long the run (the level's end card).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc/steady_run.hpp"
#include "runtime/room.hpp"
#include "support/sim_save_dir.hpp"

namespace {


struct Row {
  int room;
  std::string name;
  double headless = -1, drawn = -1;
  double headless_driver = -1, drawn_driver = -1;
  std::string note;
};

void usage() {
  std::fputs(
      "usage: alloc_bench [--headless] [--rooms N,N,...] [--steps N] [--warmup N] [--stacks]\n"
      "                   [--press STEP:KEY,...] [--whole-route]\n",
      stderr);
}

}  // namespace

int main(int argc, char** argv) {
  bool drawn = true, stacks = false;
  long steps = 300, warmup = 120;
  std::vector<int> rooms;
  alloc_count::RunExtras extras;
  auto split = [](const std::string& list) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < list.size();) {
      std::size_t comma = list.find(',', at);
      if (comma == std::string::npos) comma = list.size();
      out.push_back(list.substr(at, comma - at));
      at = comma + 1;
    }
    return out;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--headless") {
      drawn = false;
    } else if (a == "--stacks") {
      stacks = true;
    } else if (a == "--steps" && i + 1 < argc) {
      steps = std::atol(argv[++i]);
    } else if (a == "--warmup" && i + 1 < argc) {
      warmup = std::atol(argv[++i]);
    } else if (a == "--whole-route") {
      extras.whole_route = true;
    } else if (a == "--rooms" && i + 1 < argc) {
      for (const std::string& r : split(argv[++i])) rooms.push_back(std::atoi(r.c_str()));
    } else if (a == "--press" && i + 1 < argc) {
      for (const std::string& p : split(argv[++i])) {
        const std::size_t colon = p.find(':');
        if (colon == std::string::npos) {
          usage();
          return 2;
        }
        const long at = std::atol(p.c_str());
        const std::string key = p.substr(colon + 1);
        extras.script += std::to_string(at) + " key_down " + key + "\n" + std::to_string(at + 1) +
                         " key_up " + key + "\n";
      }
    } else {
      usage();
      return 2;
    }
  }
  if (rooms.empty())
    for (int r = 0; r < rt::room_count; ++r) rooms.push_back(r);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);

  std::vector<Row> rows;
  auto run = [&](Row& row, bool draw) {
    testsupport::SimSaveDir save;
    if (!save.start("pobbel_alloc_bench")) {
      row.note = "no save folder";
      return;
    }
    const alloc_count::SteadyRun r =
        alloc_count::run_steady(row.room, draw, warmup, steps, save.dir().string(), extras);
    save.stop();
    if (!r.error.empty()) {
      row.note = r.error;
      return;
    }
    if (r.left_room) row.note = "left the room after " + std::to_string(r.steps) + " steps";
    const double n = r.steps > 0 ? double(r.steps) : 1;
    (draw ? row.drawn : row.headless) = r.ours / n;
    (draw ? row.drawn_driver : row.headless_driver) = r.driver / n;
    if (stacks && r.ours > 0) {
      std::fprintf(stderr, "room %d %s: %ld of ours; the first:\n", row.room,
                   draw ? "drawn" : "headless", r.ours);
      for (const std::string& s : r.stacks) std::fprintf(stderr, "%s  --\n", s.c_str());
    }
  };
  // Headless first: once the GL is set up, every later run draws.
  for (int room : rooms) {
    Row row;
    row.room = room;
    run(row, false);
    row.name = rt::rooms()[room].name;
    rows.push_back(row);
    std::fprintf(stderr, "room %d headless: %.2f\n", room, row.headless);
  }
  if (drawn)
    for (Row& row : rows) {
      run(row, true);
      std::fprintf(stderr, "room %d drawn: %.2f\n", row.room, row.drawn);
    }

  std::printf("Heap allocations per step, %ld steps after %ld of warm-up (target 0 of ours)\n",
              steps, warmup);
  std::printf("%-5s %-24s %10s %10s %14s\n", "room", "name", "headless", "drawn", "drawn in GL");
  int over = 0;
  for (const Row& row : rows) {
    auto cell = [](double v) {
      char b[32];
      if (v < 0)
        std::snprintf(b, sizeof b, "-");
      else
        std::snprintf(b, sizeof b, "%.2f", v);
      return std::string(b);
    };
    std::printf("%-5d %-24s %10s %10s %14s %s\n", row.room, row.name.c_str(), cell(row.headless).c_str(),
                cell(row.drawn).c_str(), cell(row.drawn_driver).c_str(), row.note.c_str());
    if (row.headless > 0 || row.drawn > 0) ++over;
  }
  std::printf("%d of %zu rooms allocate in a steady step\n", over, rows.size());
  return 0;
}
