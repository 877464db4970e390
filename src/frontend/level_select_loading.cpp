/*
 * Applies the saved profile to the objects of the level-select room. One pass over the open save
 * file fills in the portals, then removes gates and buttons, then sets the window mode. The order
 * matters: the portal numbered 0 decides global.tutorial_done, and the gate and button steps
 * depend on it.
 */
#include "frontend/level_select_loading.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "engine/model.hpp"
#include "engine/save_store.hpp"
#include "frontend/level_select_data.hpp"
#include "frontend/menu_objects.hpp"
#include "frontend/player_actions.hpp"
#include "runtime/compare.hpp"
#include "runtime/world.hpp"
#include "world/gate.hpp"

namespace {

constexpr double icon_dark = 2236962;

// An 8 by 8 quad with its origin at the top left corner; `colour` tints the texture. The caller
// owns the model.
model icon_quad(double colour) {
  const model m = d3d_model_create_2();
  const model_format f = d3d_model_create_format_2(1, 1, 0);
  d3d_model_primitive_begin_2(m, f, prim_triangle_fan);
  d3d_model_vertex_texture_color_2(m, 8, 8, 0, 1, 1, colour, 1);
  d3d_model_vertex_texture_color_2(m, 0, 8, 0, 0, 1, colour, 1);
  d3d_model_vertex_texture_color_2(m, 0, 0, 0, 0, 0, colour, 1);
  d3d_model_vertex_texture_color_2(m, 8, 0, 0, 1, 0, colour, 1);
  d3d_model_primitive_end_2(m);
  return m;
}


}  // namespace

void scr_load_food_level_select_models() {
  global.mod_level_food = icon_quad(16777215);
  global.mod_level_food_black = icon_quad(icon_dark);
}

void scr_load_level_completion() {
  scr_open_savefile(save_profile_file_name(global.user));
  // Reset first, since the loop below only ever sets it to 1.
  global.tutorial_done = 0;
  const bool es = global.is_spanish == lang_spanish;

  rt::with<obj_level_port>([&](obj_level_port& p) {
    const double n = p.number;
    const std::string k = level_key(n);
    p.label = n == 0 ? std::string("Tutorial") : (es ? "Nivel " : "Level ") + k;
    p.complete = rt::num_flag(ini_read_real("LevelsComplete", k, 0)) ? 1 : 0;
    if (n == 0 && p.complete == 1) global.tutorial_done = 1;
    for (int f = 0; f < 4; ++f)
      p.foodx[f] = rt::num_flag(ini_read_real("Collectables", level_food_key(n, f), 0)) ? 1 : 0;
    p.best_time = ini_read_best_time(k);
    // Keeps a stored count within 0 to 999 and whole: 1200 becomes 999 and 12.6 becomes 13.
    p.coins = std::round(std::clamp(ini_read_real("Coins", k, 0), 0.0, 999.0));
  });

  auto bought = [](double section) {
    return rt::num_flag(ini_read_real("Sections", rt::format_number(section), 0));
  };

  if (global.tutorial_done == 1) {
    // Gates are collected first and destroyed afterwards, so the list isn't changed while it is
    // being walked. The buttons below are handled alike.
    std::vector<obj_gate*> gone;
    rt::with<obj_gate>([&](obj_gate& g) {
      if (g.section_id == section_tutorial || bought(g.section_id)) gone.push_back(&g);
    });
    for (obj_gate* g : gone) rt::instance_destroy(g);
  }

  std::vector<obj_button*> removed;
  rt::with<obj_button>([&](obj_button& b) {
    if (b.section_id > -1 && (global.tutorial_done == 0 || bought(b.section_id))) {
      removed.push_back(&b);
    } else if (b.locked != -1 && !bought(b.locked)) {
      // The new label takes the button out of the "Cost" branch of its draw; the changed caption
      // needs a new measurement.
      b.label = "Locked";
      b.display_label = es ? "Bloqueado" : "Locked";
      b.measure_label();
    }
  });
  for (obj_button* b : removed) rt::instance_destroy(b);

  // Without a stored setting the present mode is the default, so the window stays as it is.
  if (scr_is_windowed_os())
    scr_window_set_fullscreen(
        rt::num_flag(ini_read_real("Settings", "Fullscreen", scr_window_fullscreen() ? 1 : 0)));
  scr_close_savefile(0);
}
