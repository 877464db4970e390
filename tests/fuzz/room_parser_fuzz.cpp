// Any bytes either fail with a "file:line: message" or parse to a room of
// finite numbers whose written text parses back to the same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "levels/room_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  levels::RoomData room;
  std::string error;
  if (!levels::parse_room(text, "f.txt", room, error)) {
    if (error.rfind("f.txt:", 0) != 0) __builtin_trap();
    return 0;
  }
  if (room.sources.size() != room.record.placements.size()) __builtin_trap();
  // Numbers in a room are finite, also those the grid multiplies out.
  for (const auto& p : room.record.placements)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.xscale) ||
        !std::isfinite(p.yscale) || !std::isfinite(p.angle))
      __builtin_trap();
  const std::string once = levels::room_to_text(room);
  levels::RoomData back;
  if (!levels::parse_room(once, "f.txt", back, error)) __builtin_trap();
  if (levels::room_to_text(back) != once) __builtin_trap();
  return 0;
}
