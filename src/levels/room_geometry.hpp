#pragma once
// What the room checks share about a room's placements: which exist, which
// stand in the dog's way and the boxes they take.
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "levels/room_data.hpp"
#include "runtime/types.hpp"

namespace levels {

// Whether a placement exists in play (`trailer` false) or in the trailer.
bool exists_in(const rt::Placement& p, bool trailer);
// The placements of the given types that exist, in placement order.
std::vector<std::size_t> of_type(const RoomData& r, std::initializer_list<const char*> types,
                                 bool trailer);
// The box a placed instance stands on: its type's body (scaled and turned
// with it), else its mask; false when it has neither.
bool solid_box(const rt::Placement& p, rt::Box& out);
// Whether placement i stands in the dog's way for the whole visit (walls,
// the wall family, static scenery; not gates, wall holes or bodies switched
// off), and the box it takes.
bool standing_solid(const RoomData& room, std::size_t i, rt::Box& out);

// floor(v) as a cell index, held well inside int's range for far-off
// placements.
inline int cell_index(double v) {
  const double f = std::floor(v);
  return f < -1e9 ? -1000000000 : f > 1e9 ? 1000000000 : static_cast<int>(f);
}

}  // namespace levels
