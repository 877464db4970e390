/*
 * Shows a fact scroll that turns in place, in one of two looks. The room start reads once from the
 * profile's save whether this fact was found before, and the draw then picks the model by that
 * flag.
 */
#include "world/scroll.hpp"

#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "engine/save_store.hpp"
#include "runtime/compare.hpp"
#include "runtime/render/renderer.hpp"

namespace r = rt::render;

RT_TYPE(obj_scroll, rt::Entity,
        {.mask = rt::Mask::rect(-12, -12, 12, 12),
         .fields = {rt::field("number", &obj_scroll::number),
                    rt::field("dark", &obj_scroll::dark)}});

void obj_scroll::room_start() {
  collected = false;
  if (global.trailer == 1) return;
  scr_open_savefile(save_profile_file_name(global.user));
  // A fact with no entry reads as 0, so it counts as not found.
  collected = rt::num_flag(ini_read_real("Facts", level_key(number), 0));
  scr_close_savefile(0);
}

void obj_scroll::draw() {
  r::transform_identity();
  r::transform_add_rotation_y(global.coin_dir);
  r::transform_add_translation(x, y, 16);
  if (collected) {
    scr_allow_alpha(1);
    d3d_model_draw_2(global.mod_scroll_trans, prim_triangle_list, global.txt_scroll);
    scr_allow_alpha(0);
  } else {
    d3d_model_draw_2(global.mod_scroll, prim_triangle_list, global.txt_scroll);
  }
  r::transform_identity();
}
