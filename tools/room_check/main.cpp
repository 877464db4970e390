// room_check [--strict] FILE...: parses each room file and holds level
// rooms to their records (couch, foods, coins, scrolls, gates, hazards,
// trailer variants) and to reachability from the dog's start. Prints
// "file:line: message" per fault; exit status 1 when any file fails.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "levels/room_check.hpp"
#include "levels/room_data.hpp"

int main(int argc, char** argv) {
  bool strict = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--strict") == 0)
      strict = true;
    else if (std::strcmp(argv[i], "--help") == 0) {
      std::puts("usage: room_check [--strict] FILE...");
      return 0;
    } else
      files.push_back(argv[i]);
  }
  if (files.empty()) {
    std::fputs("usage: room_check [--strict] FILE...\n", stderr);
    return 2;
  }
  int failed = 0;
  for (const std::string& f : files) {
    levels::RoomData room;
    std::string error;
    if (!levels::load_room_file(f, room, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ++failed;
      continue;
    }
    std::vector<std::string> errors, warnings;
    if (!levels::check_room(room, strict, errors, warnings)) ++failed;
    for (const std::string& w : warnings) std::fprintf(stderr, "%s (warning)\n", w.c_str());
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  }
  std::printf("room_check: %zu files, %d failed\n", files.size(), failed);
  return failed ? 1 : 0;
}
