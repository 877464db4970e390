#pragma once
// The design rules a laid-out level keeps, checked on the walkable floor
// (the dog's clearance round every solid body and mask, gates sunk):
//  - no hazard (anything that ends a run, fire pipes and bomb piles
//    included) within 200 units of the dog's start;
//  - the first screen (538 x 302 round the start) shows a coin, a food, a
//    switch or the couch;
//  - from stage 2 on, a loop: a solid island with walkable floor all round;
//  - no empty area wider than a screen: no square of about 302 units of
//    walkable floor with nothing placed in it;
//  - every coin within 48 units of another coin or at the end of a side
//    path (the walkable floor round it leads out through one narrow way).
#include <string>
#include <vector>

#include "levels/room_data.hpp"

namespace levels {

inline constexpr double design_hazard_clear = 200;
inline constexpr double design_screen_w = 538, design_screen_h = 302;
inline constexpr double design_empty_side = 302;
inline constexpr double design_coin_trail = 48;
// A side path: within this much walking from the coin, the floor leads on
// through one opening no wider than `design_side_path_width`.
inline constexpr double design_side_path_reach = 160;
inline constexpr double design_side_path_width = 128;
// The solid of a loop's island is at least this wide: the dog goes round
// something, not round a post.
inline constexpr double design_island_min = 24;

// Adds one "FILE:LINE: level N: design: ..." per broken rule.
void check_level_design(const RoomData& room, int level, std::vector<std::string>& misses);

}  // namespace levels
