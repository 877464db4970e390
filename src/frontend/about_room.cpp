/*
 * Shows the credits over a small snowy yard, using two entities. obj_about builds the yard's
 * models and floor on entry, moves the floor along with the dog, draws it early by its depth, and
 * frees the models on leaving. It also creates obj_about_text, which composes and measures its
 * texts once and then draws them from those stored fields each time. The helpers join the credit
 * constants into blocks in which "#" breaks a line.
 */
#include "frontend/about_room.hpp"

#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "engine/render_state.hpp"
#include "presentation/hud.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

namespace r = rt::render;

// It draws the room's floor, so it draws with the ground, before the shadows.
RT_TYPE(obj_about, obj_par_contr, {.depth = 1000});
RT_TYPE(obj_about_text, obj_par_contr);

namespace {

// One snow tile every 64 units; the floor moves two tiles at a time.
constexpr double about_floor_repeats = 18.75;
// 128 units are two whole 64-unit tiles, so a floor moved by this step puts its pattern back on
// the same places and the jump does not show.
constexpr double about_floor_grid = 128;

constexpr const char* game_version = "1.1.0";

constexpr const char* credits_studio = "Mottlepuff Studio";
constexpr const char* credits_site_en = "www.mottlepuff.example";
constexpr const char* credits_site_es = "es.mottlepuff.example";
constexpr const char* credits_developer = "Wren Hallowell";
constexpr const char* credits_music_site = "music.mottlepuff.example";
constexpr const char* credits_licence_url = "https://creativecommons.org/licenses/by/4.0/";

// The nine tracks we ship, in playing order (assets/music/CREDITS.txt).
// Our titles run long, so the middle four take two lines.
constexpr const char* credits_tracks[9] = {
    "Clipped and Cheerful", "Sands of Giza",      "Bells in the Snow",
    "Rush Hour Stroll",     "Sandcastle Calypso", "First Light in the Woods",
    "Hay Bale Hoedown",     "Pobbel on the Run",  "The Name of the Dog",
};
constexpr const char* credits_testers[5] = {"Ada Brightwater", "Milo Fenn", "Rosa Quill",
                                            "Tobias Lark", "Nell Ormond"};

std::string quoted(const char* s) {
  return std::string("\"") + s + "\"";
}

// The breaks before indexes 3, 5 and 7 lay the tracks out as three, two, two and two to a line.
// They and the joining word before index 8 are tied to a list of nine, so a longer or shorter list
// needs new indexes here.
std::string music_block(bool es) {
  std::string b;
  for (int i = 0; i < 9; ++i) {
    if (i == 8)
      b += es ? " y " : ", ";
    else if (i == 3 || i == 5 || i == 7)
      b += ",#";
    else if (i > 0)
      b += ", ";
    b += quoted(credits_tracks[i]);
  }
  b += std::string("#") + credits_studio + " (" + credits_music_site + ")";
  b += es ? "#Licenciado bajo Creative Commons: By Attribution 4.0"
          : "#Licensed under Creative Commons: By Attribution 4.0";
  b += std::string("#") + credits_licence_url;
  return b;
}

std::string developer_block(bool es) {
  std::string b =
      std::string(credits_studio) + "#" + (es ? credits_site_es : credits_site_en) + "#";
  if (es)
    b += std::string(" © 2020 ") + credits_developer + ". Todos los derechos reservados.";
  else
    b += std::string("© 2020 ") + credits_developer + ". All rights reserved.";
  return b;
}

// The break after the third name and the joining word before the fifth are fixed by position, so
// the list has to keep five entries.
std::string testers_block(bool es) {
  const auto* t = credits_testers;
  return std::string(t[0]) + ", " + t[1] + ", " + t[2] + ",#" + t[3] + (es ? " y " : ", & ") + t[4];
}

// Scales first and moves second, so the offset stays in room units while everything drawn
// afterwards is in scaled units around it. With an origin of y 100 and a scale of 0.35, a local y
// of 200 lands at 170.
void frame(double ox, double oy, double s) {
  r::transform_identity();
  r::transform_add_scaling(s, s, s);
  r::transform_add_translation(ox, oy, 32);
}

void plate(double x1, double y1, double x2, double y2, double rad) {
  scr_draw_black_back_start();
  scr_draw_black_back(x1, y1, x2, y2, rad);
  scr_draw_black_back_end();
}

// x is the middle of the text, and frame puts local x 0 on the middle of the room, so callers pass
// 0.
void centred(double x, double y, const std::string& s, double colour = 16777215) {
  r::TextStyle st;
  st.halign = r::HAlign::centre;
  st.colour = static_cast<uint32_t>(colour);
  r::text_draw(fnt_medium(), x, y, s, st);
}

}  // namespace

