// Stand-in layouts for the level rooms that have no room data yet: the
// level's couch, its four foods in order and its recorded coins, so every
// level portal leads somewhere that can be finished.
#include "core/controller.hpp"
#include "frontend/front_rooms.hpp"
#include "frontend/level_select_data.hpp"
#include "levels/level_records.hpp"
#include "runtime/loop.hpp"
#include "runtime/room.hpp"

namespace {

rt::Placement at(const char* type, double x, double y, std::vector<rt::Setting> settings = {}) {
  rt::Placement p;
  p.type = type;
  p.x = x;
  p.y = y;
  p.settings = std::move(settings);
  return p;
}

void stand_in(rt::RoomRecord& r, int level) {
  r.name = level == 0 ? "rm_tutorial" : "rm_level_" + std::to_string(level);
  r.width = 1024;
  r.height = 768;
  auto add = [&](rt::Placement p) {
    if (rt::type_by_name(p.type)) r.placements.push_back(std::move(p));
  };
  add(at("obj_hud", 0, 0));
  add(at("obj_player", 128, 384));
  const double foods[4][2] = {{320, 256}, {320, 512}, {704, 256}, {704, 512}};
  for (int f = 0; f < 4; ++f) add(at("obj_collectable", foods[f][0], foods[f][1], {{"food", f}}));
  const levels::LevelRecord* rec = levels::level_record(level);
  const int coins = level == 0 ? tutorial_total_coins : rec ? rec->coins : 0;
  for (int i = 0; i < coins; ++i) add(at("obj_coin", 400 + 32 * (i % 8), 224 + 32 * (i / 8)));
  add(at("obj_couch", 896, 384, {{"level", level}}));
}

}  // namespace

void scr_fill_stand_in_levels() {
  for (int level = 0; level <= 49; ++level) {
    rt::RoomRecord& r = rt::rooms()[level + level_room_offset];
    if (r.placements.empty()) stand_in(r, level);
  }
}
