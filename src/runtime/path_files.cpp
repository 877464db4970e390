/*
 * Turns path text files into entries of the path store. paths_install lists a folder and hands
 * each matching file to path_load_file, which reads it whole, lets path_parse check it line by
 * line, and passes the points to path_set when the entire text is good. Faults travel back as
 * strings: the parser knows just the line, the loader puts the file name in front, and the
 * installer gathers one entry per bad file.
 */
#include "runtime/path_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rt {
namespace {

std::string_view trim(std::string_view s) {
  // The carriage return is trimmed too, since files are read in binary mode and CR LF ends leave
  // it on the line.
  const char* ws = " \t\r";
  const auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// A finite number that fills the whole word.
bool number(std::string_view word, double& v) {
  std::string w(word);
  if (w.empty()) return false;
  char* end = nullptr;
  errno = 0;
  // strtod stops quietly at trailing junk, so the end check refuses "12x", while errno refuses
  // values out of range such as 1e999.
  v = std::strtod(w.c_str(), &end);
  return end == w.c_str() + w.size() && errno == 0 && std::isfinite(v);
}

// Paths hold a few dozen points; a cap keeps a broken file from eating memory.
constexpr std::size_t kMaxPoints = 4096;

}  // namespace

bool path_parse(std::string_view text, PathText& out, std::string& error) {
  out = PathText{};
  int line_no = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(at, nl - at);
    at = nl + 1;
    ++line_no;
    if (const auto hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(line_no) + ": " + what;
      out = PathText{};
      return false;
    };
    if (line == "closed" || line == "open") {
      if (!out.points.empty()) return fail(std::string(line) + " must come before the points");
      out.closed = line == "closed";
      continue;
    }
    const auto sp = line.find_first_of(" \t");
    if (sp == std::string_view::npos) return fail("expected 'X Y'");
    PathPoint p;
    // Everything after the first gap must be one number: "1 2 3" leaves "2 3" for y and fails.
    if (!number(line.substr(0, sp), p.x) || !number(trim(line.substr(sp)), p.y))
      return fail("expected two numbers 'X Y'");
    if (out.points.size() >= kMaxPoints) return fail("too many points");
    out.points.push_back(p);
  }
  if (out.points.empty()) {
    error = "line " + std::to_string(line_no) + ": a path needs at least one point";
    return false;
  }
  return true;
}

int path_load_file(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot read";
    return -1;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  PathText t;
  std::string why;
  if (!path_parse(ss.str(), t, why)) {
    // "line N: ..." becomes "file:N: ...".
    error = file + ":" + (why.rfind("line ", 0) == 0 ? why.substr(5) : why);
    return -1;
  }
  const std::string name = std::filesystem::path(file).stem().string();
  // A name already in the store keeps its index and gets the new points, so a file can be loaded
  // again.
  return path_set(name, std::move(t.points), t.closed);
}

bool paths_install(const std::string& folder, std::string& errors) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string n = entry.path().filename().string();
    if (entry.is_regular_file() && n.rfind("pth_", 0) == 0 && entry.path().extension() == ".txt")
      files.push_back(entry.path().string());
  }
  if (ec) {
    errors += folder + ": cannot list\n";
    return false;
  }
  // Directory order is unspecified; sorting gives newly added paths the same indexes for the same
  // files.
  std::sort(files.begin(), files.end());
  bool ok = true;
  for (const std::string& f : files) {
    std::string e;
    if (path_load_file(f, e) < 0) {
      errors += e + "\n";
      ok = false;
    }
  }
  return ok;
}

}  // namespace rt
