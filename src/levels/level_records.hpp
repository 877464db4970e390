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

// How many entities set a field to one value.
struct ValueCount {
  double value = 0;
  int count = 0;
};

// What a combination count asks of an entity; unset parts match anything.
struct Match {
  static constexpr int any = -1;
  // Faces: any, some_face (at least one off), or an exact mask of the faces
  // switched off (face_l | face_t | face_r | face_b).
  int faces = any;
  int dark = any, hidden = any, body_off = any, berries = any, opened = any;
  bool has_z2 = false, has_range = false;
  double z2 = 0, range = 0;
  const char* type = nullptr;  // nullptr: every kind
};
inline constexpr int face_l = 1, face_t = 2, face_r = 4, face_b = 8, all_faces = 15;
inline constexpr int some_face = 16;

// A count of entities matching `match`, named by `item` in a miss.
struct ComboRecord {
  std::string item;
  Match match;
  int count = 0;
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

  // The counts that only the strict check holds a room to. Every count is
  // over every kind of entity unless it names one.
  int faces_off = 0;           // wall entries that switch a face off
  int faces_off_dark = 0;      // of them dark
  int faces_off_all_four = 0;  // of them with all four faces off
  // `dark` 1 beyond the foods, the hidden scroll, the dark walls above, the
  // hidden shade, the dark berry bushes and the dark gates below.
  int dark_further = 0;
  int light_further = 0;       // `light` 1 beyond the foods
  int hidden_shade = 0;        // `dark` 1 and visible flag 0 (not the scroll)
  int hidden_bodies_off = 0;   // visible flag 0 and body off (not the scroll)
  int bodies_off = 0;          // every entity whose body starts inactive
  int no_shadow_walls = 0;     // `shadows` 0
  int berries = 0;             // placed bushes with `berries` 1
  int berries_dark = 0;        // of them dark
  std::vector<ValueCount> z2;      // every `z2` setting
  std::vector<ValueCount> z;       // `z` beyond the foods' and fire pipes'
  std::vector<ValueCount> ranges;  // every `extended_range` setting
  std::vector<ValueCount> depths;  // every drawing-depth setting
  std::vector<ValueCount> tiles;   // `tile` 1, by `tile_size`
  // Places in the switch-and-gate placement order that carry `dark` 1.
  std::vector<int> dark_gates;
  std::vector<ComboRecord> combos;

  // Totals the strict check derives from the parts above.
  int dark_total() const;
  int light_total() const;
  int hidden_total() const;
  std::vector<ValueCount> z_total() const;
};

// Level n from 1 to 49; nullptr outside.
const LevelRecord* level_record(int n);
// The world setup type of level n ("obj_grass" .. "obj_farm").
const char* world_setup_type(int n);
// The room file's base name: "rm_level_7".
std::string level_room_name(int n);

}  // namespace levels
