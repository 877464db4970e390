/*
 * Runs the level-select map. At room start the controller builds the map's models into global
 * handles, reads the profile and then moves the dog to its entrance; it draws the six floors each
 * frame and frees the models at room end. create also spawns the sign object, which measures its
 * eight titles once and draws them on a layer above the map. The profile has to be read before the
 * dog is placed, because that reading sets global.tutorial_done, on which the entrance depends.
 */
#include "frontend/level_select.hpp"

#include "core/player.hpp"
#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "frontend/level_select_data.hpp"
#include "frontend/level_select_loading.hpp"
#include "frontend/menu_objects.hpp"
#include "presentation/hud.hpp"
#include "runtime/compare.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"

namespace r = rt::render;

// It draws the map's floors, so it draws with the ground, before the shadows.
RT_TYPE(obj_level_select, obj_par_contr, {.depth = 1000});
// The world titles float over the map: drawn after the walls and the scenery.
RT_TYPE(obj_level_select_text, obj_par_contr, {.depth = -1});

// A last world from 1 to 7 picks its own entrance, so 3 gives index 2, the point (640, 1040). Any
// other value keeps the placed start, moved 150 to the left while the tutorial is open: 612
// becomes 462. World 1 before the tutorial has a fixed point that replaces both.
Point2 level_select_entrance(double last_world, double tutorial_done, Point2 placed) {
  Point2 p = placed;
  if (!rt::num_flag(tutorial_done)) p.x -= level_select_untutored_shift;
  const int w = static_cast<int>(last_world);
  if (w >= 1 && w <= world_count) {
    p = level_select_entrances[w - 1];
    if (w == 1 && !rt::num_flag(tutorial_done)) p = level_select_entrance_before_tutorial;
  }
  return p;
}

void obj_level_select::create() {
  rt::instance_create<obj_level_select_text>(0, 0);
  global.txt_wall = background_texture("bck_wall_city");
  global.hadge = 0;
}

