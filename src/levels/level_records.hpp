#pragma once
// What each of the 49 levels must hold beyond its layout: the numbers the
// level portals, the HUD, the save keys and the promo trailer rely on. The
// room check holds every room file to its record.
#include <array>
#include <string>
#include <vector>

namespace levels {

inline constexpr int level_first = 1;
inline constexpr int level_last = 49;
// Level n lives in room n + 11.
inline constexpr int level_room_offset = 11;

struct FoodRecord {
  int food = 0;
  int trailer_food = -1;  // another index while the trailer runs; -1: the same
  bool dark = false;
  bool light = false;
  double z = 0;
};

struct FirePipeRecord {
  double turn = 0;
  bool one_sided = false;
  bool may_hide_walls = true;
  int blink_from = 0;  // frame timer 1 at this step; 0: never blinks
  double z = 0;
  double length = 1;
};

struct SpeedRecord {
  double h = 0, v = 0;
};

struct LevelRecord {
  int level = 0;
  int coins = 0;
  std::array<FoodRecord, 4> foods{};
  int scroll = -1;  // fact number, -1: no scroll
  bool scroll_hidden = false;
  // Effective ids of the switches and gates in placement order; empty: the
  // level sets no id (its switches and gates, if any, all share id 0).
  std::vector<int> gate_ids;
  // Ids set on more than the usual one switch and one gate.
  bool gate_ids_shared = false;
  std::vector<SpeedRecord> spike_balls;    // in any order
  std::vector<FirePipeRecord> fire_pipes;  // in any order
  std::vector<double> bomb_points;         // in placement order
  std::vector<double> path_scales;         // cars and fish, in any order
  int opened_sheds = 0;
  int play_only = 0;
  int trailer_only = 0;
  bool hook = false;
};

// Level n from 1 to 49; nullptr outside.
const LevelRecord* level_record(int n);
// The world setup type of level n ("obj_grass" .. "obj_farm").
const char* world_setup_type(int n);
// The room file's base name: "rm_level_7".
std::string level_room_name(int n);

}  // namespace levels
