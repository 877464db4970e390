/*
 * Runs the profile select and delete rooms, and takes part in the demo menu as well. The
 * controller creates the text entity, builds the models and floor at room start, keeps the floor
 * with the dog in end_step and frees the models at room end. The text entity chooses and measures
 * its strings once per room start, and its draw relies on those widths and heights to size the
 * plates. Which control hint appears is worked out anew on each draw, so it follows a change of
 * input device.
 */
#include "frontend/profile_rooms.hpp"

#include "core/controller.hpp"
#include "core/start_tables.hpp"
#include "engine/android_extension.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "presentation/hud.hpp"
#include "runtime/compare.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

namespace r = rt::render;

// It draws the room's floor, so it draws with the ground, before the shadows.
RT_TYPE(obj_profile_select, obj_par_contr, {.depth = 1000});
RT_TYPE(obj_profile_select_text, obj_par_contr);

namespace {

constexpr double profile_floor_repeats = 14.0625;
// One repeat of the floor is 1200 / 14.0625, about 85.33 units. It is derived from the repeat
// count so that build_floor and follow_dog agree.
constexpr double profile_floor_grid = 1200 / profile_floor_repeats;

struct Hint {
  const char* en;
  const char* es;
};
// The order matters: profile_select_control_hint returns an index into this table, and the text
// entity copies it in the same order.
constexpr Hint hints[6] = {
    {"Tap OR tap+hold to run towards spot.",
     "Toque o toque y mantenga presionado#para correr a ese lugar."},
    {"Use the arrow keys or WASD to run.#Click OR click+hold to run towards spot.",
     "Usa las flechas o WASD para correr.#Haz clic O haz clic y mantén presionado#para correr "
     "hacia ese lugar."},
    {"Use the joystick or arrows to run.", "Usa el joystick o las flechas para correr."},
    {"Use the arrow keys or WASD to run.", "Usa las flechas o WASD para correr."},
    {"Click OR click+hold to run towards spot.",
     "Haz clic o haz clic y mantén presionado#para correr hacia ese lugar."},
    {"Use the on-screen joystick to run.", "Usa el joystick en pantalla para correr."},
};

void layer(double x, double y, double z, double scale) {
  // Scaling comes before translation, so the position stays in room units while what is drawn
  // shrinks. At scale 0.25 a margin of 8 becomes 2 units.
  r::transform_identity();
  r::transform_add_scaling(scale, scale, scale);
  r::transform_add_translation(x, y, z);
}

void plate(double x1, double y1, double x2, double y2, double rad) {
  scr_draw_black_back_start();
  scr_draw_black_back(x1, y1, x2, y2, rad);
  scr_draw_black_back_end();
}

void centred(double x, double y, const std::string& s, double colour = 0xFFFFFF) {
  r::TextStyle st;
  st.halign = r::HAlign::centre;
  st.colour = static_cast<uint32_t>(colour);
  r::text_draw(fnt_medium(), x, y, s, st);
}

}  // namespace

// The tests go from the most specific input in use to the fallbacks, and the first match wins. On
// Android outside pointer mode, a gamepad with a keyboard gives 2, not 3, because the gamepad is
// asked about earlier. With no gamepad, keyboard or mouse there, nothing matches and the result is
// -1.
int profile_select_control_hint() {
  const bool pointer = global.show_pause_button == 1;
  const bool android = rt::platform_is(rt::PlatformKind::android);
  const bool keyboard = rt::num_flag(global.keyboard_connected);
  // The mouse is queried on Android only; elsewhere this is false and the desktop test below does
  // not need it.
  const bool mouse = android && android_mouse();
  if (pointer && global.touch_or_mouse_was_used == 1)
    return global.touch_joystick_setting == 1 ? 5 : 0;
  if (global.gp < 0 && (rt::platform_is_desktop() || (android && keyboard && mouse))) return 1;
  if (!pointer && global.gp > -1) return 2;
  if (!pointer && android && keyboard && !mouse) return 3;
  if (pointer && android && mouse && !keyboard) return 4;
  return -1;
}

void obj_profile_select::create() {
  rt::instance_create<obj_profile_select_text>(0, 0);
  global.txt_wall = background_texture("bck_wall_city");
  // Cheats end on entering these rooms, except in the demo menu, where they stay as they are.
  if (rt::room() != rm_demo_menu) {
    global.cheat_ghost = 0;
    global.cheat_invincible = 0;
  }
  my_texture = global.txt_soil;
}