// Each build call records its handle in `built`, so a model added here is freed at room end
// without further code. A model made in any other way must be adopted, or it outlives the room.
void obj_level_select::room_start() {
  const double white = 16777215, grey = 8421504;
  built.build(global.mod_gate_shadow, "scr_mod_gate_shadow");
  built.build(global.mod_gate_shadow_v, "scr_mod_gate_shadow_v");
  built.build(global.mod_obelisk, "scr_mod_obelisk");
  built.build(global.mod_small_rocks, "scr_mod_small_rocks", {white});
  // The dark variants run the same script with a darker colour as the argument: grey is 0x808080,
  // while 4210752 is 0x404040 and 6316128 is 0x606060.
  built.build(global.mod_small_rocks_dark, "scr_mod_small_rocks", {grey});
  built.build(global.mod_X, "scr_mod_X");
  built.build(global.mod_bush, "scr_mod_bush", {white});
  built.build(global.mod_bush_dark, "scr_mod_bush", {grey});
  built.build(global.mod_simple_birch_tree, "scr_mod_simple_birch_tree", {white});
  built.build(global.mod_simple_birch_tree_dark, "scr_mod_simple_birch_tree", {grey});
  built.build(global.mod_fire_wood_pile_logs, "scr_mod_fire_wood_pile_logs");
  built.build(global.mod_fire_wood_pile_soot, "scr_mod_fire_wood_pile_soot");
  built.build(global.mod_hay_bale_round_simple, "scr_mod_hay_bale_round_simple", {white});
  built.build(global.mod_hay_bale_round_simple_dark, "scr_mod_hay_bale_round_simple", {4210752});
  built.build(global.mod_simple_pine_tree, "scr_mod_simple_pine_tree", {white});
  built.build(global.mod_simple_pine_tree_dark, "scr_mod_simple_pine_tree", {grey});
  built.build(global.mod_vase_simple, "scr_mod_vase_simple", {white});
  built.build(global.mod_vase_simple_dark, "scr_mod_vase_simple", {grey});
  built.build(global.mod_broken_vase, "scr_mod_broken_vase");
  built.build(global.mod_palm_tree, "scr_mod_palm_tree", {white});
  built.build(global.mod_palm_tree_dark, "scr_mod_palm_tree", {6316128});
  built.build(global.mod_big_rock, "scr_mod_big_rock");
  built.build(global.mod_tree, "scr_mod_tree", {white});
  built.build(global.mod_tree_dark, "scr_mod_tree", {grey});
  built.build(global.mod_police_station, "scr_mod_police_station");
  built.build(global.mod_coin, "scr_mod_coin", {white});
  built.build(global.mod_coin_dark, "scr_mod_coin", {4210752});
  built.build(global.mod_barn, "scr_mod_barn");
  built.build(global.mod_scroll, "scr_mod_scroll", {1});
  built.build(global.mod_scroll_trans, "scr_mod_scroll", {0.6});
  built.build(global.mod_corn_simple, "scr_mod_corn_simple", {white});
  built.build(global.mod_corn_simple_dark, "scr_mod_corn_simple", {grey});
  built.build(global.mod_coin_hud, "scr_mod_coin_hud");
  built.build(global.mod_CHECK, "scr_mod_CHECK");
  built.build(global.mod_O, "scr_mod_O");
  built.build(global.mod_small_shed, "scr_mod_small_shed");
  built.build(global.mod_wood_pile, "scr_mod_wood_pile");
  built.build(global.mod_gate, "scr_mod_gate");
  built.build(global.mod_pyramid, "scr_mod_pyramid");
  built.build(global.mod_sky_scraper, "scr_mod_sky_scraper");
  built.build(global.mod_star_fish, "scr_mod_star_fish");
  built.build(global.mod_rock_round, "scr_mod_rock_round");
  built.build(global.mod_tree_trimmed, "scr_mod_tree_trimmed", {white});
  built.build(global.mod_tree_trimmed_dark, "scr_mod_tree_trimmed", {grey});
  built.build(global.mod_pyramid_shadow, "scr_mod_pyramid_shadow");
  built.build(global.mod_pyramid_shadow_2, "scr_mod_pyramid_shadow_2");
  built.build(global.mod_floor_sand, "scr_mod_floor_sand");
  built.build(global.mod_floor_tar, "scr_mod_floor_tar");
  built.build(global.mod_floor_beach, "scr_mod_floor_beach");
  built.build(global.mod_floor_snow, "scr_mod_floor_snow");
  built.build(global.mod_floor_grass, "scr_mod_floor_grass");
  built.build(global.mod_floor_forest, "scr_mod_floor_forest");
  built.build(global.mod_flowers, "scr_mod_generic_floor");
  built.build(global.mod_patch_of_plants, "scr_mod_generic_floor");

  // This function fills the two global handles itself and knows nothing of `built`, so they are
  // adopted right after it. Adopting records the handle's address, not its present value.
  scr_load_food_level_select_models();
  built.adopt(global.mod_level_food);
  built.adopt(global.mod_level_food_black);
  // Sets tutorial_done, which the placing of the dog below reads; moved further down, the dog
  // would be placed by an outdated value.
  scr_load_level_completion();

  if (obj_player* p = rt::instance_find<obj_player>(0)) {
    // The placed position is read before p->x is changed. level_select_entrance subtracts the 150
    // itself, so handing it the shifted x could move the dog twice, to 312 in place of 462.
    double px, py;
    dog_position(px, py);
    const Point2 placed{px, py};
    if (global.tutorial_done == 0) {
      p->x -= level_select_untutored_shift;
      // xstart follows the shifted start, not the entrance chosen below, so with a placed x of 612
      // it is 462 even when the dog is set down elsewhere.
      p->xstart = p->x;
    }
    const Point2 at = level_select_entrance(global.last_world, global.tutorial_done, placed);
    // With a body the position goes to the physics world; the entity's own x and y are written
    // only when there is no body.
    if (rt::phys::has_body(*p)) {
      rt::phys::world().set_position(p->body, at.x, at.y);
    } else {
      p->x = at.x;
      p->y = at.y;
    }
  }
}

