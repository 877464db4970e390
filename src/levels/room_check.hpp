#pragma once
// The room check: a level's room file held to its level record, and the
// walkable floor searched from the dog's start, gates opening as their
// switches are reached.
#include <string>
#include <vector>

#include "levels/level_records.hpp"
#include "levels/room_data.hpp"

namespace levels {

// Adds one "file:line: message" per fault of a level room to `errors`, and
// per strict miss (the record's further counts, the design rules) to
// `misses`.
void check_level_room(const RoomData& room, const LevelRecord& rec,
                      std::vector<std::string>& errors, std::vector<std::string>& misses);

// Reachability alone: the couch, coins, foods and scrolls that the dog
// cannot reach from its start. Walls and invisible walls (with bodies, in
// the room) and closed gates block; a gate opens once a switch of its id
// is reached.
void check_reachability(const RoomData& room, std::vector<std::string>& errors);

// The level select: the tutorial portal alone before the tutorial; then
// World 1, and one more world with each purchase along the chain of
// coin-cost sections; each stand-alone section opens ground of its own;
// with everything bought every portal, button and scroll is in reach; the
// entrances lie on open ground inside their own world's marker.
void check_level_select(const RoomData& room, std::vector<std::string>& errors);

// The profile rooms: every button and portal within reach of the dog's start.
void check_profile_room(const RoomData& room, std::vector<std::string>& errors);

struct CheckOptions {
  // Every room is held strict as if it said `check strict`.
  bool strict = false;
};

struct CheckResult {
  std::vector<std::string> errors;    // the room fails
  std::vector<std::string> warnings;  // unknown types and fields of a room not held strict
  // Strict misses of a room not held strict: listed, not failed, until the
  // room's layout lands and its file says `check strict`.
  std::vector<std::string> pending;
};

// Checks any room file: a level room against its record and the design
// rules, the menu rooms against theirs; every room for placements of types
// this build does not know. A room held strict (its `check strict` line or
// `opts.strict`) fails on its strict misses and unknown types; any other
// lists them as pending and warnings. Returns false when an error was added.
bool check_room(const RoomData& room, const CheckOptions& opts, CheckResult& out);

// The same with the strict misses and unknown types as errors when
// `strict`, else as warnings.
bool check_room(const RoomData& room, bool strict, std::vector<std::string>& errors,
                std::vector<std::string>& warnings);

// The value a placement ends with for a field: its last setting of the
// field (the trailer value when `trailer`), else `fallback`.
double placed_value(const rt::Placement& p, const char* field, double fallback, bool trailer);
bool has_setting(const rt::Placement& p, const char* field);

}  // namespace levels
