// Input scripts: any bytes fail with "LINE: message" or give events in
// step order, each from a line of the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/input/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<rt::input::ScriptEvent> events;
  std::string error;
  if (!rt::input::parse_script(text, events, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (events.size() > size) __builtin_trap();
  for (const auto& e : events)
    if (e.step < 0 || e.kind.empty() || e.line < 1) __builtin_trap();
  return 0;
}
