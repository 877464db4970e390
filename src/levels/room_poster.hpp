#pragma once
// Room posters through the game's own renderer: the room file is put in
// place of the game's room of its name, the game runs headless into it as
// a player's would (the level start card shown and dismissed), and then
// either the player's first view is taken or the whole room is drawn from
// straight above, tile by tile, with every entity shown.
#include <string>

#include "levels/room_data.hpp"

namespace levels {

// The player's view at width x height once the start card has closed.
bool poster_first_screen(const levels::RoomData& room, const std::string& out, int width, int height,
                  std::string& error);

// The whole room from straight above at `scale` pixels per unit.
bool poster_render(const levels::RoomData& room, const std::string& out, double scale,
            std::string& error);

}  // namespace levels
