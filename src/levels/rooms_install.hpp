#pragma once
// Loading the room files into the runtime's room records.
#include <string>
#include <vector>

#include "levels/room_data.hpp"

namespace levels {

// The room files of a folder (data/rooms), sorted by name.
std::vector<std::string> room_files(const std::string& folder);

// Reads every room file of `folder` into the record of the room with its
// name (rm_level_N goes to room N + 11), attaching the level hooks. Returns
// false with "file:line: message" lines in `errors` for the files that fail;
// the others are installed all the same.
bool install_rooms(const std::string& folder, std::string& errors);

// The room index of a room name, -1 when the name is not one of ours.
int room_index_of(const std::string& name);
// The level number of a room name "rm_level_N", 0 when it is not a level.
int level_of(const std::string& name);

// Installs one parsed room at its index.
void install_room(int index, RoomData data);

}  // namespace levels
