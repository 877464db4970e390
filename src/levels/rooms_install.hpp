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

// The shipped rooms as the game needs them, before it starts: every file
// parses, names one of our rooms, one file per room, every room but the
// intro has its file, every level has its dog, and no placement names an
// unknown type or field. Each fault goes to `errors` as "file:line: message"
// (a missing room names the file it should be in). With `keep_parsed` the
// parsed rooms are kept for install_rooms, so start-up reads each file once.
bool check_room_folder(const std::string& folder, std::vector<std::string>& errors,
                       bool keep_parsed = false);

// A placement's type and settings that the game does not know, as
// "file:line: message" lines.
void unknown_names(const RoomData& room, std::vector<std::string>& errors);

// The room index of a room name, -1 when the name is not one of ours.
int room_index_of(const std::string& name);
// The level number of a room name "rm_level_N", 0 when it is not a level.
int level_of(const std::string& name);

// Installs one parsed room at its index.
void install_room(int index, RoomData data);

}  // namespace levels
