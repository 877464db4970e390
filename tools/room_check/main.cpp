// room_check [--strict] [--quiet-pending] FILE...: parses each room file and
// holds level rooms to their records (couch, foods, coins, scrolls, gates,
// hazards, trailer variants, and the further counts: walls with faces off,
// shade, bodies off, heights, ranges, floor tiles, berries), to the design
// rules and to reachability from the dog's start. Prints "file:line:
// message" per fault. A room whose file says `check strict` (or every room,
// with --strict) fails on the further counts and design rules; any other
// lists them with "(pending)". Exit status 1 when any file fails.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "levels/room_check.hpp"
#include "levels/room_data.hpp"
#include "levels/rooms_install.hpp"

namespace {
const char* const usage =
    "usage: room_check [--strict] [--quiet-pending] [--folder DIR] FILE...\n"
    "  --folder DIR  also hold DIR to what the game needs of its room folder (one file\n"
    "                per room, none missing, a dog in every level)";
}

int main(int argc, char** argv) {
  levels::CheckOptions opts;
  bool quiet_pending = false;
  std::vector<std::string> files, folders;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--strict") == 0) {
      opts.strict = true;
    } else if (std::strcmp(argv[i], "--quiet-pending") == 0) {
      quiet_pending = true;
    } else if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc) {
      folders.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::puts(usage);
      return 0;
    } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "room_check: unknown option %s\n%s\n", argv[i], usage);
      return 2;
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.empty() && folders.empty()) {
    std::fprintf(stderr, "%s\n", usage);
    return 2;
  }
  int failed = 0, strict = 0, with_pending = 0;
  std::size_t pending = 0;
  for (const std::string& f : files) {
    levels::RoomData room;
    std::string error;
    if (!levels::load_room_file(f, room, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ++failed;
      continue;
    }
    levels::CheckResult r;
    if (!levels::check_room(room, opts, r)) ++failed;
    strict += room.strict();
    for (const std::string& w : r.warnings) std::fprintf(stderr, "%s (warning)\n", w.c_str());
    for (const std::string& e : r.errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!quiet_pending)
      for (const std::string& p : r.pending) std::fprintf(stderr, "%s (pending)\n", p.c_str());
    pending += r.pending.size();
    with_pending += !r.pending.empty();
  }
  for (const std::string& dir : folders) {
    std::vector<std::string> errors;
    if (!levels::check_room_folder(dir, errors)) ++failed;
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  }
  std::printf("room_check: %zu files, %d failed, %d marked strict, %d with %zu pending misses\n",
              files.size(), failed, strict, with_pending, pending);
  return failed ? 1 : 0;
}