void obj_profile_select::room_start() {
  global.last_world = 0;
  built.build(global.mod_O, "scr_mod_O");
  built.build(global.mod_X, "scr_mod_X");
  built.build(global.mod_CHECK, "scr_mod_CHECK");
  // The plain and dark variants come from the same script and differ only in the argument:
  // 0xFFFFFF for plain, 0x666666 or 0x808080 for dark.
  built.build(global.mod_palm_tree, "scr_mod_palm_tree", {16777215});
  built.build(global.mod_palm_tree_dark, "scr_mod_palm_tree", {6710886});
  built.build(global.mod_small_shed, "scr_mod_small_shed");
  built.build(global.mod_tree, "scr_mod_tree", {16777215});
  built.build(global.mod_tree_dark, "scr_mod_tree", {8421504});
  built.build(global.mod_bush, "scr_mod_bush", {16777215});
  built.build(global.mod_bush_dark, "scr_mod_bush", {8421504});
  built.build(global.mod_big_rock, "scr_mod_big_rock");
  built.build(global.mod_small_rocks, "scr_mod_small_rocks", {16777215});
  built.build(global.mod_small_rocks_dark, "scr_mod_small_rocks", {8421504});
  built.build(global.mod_flowers, "scr_mod_generic_floor");
  built.build(global.mod_patch_of_plants, "scr_mod_generic_floor");
  built.build(global.mod_brick_road, "scr_mod_generic_flat");
  build_floor(profile_floor_repeats);
}

void obj_profile_select::end_step() {
  follow_dog(profile_floor_grid, true);
}

void obj_profile_select::draw() {
  draw_floor(my_texture);
}

void obj_profile_select::room_end() {
  free_models();
  global.hadge = 0;
  audio_stop_sound_2(snd_company);
}

void obj_profile_select_text::room_start() {
  const bool es = global.is_spanish == lang_spanish;
  const bool deleting = rt::room() == rm_delete_profile;
  if (deleting)
    title = es ? "Elimine un archivo guardado" : "Delete a Save File";
  else
    title = es ? "Seleccione un archivo guardado" : "Select a Save File";
  tutorial_text = es ? "Haz que Pobbel corra sobre un portal para seleccionarlo."
                     : "Make Pobbel run over a portal to select it.";
  for (int i = 0; i < 6; ++i) controls_text[i] = es ? hints[i].es : hints[i].en;
  lang_title = es ? "Idioma/Language" : "Language/Idioma";
  // The signs stay hidden during the intro, but the measuring below still runs, so the sizes are
  // ready when they are shown.
  if (global.show_intro == 1) visible = false;
  const int f = fnt_medium();
  // Widths and heights are taken at full text size. draw uses them inside the scaled layers, so
  // they need no scaling of their own.
  title_width = r::text_width(f, title);
  tutorial_text_width = r::text_width(f, tutorial_text);
  lang_title_width = r::text_width(f, lang_title);
  lang_title_height = r::text_height(f, lang_title);
  for (int i = 0; i < 6; ++i) {
    controls_text_width[i] = r::text_width(f, controls_text[i]);
    controls_text_height[i] = r::text_height(f, controls_text[i]);
  }
  title_shift = deleting ? 0 : 64;
}

void obj_profile_select_text::draw() {
  const bool deleting = rt::room() == rm_delete_profile;
  const double w = rt::room_width();
  d3d_set_lighting_2(0);
  r::set_depth_test(false);
  scr_allow_alpha(1);
  layer(w / 2 + title_shift, 50, 32, 0.5);
  // The plate is centred on the text with 8 to spare on each side: a title 400 wide gets -208 to
  // 208, which at scale 0.5 covers 208 room units.
  plate(-title_width / 2 - 8, 0, title_width / 2 + 8, 48, 8);
  centred(0, 0, title, deleting ? 255 : 10674615);
  if (!deleting) {
    layer(w / 2 + 64, 82, 32, 0.25);
    plate(-tutorial_text_width / 2 - 8, -8, tutorial_text_width / 2 + 8, 46, 20);
    centred(0, -4, tutorial_text);
    const int hint = profile_select_control_hint();
    // The language sign depends on the hint too: with -1 neither is drawn, and the text arrays are
    // not indexed.
    if (hint >= 0) {
      const double hw = controls_text_width[hint], hh = controls_text_height[hint];
      layer(w / 2 + 64, 264, 32, 0.25);
      plate(-hw / 2 - 8, -8, hw / 2 + 8, hh + 8, 20);
      // At scale 0.25 an eighth of the height is half of the drawn height, which centres the sign
      // on 128. A height of 40 is drawn 10 tall, from 123 to 133.
      layer(80, 128 - lang_title_height / 8, 32, 0.25);
      plate(-lang_title_width / 2 - 8, -8, lang_title_width / 2 + 8, lang_title_height + 8, 20);
      centred(0, 0, lang_title);
      // The language sign replaced the transform, so the hint's layer is set again before its
      // text.
      layer(w / 2 + 64, 264, 32, 0.25);
      centred(0, 0, controls_text[hint]);
    }
  }
  scr_allow_alpha(0);
  r::transform_identity();
  r::set_depth_test(true);
  d3d_set_lighting_2(1);
}
