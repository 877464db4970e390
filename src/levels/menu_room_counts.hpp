#pragma once
// The menu rooms, the tutorial and the bonus rooms held to what their
// creation code gives their instances: walls with faces off, wall images,
// shade, bodies off, ranges, floor tiles, and what room 9 keeps; and in the
// rooms of buttons and portals, each one reached from the dog's start
// without running over another.
#include <string>
#include <vector>

#include "levels/room_data.hpp"

namespace levels {

// Adds one "file:line: message" per count a menu room misses and per button
// or portal it cannot offer cleanly; other rooms add nothing.
void check_menu_room_counts(const RoomData& room, std::vector<std::string>& errors);

}  // namespace levels