void obj_level_select::draw() {
  // The floors are drawn unlit and without a transform, so their vertices are already in room
  // coordinates. Lighting is switched back on for whatever is drawn next.
  d3d_set_lighting_2(0);
  r::transform_identity();
  d3d_model_draw_2(global.mod_floor_sand, prim_triangle_list, global.txt_beach_sand);
  d3d_model_draw_2(global.mod_floor_tar, prim_triangle_list, global.txt_tar);
  d3d_model_draw_2(global.mod_floor_beach, prim_triangle_list, global.txt_soil);
  d3d_model_draw_2(global.mod_floor_snow, prim_triangle_list, global.txt_snow);
  d3d_model_draw_2(global.mod_floor_grass, prim_triangle_list, global.txt_grass);
  d3d_model_draw_2(global.mod_floor_forest, prim_triangle_list, global.txt_forest_floor);
  d3d_set_lighting_2(1);
}

void obj_level_select::room_end() {
  // Releases what room_start built and adopted. The next visit builds it all again.
  free_models();
  global.hadge = 0;
}

void obj_level_select_text::create() {
  const bool es = global.is_spanish == lang_spanish;
  for (int i = 0; i < 8; ++i) {
    // The language is read once, here. The widths are measured with fnt_medium, the font draw
    // uses; a different font there would no longer fit the plates.
    ttl_world[i] =
        std::string(es ? level_select_titles[i].spanish : level_select_titles[i].english);
    ttl_world_w[i] = r::text_width(fnt_medium(), ttl_world[i]);
  }
  arrow_animation = 0;
  arrow_anima_dir = 1.5;
}

void obj_level_select_text::draw() {
  d3d_set_lighting_2(0);
  r::set_depth_test(false);
  r::transform_identity();
  // Scaling comes first and the move second, so the height of 32 is not halved. The title of world
  // 1 at (480, 1152) therefore stands at (240, 576) in the room.
  r::transform_add_scaling(0.5, 0.5, 0.5);
  r::transform_add_translation(0, 0, 32);
  // All plates go down before any title. With the depth test off the drawing order decides what is
  // on top, so no plate can cover a neighbour's text. A title 200 wide at x 480 gets a plate from
  // 372 to 588.
  for (int i = 0; i < 8; ++i) {
    const auto& t = level_select_titles[i];
    scr_draw_black_back_start();
    scr_draw_black_back(t.x - ttl_world_w[i] / 2 - 8, t.y, t.x + ttl_world_w[i] / 2 + 8, t.y + 48,
                        16);
    scr_draw_black_back_end();
  }
  scr_allow_alpha(1);
  auto title = [&](int i) {
    r::TextStyle st;
    st.halign = r::HAlign::centre;
    st.colour = static_cast<uint32_t>(level_select_titles[i].colour);
    r::text_draw(fnt_medium(), level_select_titles[i].x, level_select_titles[i].y, ttl_world[i],
                 st);
  };
  title(0);
  // Until the tutorial is done a bouncing arrow is shown at x 742, which is 371 in the room. It
  // moves once per draw, and the titles of the worlds are drawn after it and so lie over it.
  if (global.tutorial_done == 0) {
    advance_arrow(arrow_animation, arrow_anima_dir);
    const int tex = bck_arrow();
    // The scale 48 / w makes the arrow 48 units wide and high whatever the size of its picture;
    // the minimum of 1 prevents a division by zero.
    const double w = std::max(1, r::texture_width(tex)), h = std::max(1, r::texture_height(tex));
    draw_image_turned(tex, 742, 1188 + arrow_animation, 48 / w, 48 / h, 0);
  }
  for (int i = 1; i < 8; ++i) title(i);
  scr_allow_alpha(0);
  // draw_image_turned tints with the current draw colour, so white is left behind for later
  // drawing.
  r::set_draw_colour(0xFFFFFF);
  r::transform_identity();
  r::set_depth_test(true);
  d3d_set_lighting_2(1);
}
