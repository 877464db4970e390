#include "runtime/options.hpp"

namespace rt {
namespace {
std::string& save_dir() {
  static std::string s;
  return s;
}
}  // namespace

void set_save_dir_override(std::string path) {
  save_dir() = std::move(path);
}
const std::string& save_dir_override() {
  return save_dir();
}

RunOptions& run_options() {
  static RunOptions o;
  return o;
}

}  // namespace rt
