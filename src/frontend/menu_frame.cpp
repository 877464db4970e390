/*
 * Keeps track of a menu room's models and draws its moving floor and signs. A controller builds or
 * adopts models at room start, calls follow_dog and draw_floor while running, and calls
 * free_models at the end.
 */
#include "frontend/menu_frame.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "core/player.hpp"
#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "engine/render_state.hpp"
#include "presentation/hud.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"

namespace r = rt::render;

void RoomModels::build(model& handle, const char* script, std::vector<double> args) {
  // A script either returns its model or sets its own global handle.
  if (const ModelScriptInfo* s = find_model_script(script)) {
    if (args.empty()) args = s->default_args;
    // A negative result leaves the handle as the script set it.
    if (const model m = s->run(args); m >= 0) handle = m;
  }
  // The address is stored, so free_all destroys whatever the handle holds by then. The handle
  // variable must stay in place until that call.
  handles_.push_back(&handle);
}

void RoomModels::adopt(model& handle) {
  handles_.push_back(&handle);
}

void RoomModels::free_all() {
  for (auto it = handles_.rbegin(); it != handles_.rend(); ++it)
    if (**it >= 0) d3d_model_destroy_2(**it);
  // Clearing the list makes a second call harmless; the handles themselves keep their numbers.
  handles_.clear();
}

// One texture tile measures 1200 / repeats units, so 10 repeats give 120. Call it once per room: a
// second call would overwrite the handle and list it twice.
void obj_menu_controller::build_floor(double repeats) {
  const double R = repeats;
  mod_room_floor = d3d_model_create_2();
  const model_format f = d3d_model_create_format_2(1, 1, 0);
  d3d_model_primitive_begin_2(mod_room_floor, f, prim_triangle_fan);
  d3d_model_vertex_texture_color_2(mod_room_floor, 600, 600, 0, R, R, 16777215, 1);
  d3d_model_vertex_texture_color_2(mod_room_floor, -600, 600, 0, 0, R, 16777215, 1);
  d3d_model_vertex_texture_color_2(mod_room_floor, -600, -600, 0, 0, 0, 16777215, 1);
  d3d_model_vertex_texture_color_2(mod_room_floor, 600, -600, 0, R, 0, 16777215, 1);
  d3d_model_primitive_end_2(mod_room_floor);
  built.adopt(mod_room_floor);
}

// The jump of the floor stays unseen if `grid` is a whole number of tiles. The two modes differ
// only below zero: with a grid of 100, -10 gives 0 when cut and -100 when floored. Without a dog
// the last position stays.
void obj_menu_controller::follow_dog(double grid, bool toward_zero) {
  double px, py;
  if (!dog_position(px, py)) return;
  if (toward_zero) {
    floored_player_x = std::trunc(px / grid) * grid;
    floored_player_y = std::trunc(py / grid) * grid;
  } else {
    floored_player_x = std::floor(px / grid) * grid;
    floored_player_y = std::floor(py / grid) * grid;
  }
}

void obj_menu_controller::draw_floor(texture tex) {
  d3d_set_lighting_2(0);
  r::transform_identity();
  r::transform_add_translation(floored_player_x, floored_player_y, 0);
  d3d_model_draw_2(mod_room_floor, prim_triangle_fan, tex);
  r::transform_identity();
  d3d_set_lighting_2(1);
}

void obj_menu_controller::free_models() {
  built.free_all();
  mod_room_floor = -1;
}

// The transform stays set for the plates and texts that follow; the caller resets it.
void menu_sign_layer(double x, double y, double z, double scale) {
  r::transform_identity();
  r::transform_add_scaling(scale, scale, scale);
  r::transform_add_translation(x, y, z);
}

void menu_sign_plate(double x1, double y1, double x2, double y2, double radius) {
  scr_draw_black_back_start();
  scr_draw_black_back(x1, y1, x2, y2, radius);
  scr_draw_black_back_end();
}

void menu_sign_text(double x, double y, const std::string& s, double colour, double wrap_width,
                    double sep) {
  r::TextStyle st;
  st.halign = r::HAlign::centre;
  st.colour = static_cast<uint32_t>(colour);
  st.width = wrap_width;
  st.sep = sep;
  scr_allow_alpha(1);
  r::text_draw(fnt_medium(), x, y, s, st);
  scr_allow_alpha(0);
}