std::string about_version_line() {
  const bool es = global.is_spanish == lang_spanish;
  std::string v = std::string(es ? "Versión " : "Version ") + game_version;
  // Our macOS build is always the 64-bit runtime.
  if (rt::platform_is(rt::PlatformKind::macos)) v += " 64-BIT";
  return v;
}

// The credits live in an entity of their own because the floor has to draw at depth 1000, under
// the shadows, while the text belongs above the ground.
void obj_about::create() {
  rt::instance_create<obj_about_text>(0, 0);
  global.txt_wall = global.txt_rock;
}

void obj_about::room_start() {
  // The pine tree and the bush are each built twice from one model script, once in white and once
  // in half-bright grey for the dark version.
  const double white = 16777215, grey = 8421504;
  built.build(global.mod_simple_pine_tree, "scr_mod_simple_pine_tree", {white});
  built.build(global.mod_simple_pine_tree_dark, "scr_mod_simple_pine_tree", {grey});
  built.build(global.mod_barn, "scr_mod_barn");
  built.build(global.mod_big_rock, "scr_mod_big_rock");
  built.build(global.mod_bush, "scr_mod_bush", {white});
  built.build(global.mod_bush_dark, "scr_mod_bush", {grey});
  built.build(global.mod_flowers, "scr_mod_generic_floor");
  built.build(global.mod_patch_of_plants, "scr_mod_generic_floor");
  built.build(global.mod_brick_road, "scr_mod_generic_flat");
  build_floor(about_floor_repeats);
  keep_screen_on(true);
}

void obj_about::end_step() {
  follow_dog(about_floor_grid, false);
}

void obj_about::draw() {
  draw_floor(global.txt_snow);
}

// Undoes room_start: the models built there are freed, and the screen may go dark again.
void obj_about::room_end() {
  free_models();
  keep_screen_on(false);
}

void obj_about_text::create() {
  // The language is read here and not in draw, so the texts keep the language the room was entered
  // with.
  const bool es = global.is_spanish == lang_spanish;
  title = es ? "Sobre y créditos" : "About & Credits";
  developer_heading = es ? "Desarrollador del juego" : "Game Developer";
  music_heading = es ? "Música" : "Music";
  testers_heading = es ? "Probadores adicionales" : "Additional Testing";
  version = about_version_line();
  // The leading :: is needed: inside this struct the plain name means the string member, which
  // hides the function that builds the text.
  developer_block = ::developer_block(es);
  music_block = ::music_block(es);
  testers_block = ::testers_block(es);
  // Widths are measured unscaled, which is what draw needs, since its plates are given in local
  // units and scaled together with the text.
  title_width = r::text_width(fnt_medium(), title);
  vers_width = r::text_width(fnt_medium(), version);
}

void obj_about_text::draw() {
  const double mid = rt::room_width() / 2;
  d3d_set_lighting_2(0);
  // Without the depth test, what is drawn later covers what came before, so each plate has to be
  // drawn ahead of the text that lies on it.
  r::set_depth_test(false);
  scr_allow_alpha(1);

  frame(mid, 50, 0.5);
  // Half the text width plus a margin of 8 on each side: a title 200 wide gets a plate from -108
  // to 108, which is 108 room units across at scale 0.5.
  plate(-title_width / 2 - 8, 0, title_width / 2 + 8, 48, 8);
  centred(0, 0, title, 16774559);

  frame(mid, 100, 0.35);
  plate(-352, 0, 352, 532, 8);
  plate(-vers_width / 2 - 8, 561.45, vers_width / 2 + 8, 609.9, 8);
  centred(0, 0, developer_heading);
  centred(0, 162.45, music_heading);
  centred(0, 418.95, testers_heading);
  centred(0, 561.45, version);

  // The blocks share the headings' origin but use a smaller scale, so local y values of the two
  // groups cannot be compared directly. The music heading at 162.45 * 0.35 is about 57 units down,
  // and its block at 288 * 0.25 is 72 down, just below it. Changing either scale means placing the
  // blocks again.
  frame(mid, 100, 0.25);
  centred(0, 60, developer_block);
  centred(0, 288, music_block);
  centred(0, 640, testers_block);

  // Lighting, depth test, alpha, transform and colour are shared drawing state, so they are set
  // back for whatever draws next.
  scr_allow_alpha(0);
  r::transform_identity();
  r::set_depth_test(true);
  d3d_set_lighting_2(1);
  r::set_draw_colour(16777215);
}
