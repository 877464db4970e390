#include "frontend/front_rooms.hpp"

#include <string>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "engine/save_store.hpp"
#include "frontend/level_select_data.hpp"
#include "frontend/menu_objects.hpp"
#include "runtime/loop.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

namespace {

using rt::Placement;
using rt::Setting;

// Types of other parts of the game join the layout once they exist.
void add(rt::RoomRecord& room, Placement p) {
  if (rt::type_by_name(p.type)) room.placements.push_back(std::move(p));
}

Placement at(const char* type, double x, double y, std::vector<Setting> settings = {}) {
  Placement p;
  p.type = type;
  p.x = x;
  p.y = y;
  p.settings = std::move(settings);
  return p;
}

// A button whose caption follows the language (set by its creation code,
// which runs after the settings).
Placement button(double x, double y, std::string label, std::vector<Setting> more = {}) {
  Placement p = at("obj_button", x, y, std::move(more));
  p.settings.insert(p.settings.begin(), Setting("label", label));
  p.code = [label](rt::Entity& e) {
    auto& b = static_cast<obj_button&>(e);
    b.display_label = button_caption(label);
  };
  return p;
}

void profile_select(rt::RoomRecord& r) {
  r = {};
  r.name = "rm_profile_select";
  r.width = 1024;
  r.height = 768;
  add(r, at("obj_profile_select", 0, 0));
  add(r, at("obj_backup_hud", 0, 0));
  add(r, at("obj_player", 576, 640));
  for (int n = 1; n <= 4; ++n)
    add(r, at("obj_profile_port", 336 + 160 * (n - 1), 352, {{"profile", n}}));
  add(r, button(336, 512, "Delete a#Save File"));
  add(r, button(576, 512, "About &#Credits"));
  Placement quit = button(816, 512, "Quit");
  quit.code = [](rt::Entity& e) {
    if (!device_can_quit_game()) {
      rt::instance_destroy(&e);
      return;
    }
    static_cast<obj_button&>(e).display_label = button_caption("Quit");
  };
  add(r, quit);
  Placement en = button(80, 176, "English");
  en.code = [](rt::Entity& e) {
    auto& b = static_cast<obj_button&>(e);
    b.display_label = "English";
    b.enabled = global.is_spanish == lang_spanish ? 0 : 1;
  };
  add(r, en);
  Placement es = button(80, 240, "Español");
  es.code = [](rt::Entity& e) {
    auto& b = static_cast<obj_button&>(e);
    b.display_label = "Español";
    b.enabled = global.is_spanish;
  };
  add(r, es);
  // After the dog: the intro switches the dog's body off when it is made.
  add(r, at("obj_intro", 0, 0));
}

void delete_profile(rt::RoomRecord& r) {
  r = {};
  r.name = "rm_delete_profile";
  r.width = 1024;
  r.height = 768;
  add(r, at("obj_profile_select", 0, 0));
  add(r, at("obj_backup_hud", 0, 0));
  add(r, at("obj_player", 512, 600));
  for (int n = 1; n <= 4; ++n) {
    Placement p = at("obj_button", 272 + 160 * (n - 1), 352, {{"profile", n}});
    p.code = [n](rt::Entity& e) {
      auto& b = static_cast<obj_button&>(e);
      scr_check_if_save_exists(b);
      if (b.profile_is_created < 0.5) {
        rt::instance_destroy(&e);
        return;
      }
      b.label = "Delete#Save File " + std::to_string(n);
      b.display_label = button_caption(b.label);
    };
    add(r, p);
  }
  add(r, button(512, 480, "Cancel"));
}

struct PortalRow {
  int first_level;
  double x, y, dx, dy;  // first portal and the step between portals
};

void level_select(rt::RoomRecord& r) {
  r = {};
  r.name = "rm_level_select";
  r.width = 1920;
  r.height = 1984;
  add(r, at("obj_level_select", 0, 0));
  add(r, at("obj_hud", 0, 0));
  add(r, at("obj_player", level_select_start_x, level_select_start_y));

  auto portal = [&](int n, double x, double y) {
    add(r, at("obj_level_port", x, y,
              {{"number", n},
               {"world", std::to_string(level_world(n))},
               {"total_coins", level_total_coins[n]},
               {"level", n + level_room_offset}}));
  };
  portal(0, 384, 632);
  // One row of seven portals per world, inside the world's ground.
  const PortalRow rows[7] = {{1, 48, 736, 64, 0},    {8, 48, 1056, 64, 0},   {15, 584, 1104, 0, 64},
                             {22, 864, 1104, 64, 0}, {29, 1008, 704, 64, 0}, {36, 752, 272, 64, 0},
                             {43, 48, 256, 64, 0}};
  for (const PortalRow& row : rows)
    for (int i = 0; i < 7; ++i) portal(row.first_level + i, row.x + row.dx * i, row.y + row.dy * i);

  // World markers: the ground around each world's portals and entrance.
  struct Area {
    double world, x, y, w, h;
  };
  const Area areas[7] = {{1, 0, 592, 480, 192},   {2, 0, 944, 464, 192},   {3, 544, 1024, 192, 352},
                         {4, 832, 992, 512, 160}, {5, 960, 592, 512, 176}, {6, 720, 240, 512, 144},
                         {7, 0, 224, 480, 160}};
  for (const Area& a : areas) {
    Placement m = at("obj_last_world", a.x, a.y, {{"world", a.world}});
    m.xscale = a.w / 32;
    m.yscale = a.h / 32;
    add(r, m);
  }

  // The tutorial gates, then one gate per section across the way into it.
  struct GateAt {
    double section, x, y, angle;
  };
  const GateAt gates[] = {{section_tutorial, 304, 800, 0},    {section_tutorial, 368, 512, 0},
                          {section_tutorial, 688, 784, 0},    {section_tutorial, 880, 608, 90},
                          {section_chain_1, 640, 944, 0},     {section_chain_2, 816, 1040, 90},
                          {section_chain_3, 960, 784, 0},     {section_chain_4, 1024, 480, 0},
                          {section_chain_5, 560, 304, 90},    {section_chain_6, 240, 480, 0},
                          {section_extra_500, 1600, 1472, 0}, {section_extra_700, 1600, 448, 0}};
  for (const GateAt& g : gates) {
    Placement p = at("obj_gate", g.x, g.y, {{"section_id", g.section}, {"gate_id", -1}});
    p.angle = g.angle;
    add(r, p);
  }
  // The Cost buttons stand where the way in begins, their arrows pointing at
  // them from above, the left or below as their sections say.
  struct CostAt {
    double x, y;
  };
  const CostAt costs[8] = {{640, 880}, {768, 1008}, {960, 848},   {1088, 480},
                           {496, 336}, {240, 432},  {1600, 1408}, {1600, 384}};
  for (int i = 0; i < 8; ++i) {
    const SectionInfo& s = level_select_sections[i];
    add(r, button(costs[i].x, costs[i].y, "Cost",
                  {{"cost", s.cost}, {"section_id", s.section_id}, {"locked", s.locked}}));
  }
  add(r, button(656, 704, "Settings"));
  add(r, button(736, 704, "Stats"));
  add(r, button(816, 704, "Random#Facts"));
  add(r, button(816, 624, "Challenges"));
  add(r, at("obj_scroll", 176, 864, {{"number", 2}}));
  add(r, at("obj_scroll", 1456, 1600, {{"number", 3}}));
}

}  // namespace

void scr_build_front_rooms() {
  auto& rs = rt::rooms();
  profile_select(rs[rm_profile_select]);
  delete_profile(rs[rm_delete_profile]);
  level_select(rs[rm_level_select]);
}

static const bool front_rooms_registered = (rt::add_game_setup(scr_build_front_rooms), true);
