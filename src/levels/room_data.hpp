#pragma once
// Room files: the text form of a room record (data/rooms/rm_*.txt).
//
//   # a line that starts with '#' is a comment; blank lines are skipped
//   room rm_level_7              the room's name
//   size 1536 1536               width and height in units (default 1024 x 768)
//   check strict                 the room check holds the room to every count
//                                of its record and to the design rules
//   TYPE X Y [scale=S | scale=SX,SY] [angle=A] [play_only | trailer_only] [body_off]
//            [: FIELD=VALUE ...]
//
// A placement line makes one instance; its settings follow the colon and
// apply in their order (a later one of the same field wins). VALUE is a
// number, a quoted text, or PLAY/TRAILER, two numbers of which the second
// holds while the promo trailer runs. `body_off` starts the body inactive.
//
// The cell-aligned bulk goes in a grid:
//
//   grid CELL X0 Y0              cell size and the room point of cell (0, 0)
//   key # obj_wall               legend: one character, a type, an optional
//   key c obj_coin 16 16 : dark=1   offset inside the cell and settings
//   |#######|                    rows, top to bottom, each framed by bars;
//   |#..c..#|                    '.' and ' ' are empty cells
//   end
//
// Expansion order. Cells of obj_wall, obj_wall_hole and obj_invisible_wall
// keys merge: first each row's runs of one key, then runs of the same key,
// start and length in consecutive rows into one box, scaled to cover it.
// A merged box gets `l`, `t`, `r`, `b` = 0 on each side that the
// neighbouring cells cover whole: wall cells hide wall faces; wall and
// wall-hole cells hide wall-hole faces (an invisible wall has no faces).
// These face settings come before the key's own settings. Every other key
// makes one instance per cell. The grid's instances are placed in the
// order of their top-left cells, row by row, left to right; a grid's block
// of placements sits where the grid stands among the file's lines, so the
// placement order is the order of the file.
#include <string>
#include <vector>

#include "runtime/room.hpp"

namespace levels {

// What the file says beyond the runtime's record: where each placement
// came from, and the bodies that start inactive.
struct PlacementSource {
  int line = 0;
  bool body_off = false;
};

struct RoomData {
  std::string file;  // as given to the parser, for messages
  rt::RoomRecord record;
  std::vector<PlacementSource> sources;  // one per placement
  bool has_size = false;
  int strict_line = 0;  // the line of `check strict`; 0: the room is not marked
  bool strict() const { return strict_line > 0; }
};

// Parses a room file's text. On a fault returns false with
// "FILE:LINE: message" in `error`; `out` is then unspecified.
bool parse_room(const std::string& text, const std::string& file, RoomData& out,
                std::string& error);
// Reads and parses a file.
bool load_room_file(const std::string& path, RoomData& out, std::string& error);

// The placements back as explicit lines (no grid); parses to the same record.
std::string room_to_text(const RoomData& room);

// Applies `body_off` and anything else the record cannot carry as
// instance code, so the runtime's room entry does it.
void attach_placement_code(RoomData& room);

// Limits that keep a broken file from asking for the moon.
inline constexpr int max_grid_cells = 1 << 20;
inline constexpr int max_placements = 200000;

}  // namespace levels
