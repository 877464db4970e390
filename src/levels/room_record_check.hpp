#pragma once
// The full record check: every count a level's record gives beyond its
// couch, foods, coins, scroll, gates and hazards (walls with faces off,
// shade, bodies off, heights, ranges, floor tiles, berries and the rest).
#include <string>
#include <vector>

#include "levels/level_records.hpp"
#include "levels/room_data.hpp"

namespace levels {

// Adds one "FILE:LINE: level N: ITEM: wanted W, found F" per count of the
// record that the room misses. The counts run over every placement, play
// and trailer variants alike, as the file places them.
void check_record_counts(const RoomData& room, const LevelRecord& rec,
                         std::vector<std::string>& misses);

// The faces a placement switches off, as a mask of face_l .. face_b.
int faces_off(const rt::Placement& p);

}  // namespace levels
