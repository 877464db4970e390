// The font table: any bytes give only entries with a name, a plain file
// name and a size of 1 to 512 pixels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/render/font.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const auto& e : rt::render::parse_font_table(text)) {
    if (e.name.empty() || e.file.empty() || e.file.find('/') != std::string::npos) __builtin_trap();
    if (e.size < 1 || e.size > 512) __builtin_trap();
  }
  return 0;
}
