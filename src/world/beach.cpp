/*
 * Draws the beach's water and the ground beneath it as squares that follow the player. obj_beach
 * holds the shared state: the build call makes the models, step picks the water frame and draw
 * blends the surface in. obj_beach_sand has no model of its own; it reads the floor and the
 * floored position from the first obj_beach and draws nothing when there is none.
 */
#include "world/beach.hpp"

#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "engine/quads.hpp"
#include "engine/render_state.hpp"
#include "engine/shaders.hpp"
#include "runtime/render/renderer.hpp"

namespace rr = rt::render;

// Before everything that stands on the sea floor.
RT_TYPE(obj_beach_sand, obj_par_contr, {.depth = 1000});

namespace {
constexpr double white = 16777215;
// One repeat of the water image per 1200 / 19 units.
constexpr double water_repeat = 19;
}  // namespace

void beach_water_build(obj_beach& b) {
  beach_water_free(b);
  if (const ModelScriptInfo* s = find_model_script("scr_mod_ground_fog")) s->run({});
  b.mod_room_floor_water = d3d_create_floor(-600, -600, water_surface_z, 600, 600, water_surface_z,
                                            water_repeat, water_repeat, white, 0.5);
}

void beach_water_free(obj_beach& b) {
  if (global.mod_ground_fog >= 0) d3d_model_destroy_2(global.mod_ground_fog);
  if (b.mod_room_floor_water >= 0) d3d_model_destroy_2(b.mod_room_floor_water);
}

void obj_beach::step() {
  if (global.pause == 1) return;
  // With 16 frames, 14 goes to 15 and 15 goes back to 0. A pause holds the current frame.
  img_index = img_index < water_frames - 1 ? img_index + 1 : 0;
}

void obj_beach::draw() {
  d3d_set_lighting_2(0);
  scr_allow_alpha(1);
  rr::set_draw_alpha(0.5);
  if (!shader_path()) {
    double dx = 0, dy = 0;
    if (obj_player* p = rt::instance_find<obj_player>(0)) dx = p->x, dy = p->y;
    // The scaling acts before the move, so model heights 0 to 1 land at 1 to 15, below the surface
    // at 17.
    rr::transform_set(rr::mat_translation(dx, dy, 1) * rr::mat_scaling(1000, 1000, 14));
    if (global.mod_ground_fog >= 0)
      d3d_model_draw_2(global.mod_ground_fog, prim_triangle_list, global.txt_water_fog);
  }
  rr::set_blend_mode(rr::BlendMode::additive);
  rr::transform_set(rr::mat_translation(floored_player_x, floored_player_y, 0));
  // A missing frame image would add plain white over the whole scene.
  if (mod_room_floor_water >= 0 && global.txt_water[img_index] >= 0)
    d3d_model_draw_2(mod_room_floor_water, prim_triangle_fan, global.txt_water[img_index]);
  // Transform, alpha, lighting and blending are shared render state, so they are put back for
  // whatever draws next.
  rr::transform_identity();
  rr::set_draw_alpha(1);
  d3d_set_lighting_2(1);
  rr::set_blend_mode(rr::BlendMode::normal);
  scr_allow_alpha(0);
}

void obj_beach_sand::draw() {
  obj_beach* b = rt::instance_find<obj_beach>(0);
  if (!b) return;
  d3d_set_lighting_2(0);
  rr::transform_set(rr::mat_translation(b->floored_player_x, b->floored_player_y, 0));
  if (b->mod_room_floor >= 0)
    d3d_model_draw_2(b->mod_room_floor, prim_triangle_fan, global.txt_soil);
  rr::transform_identity();
  d3d_set_lighting_2(1);
}
