/*
 * Draws the flat screen layer of the menu rooms in window pixels, after the 3D scene. create picks
 * the captions for the current language, step swings the "Start" angle, and draw reads both along
 * with the intro's current logo. The intro's logo and the back button exclude each other, while
 * the cheat note is decided separately and can join either. draw switches lighting, culling, depth
 * test and alpha for flat drawing and sets them again at its end.
 */
#include "frontend/menu_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "core/controller.hpp"
#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "frontend/intro.hpp"
#include "frontend/menu_frame.hpp"
#include "presentation/hud.hpp"
#include "presentation/plates.hpp"
#include "runtime/compare.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

namespace r = rt::render;

// Drawn last, like the level HUD: its draw leaves the overlay projection set.
RT_TYPE(obj_backup_hud, obj_par_contr, {.depth = -100000});

void obj_backup_hud::create() {
  start_rotate = 0;
  start_rotate_direction = 1;
  const bool es = global.is_spanish == lang_spanish;
  str_start = es ? "Empezar" : "Start";
  str_cheat_mode = es ? "Modo de#trucos#activo" : "Cheat#Mode#Active";
}

void obj_backup_hud::room_start() {
  global.pause_button_right = 120;
  global.pause_button_left = 0;
  // The intro's two logos and its "Start" are made now, not when each first
  // shows.
  if (rt::instance_find<obj_intro>(0)) {
    for (const char* logo : {"bck_company", "bck_title"}) r::texture_prepare(background_texture(logo));
    r::text_reserve(fnt_medium(), str_start);
  }
}

void obj_backup_hud::step() {
  // The angle moves in steps of 3 and turns only after passing 6.5, so it runs 0, 3, 6, 9, then
  // back through 0 to -9.
  start_rotate += 3 * start_rotate_direction;
  if (start_rotate > 6.5)
    start_rotate_direction = -1;
  else if (start_rotate < -6.5)
    start_rotate_direction = 1;
}

void obj_backup_hud::draw() {
  const double w = global.width, h = global.height, s = global.s;
  const double oh = global.overscan_h, ov = global.overscan_v;
  global.fog_is_enabled = 0;
  r::transform_identity();
  d3d_set_lighting_2(0);
  r::set_draw_colour(0xFFFFFF);
  r::set_projection_ortho(0, 0, w, h, 0);
  r::set_culling(false);
  r::set_depth_test(false);

  scr_draw_touch_joystick();

  obj_intro* intro = rt::instance_find<obj_intro>(0);
  if (global.pause == 0 && intro) {
    scr_allow_alpha(1);
    r::set_draw_alpha(intro->image_alpha);
    const bool title = intro->current_logo == logo_title;
    // The logo is a square sized from the shorter side of the screen, so it fits in both
    // orientations. At 1280 by 720 the title is 540 wide and the other logo 288.
    const double u = w >= h ? h : w;
    const double k = title ? 0.75 : 0.4;
    const double side = u * k;
    const double lx = (w - side) / 2;
    const double ly = (h - side) / 2 - (title ? 0.0625 * side : 0);
    // "Start" waits until the title has faded in fully.
    if (title && intro->image_alpha == 1) {
      r::TextStyle st;
      st.halign = r::HAlign::centre;
      st.valign = r::VAlign::middle;
      st.xscale = st.yscale = s;
      st.angle = start_rotate;
      const double cx = w / 2, cy = (h - side) / 2 + 0.99 * side;
      st.colour = 0;
      const double d = 1.5 * s;
      const double off[4][2] = {{-d, -d}, {d, -d}, {-d, d}, {d, d}};
      // Four black copies, shifted diagonally by 1.5 * s, form an outline; the white text must
      // come after them.
      for (auto& o : off) r::text_draw(fnt_medium(), cx + o[0], cy + o[1], str_start, st);
      st.colour = 0xFFFFFF;
      r::text_draw(fnt_medium(), cx, cy, str_start, st);
    }
    draw_image_rect(background_texture(title ? "bck_title" : "bck_company"), lx, ly, side, side);
    // The logo's fade must not carry over to what is drawn next.
    r::set_draw_alpha(1);
  } else if (global.show_pause_button == 1 && global.pause == 0 &&
             rt::room() != rm_profile_select && rt::room() != rm_demo_menu) {
    scr_draw_black_back_start();
    scr_draw_black_back(20 * s + oh, 7 * s + ov, 120 * s + oh, 75 * s + ov, 32 * s);
    scr_draw_black_back_end();
    r::set_draw_colour(0xFFFFFF);
    draw_filled_triangle(45 * s + oh, 42.5 * s + ov, 95 * s + oh, 15 * s + ov, 95 * s + oh,
                         65 * s + ov);
  }
  if (rt::num_flag(global.cheat_ghost) || rt::num_flag(global.cheat_invincible)) {
    scr_draw_black_back_start();
    // The lower edge lies 33 * s below the screen, so the plate runs off the bottom.
    scr_draw_black_back(w / 2 - 40 * s, h - 75 * s - ov, w / 2 + 40 * s, h + 33 * s, 32 * s);
    scr_draw_black_back_end();
    scr_draw_cheat_active_text(str_cheat_mode);
  }
  scr_allow_alpha(0);
  r::set_depth_test(true);
  d3d_set_lighting_2(1);
  r::set_culling(true);
}
