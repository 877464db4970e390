#pragma once
// The image files each room draws in its first frames, so that the first
// visit to a room finds them decoded: the decoding starts when the change
// of room is asked for. The table (room_images_table.cpp) is made by
// tools/room_images from a survey of every room; a test fails when it no
// longer matches the game.
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

struct RoomImages {
  std::string room;                 // the room's name
  std::vector<std::string> files;  // names under assets/textures, without .png, sorted
};

// The table's row for this room; null for a room it does not list.
const RoomImages* room_first_images(std::string_view room_name);
const std::vector<RoomImages>& room_images_table();

// Enters every room but the first (start-up's, which moves on at once) as
// `pobbel-sim --room N --draw` does, draws its first two frames and lists
// the files its textures were read from. Needs a GL context.
// Saves go to `save_dir`, emptied before each room.
std::vector<RoomImages> survey_room_images(const std::string& save_dir, std::ostream& err);

// The source of room_images_table.cpp for these rows.
std::string room_images_source(const std::vector<RoomImages>& rows);

}  // namespace rt
