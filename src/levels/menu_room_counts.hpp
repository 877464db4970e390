#pragma once
// The menu rooms, the tutorial and the bonus rooms held to what their
// creation code gives their instances: walls with faces off, wall images,
// shade, bodies off, ranges, floor tiles, and what room 9 keeps.
#include <string>
#include <vector>

#include "levels/room_data.hpp"

namespace levels {

// Adds one "file:line: message" per count a menu room misses; rooms without
// counts of their own add nothing.
void check_menu_room_counts(const RoomData& room, std::vector<std::string>& errors);

}  // namespace levels
