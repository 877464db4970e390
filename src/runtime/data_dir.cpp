/*
 * Settles on one folder as the root of the game's files and turns relative names into paths under
 * it. search_data_dir tries its candidates in a fixed order, and data_dir keeps the outcome, so
 * the disk is searched again only after a new override. read_data_lines goes through data_path and
 * so through data_dir, which means the first read can trigger the search.
 */
#include "runtime/data_dir.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <system_error>

namespace rt {
namespace {

namespace fs = std::filesystem;

std::string& override_dir() {
  static std::string d;
  return d;
}

bool resolved = false;

std::string& cached() {
  static std::string d;
  return d;
}

// The folder of the running executable, from the kernel rather than argv[0],
// so a launcher or a relative start does not matter.
fs::path exe_dir() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return p.parent_path();
}

}  // namespace

void set_data_dir_override(std::string dir) {
  override_dir() = std::move(dir);
  // Without this, an override set after the first lookup would have no effect.
  resolved = false;
}

bool is_data_dir(const std::string& dir) {
  std::error_code ec;
  fs::directory_iterator it(fs::path(dir) / "data" / "rooms", ec);
  if (ec) return false;
  for (const fs::directory_entry& e : it) {
    const std::string name = e.path().filename().string();
    // rfind from position 0 matches only at the start: "rm_a.txt" counts, "old_rm_a.txt" does not.
    if (name.rfind("rm_", 0) == 0 && e.path().extension() == ".txt") return true;
  }
  return false;
}

DataSearch search_data_dir() {
  DataSearch s;
  auto consider = [&s](const fs::path& p) {
    // After a hit, later candidates are neither tested nor listed in `looked`.
    if (!s.found.empty() || p.empty()) return;
    const std::string d = p.lexically_normal().string();
    for (const std::string& l : s.looked)
      if (l == d) return;
    s.looked.push_back(d);
    if (is_data_dir(d)) s.found = d;
  };
  if (!override_dir().empty()) {
    consider(fs::path(override_dir()));
    return s;
  }
  // <dir>/share/pobbel for the executable's folder and a few above it:
  // <prefix>/bin/pobbel and the build tree's tools/NAME/NAME both find theirs.
  fs::path d = exe_dir();
  for (int up = 0; up < 4 && !d.empty(); ++up) {
    consider(d / "share" / "pobbel");
    // The root is its own parent, so climbing further would only repeat it. From /opt/g/bin the
    // four rounds use /opt/g/bin, /opt/g, /opt and /.
    if (d == d.root_path()) break;
    d = d.parent_path();
  }
  const char* xdg = std::getenv("XDG_DATA_DIRS");
  std::string dirs = xdg && *xdg ? xdg : "/usr/local/share:/usr/share";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string one = dirs.substr(start, end - start);
    if (!one.empty() && one[0] == '/') consider(fs::path(one) / "pobbel");
    start = end + 1;
  }
  return s;
}

const std::string& data_dir() {
  if (!resolved) {
    // Set even if nothing is found, so a failed search is not repeated.
    resolved = true;
    const DataSearch s = search_data_dir();
    cached() = s.found.empty() ? std::string(".") : s.found;
  }
  return cached();
}

std::string data_path(std::string_view rel) {
  std::string p = data_dir();
  p += '/';
  p += rel;
  return p;
}

std::vector<std::string> read_data_lines(std::string_view rel) {
  std::vector<std::string> lines;
  const std::string path = data_path(rel);
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "pobbel: %s could not be read\n", path.c_str());
    return lines;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace rt
