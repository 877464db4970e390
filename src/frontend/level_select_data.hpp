#pragma once
// The fixed layout figures of the level-select world: its portals and their
// coin totals, the coin-cost sections, the world titles and the entrances.
#include <array>
#include <string_view>

inline constexpr double world_none = 0;
inline constexpr double world_hedge = 1;
inline constexpr double world_giza = 2;
inline constexpr double world_monastery = 3;
inline constexpr double world_city = 4;
inline constexpr double world_beach = 5;
inline constexpr double world_forest = 6;
inline constexpr double world_ranch = 7;
inline constexpr int world_count = 7;

inline constexpr double section_none = -1;
inline constexpr double section_chain_6 = 0;
inline constexpr double section_chain_5 = 1;
inline constexpr double section_chain_4 = 2;
inline constexpr double section_chain_3 = 3;
inline constexpr double section_chain_2 = 4;
inline constexpr double section_chain_1 = 5;
inline constexpr double section_extra_700 = 6;
inline constexpr double section_extra_500 = 7;
inline constexpr double section_tutorial = 8;

// Coins placed in the tutorial; the levels' own are in their records
// (levels/level_records.hpp).
inline constexpr int tutorial_total_coins = 20;

// The world a level belongs to (the tutorial counts as world 1).
inline int level_world(int level) {
  return level <= 0 ? 1 : (level - 1) / 7 + 1;
}

struct SectionInfo {
  double section_id;
  double cost;
  double locked;  // the section to buy first
};
// Prices add up to 2600.
inline constexpr std::array<SectionInfo, 8> level_select_sections = {{
    {section_chain_1, 150, section_none},
    {section_chain_2, 150, section_chain_1},
    {section_chain_3, 200, section_chain_2},
    {section_chain_4, 250, section_chain_3},
    {section_chain_5, 300, section_chain_4},
    {section_chain_6, 350, section_chain_5},
    {section_extra_500, 500, section_none},
    {section_extra_700, 700, section_none},
}};

struct WorldTitle {
  std::string_view english, spanish;
  double x, y;  // in the title layer, which halves the room
  double colour;
};
inline constexpr std::array<WorldTitle, 8> level_select_titles = {{
    {"Level Select", "Selección de niveles", 1312, 1216, 16774559},
    {"World 1: The Hedge", "Mundo 1: El seto", 480, 1152, 8701439},
    {"World 2: Giza Tumbs", "Mundo 2: Tumbas de Giza", 576, 1824, 8701439},
    {"World 3: Northern Monastery", "Mundo 3: Monasterio del norte", 1248, 2016, 8701439},
    {"World 4: Central City", "Mundo 4: Ciudad central", 2048, 1920, 8701439},
    {"World 5: Ocean Beach", "Mundo 5: Playa del océano", 2080, 1248, 8701439},
    {"World 6: The Forest of Dawn", "Mundo 6: El bosque del amanecer", 1568, 768, 8701439},
    {"World 7: Minnesota Ranch", "Mundo 7: Rancho de Minnesota", 736, 768, 8701439},
}};

struct Point2 {
  double x, y;
};
// Where the dog starts when coming back to world n (index n - 1); world 1
// has its own point before the tutorial is done.
inline constexpr std::array<Point2, 7> level_select_entrances = {
    {{240, 608}, {304, 967}, {640, 1040}, {992, 1024}, {1088, 624}, {880, 352}, {368, 336}}};
inline constexpr Point2 level_select_entrance_before_tutorial = {310, 648};
// How far left of its placed start the dog stands before the tutorial is done.
inline constexpr double level_select_untutored_shift = 150;

// The dog's start in the level select, from the last world met and the
// tutorial; `placed` is the dog's placed start.
Point2 level_select_entrance(double last_world, double tutorial_done, Point2 placed);
