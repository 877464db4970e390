// Any bytes either fail with a "line N: message" or give a path of finite
// points.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/path_files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  rt::PathText path;
  std::string error;
  if (!rt::path_parse(text, path, error)) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  if (path.points.empty()) __builtin_trap();
  for (const rt::PathPoint& p : path.points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) __builtin_trap();
  return 0;
}
