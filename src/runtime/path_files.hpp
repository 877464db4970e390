#pragma once
// Path files: a path as text, one point a line, in the order followed.
//
//   # a comment
//   closed            or `open` (the default): a closed path goes round
//   0 0
//   40 -12.5
//
// The file's name without ".txt" is the path's name (pth_fish.txt is
// `pth_fish`). A bad file gives `file:line: message`.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/paths.hpp"

namespace rt {

struct PathText {
  std::vector<PathPoint> points;
  bool closed = false;
};

// Reads the text of one path; false with "line N: message" on a fault.
bool path_parse(std::string_view text, PathText& out, std::string& error);
// Reads one file and sets the path of its name; its index, or -1.
int path_load_file(const std::string& file, std::string& error);
// Every pth_*.txt of a folder, in name order; false when one was bad (the
// others still load), with one line per fault in `errors`.
bool paths_install(const std::string& folder, std::string& errors);

}  // namespace rt
