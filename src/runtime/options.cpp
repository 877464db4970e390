/*
 * Holds the save folder, run options and start hook in function-local statics, built on first use,
 * so code that runs before main can already set or read them.
 */
#include "runtime/options.hpp"

namespace rt {
namespace {
std::string& save_dir() {
  static std::string s;
  return s;
}
StartHook& start_hook() {
  static StartHook h;
  return h;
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

void set_start_hook(StartHook hook) {
  start_hook() = std::move(hook);
}

bool run_start_hook(const EnterRoom& enter) {
  return start_hook() && start_hook()(enter);
}

}  // namespace rt
