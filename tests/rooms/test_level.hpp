#pragma once
// A small playable level for the scenarios: a corridor from the dog's start
// to the couch with two coins, the four foods, a fact scroll, and a switch
// whose gate closes the corridor before the couch.
#include <string>

#include "runtime/room.hpp"
#include "runtime/types.hpp"

namespace test_level {

inline constexpr int level = 1;
inline constexpr double corridor_y = 384;
inline constexpr double dog_x = 96;
inline constexpr double scroll_number = 3;
inline constexpr int coin_count = 2;

// Fills room `index` (a level room) with the test level.
inline void install(int index) {
  rt::RoomRecord& r = rt::rooms()[index];
  r.name = "rm_test_level";
  r.width = 1024;
  r.height = 768;
  r.placements.clear();
  auto put = [&](const char* type, double x, double y, std::vector<rt::Setting> s = {},
                 double angle = 0) {
    rt::Placement p;
    p.type = type;
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.settings = std::move(s);
    r.placements.push_back(std::move(p));
  };
  // The first world's setup builds the models the level shows.
  if (rt::type_by_name("obj_grass")) put("obj_grass", 0, 0);
  put("obj_hud", 0, 0);
  // The corridor's walls.
  if (rt::type_by_name("obj_wall")) {
    for (double x = 0; x < 1024; x += 32) {
      put("obj_wall", x, corridor_y - 64);
      put("obj_wall", x, corridor_y + 32);
    }
  }
  put("obj_player", dog_x, corridor_y);
  put("obj_coin", 200, corridor_y);
  put("obj_coin", 250, corridor_y);
  for (int f = 0; f < 4; ++f) put("obj_collectable", 320 + 60 * f, corridor_y, {{"food", f}});
  put("obj_scroll", 580, corridor_y, {{"number", scroll_number}});
  put("obj_switch", 640, corridor_y, {{"gate_id", 1}});
  put("obj_gate", 760, corridor_y, {{"gate_id", 1}}, 90);
  put("obj_couch", 900, corridor_y, {{"level", level}});
}

}  // namespace test_level
