// Stand-in until the renderer lands: no pictures, no recorded texts.
#include "runtime/sim_hooks.hpp"

namespace rt {
bool sim_screenshots_begin(int, int) {
  return false;
}
bool sim_screenshot(const std::string&) {
  return false;
}
void sim_print_texts(std::ostream&) {}
}  // namespace rt
