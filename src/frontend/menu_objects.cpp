/*
 * Defines the floor buttons, level portals and profile portals of the menu rooms, with their
 * captions and small drawing helpers. Their room_start handlers prepare texts and sizes, and their
 * draw handlers share one pattern: a marker on the floor, then a plate and text on a quarter-size
 * layer with the depth test off, then all drawing state put back. A button's `label` is the
 * English key that the code compares, while `display_label` is what the player sees.
 */
#include "frontend/menu_objects.hpp"

#include <cmath>
#include <map>

#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "engine/texts.hpp"
#include "frontend/player_actions.hpp"
#include "presentation/hud.hpp"
#include "runtime/compare.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "world/parents.hpp"

namespace r = rt::render;

namespace {
// `profile` lives in the save store's slot record, which is no entity.
template <class T>
rt::Field profile_field() {
  // Reads and writes the member through a cast to T, since a member of a base that is no entity
  // can't go through the usual field helper. Text values are refused by returning false. The cast
  // is unchecked, so T must be the type the field is registered for.
  rt::Field f;
  f.name = "profile";
  f.set = [](rt::Entity& e, const rt::FieldValue& v) {
    if (v.is_text) return false;
    static_cast<T&>(e).profile = v.num;
    return true;
  };
  f.get = [](const rt::Entity& e) { return rt::format_number(static_cast<const T&>(e).profile); };
  return f;
}
}  // namespace

RT_TYPE(obj_button, obj_par_gate_opener,
        {.mask = rt::Mask::rect(-16, -16, 16, 16),
         .fields = {rt::field("label", &obj_button::label),
                    rt::field("display_label", &obj_button::display_label),
                    rt::field("enabled", &obj_button::enabled),
                    rt::field("activated", &obj_button::activated),
                    rt::field("section_id", &obj_button::section_id),
                    rt::field("locked", &obj_button::locked), rt::field("cost", &obj_button::cost),
                    rt::field("volume", &obj_button::volume), rt::field("safe", &obj_button::safe),
                    profile_field<obj_button>()}});

RT_TYPE(obj_level_port, rt::Entity,
        {.mask = rt::Mask::rect(-16, -16, 16, 16),
         .fields = {rt::field("number", &obj_level_port::number),
                    rt::field("world", &obj_level_port::world),
                    rt::field("total_coins", &obj_level_port::total_coins),
                    rt::field("level", &obj_level_port::level)}});

RT_TYPE(obj_profile_port, rt::Entity,
        {.mask = rt::Mask::rect(-16, -16, 16, 16), .fields = {profile_field<obj_profile_port>()}});

// The marker's area is its placement's scale times one grid cell.
RT_TYPE(obj_last_world, rt::Entity,
        {.mask = rt::Mask::sized(32, 32),
         .fields = {rt::field("world", &obj_last_world::world)},
         .visible = false});

namespace {

// The whole label is the key, so case, accents and each # must match exactly; a changed label
// without a changed key falls back to its English text.
const std::map<std::string, std::string>& spanish_captions() {
  static const std::map<std::string, std::string> m = {
      {"Delete a#Save File", "Eliminar un#archivo#guardado"},
      {"About &#Credits", "Sobre y#créditos"},
      {"Quit", "Salir"},
      {"English", "English"},
      {"Español", "Español"},
      {"Delete#Save File 1", "Eliminar#archivo 1"},
      {"Delete#Save File 2", "Eliminar#archivo 2"},
      {"Delete#Save File 3", "Eliminar#archivo 3"},
      {"Delete#Save File 4", "Eliminar#archivo 4"},
      {"Cancel", "Cancelar"},
      {"Cost", "Costo"},
      {"Locked", "Bloqueado"},
      {"Settings", "Ajustes"},
      {"Stats", "Estadísticas"},
      {"Random#Facts", "Hechos#aleatorios"},
      {"Challenges", "Desafíos"},
      {"Fullscreen", "Pantalla#completa"},
      {"Windowed", "Ventana"},
      {"Joystick", "Joystick"},
      {"Point#and#Click", "Apuntar#y#hacer clic"},
      {"Export", "Exportar"},
      {"Import", "Importar"},
      {"FX#Mute", "Efectos#silenciado"},
      {"FX#Low", "Efectos#bajo"},
      {"FX#Medium", "Efectos#medio"},
      {"FX#High", "Efectos#alto"},
      {"Music#Mute", "Música#silenciada"},
      {"Music#Low", "Música#baja"},
      {"Music#Medium", "Música#medio"},
      {"Music#High", "Música#alto"},
      {"Watch#Promo#Trailer", "Ver#tráiler#promocional"},
      {"Bonus", "Extras"},
      {"???#locked#???", "???#Bloqueado#???"},
      {"Ghost#Cheat#Enabled", "Truco#fantasma#habilitado"},
      {"Ghost#Cheat#Disabled", "Truco#fantasma#deshabilitado"},
      {"Invincibility#Cheat#Enabled", "Truco de#invencibilidad#habilitado"},
      {"Invincibility#Cheat#Disabled", "Truco de#invencibilidad#deshabilitado"},
      {"Bonus 2", "Extras 2"},
  };
  return m;
}

// The caption layer: quarter size, flat, 16 units above the floor.
void layer_at(double x, double y, double xy_scale, double z_scale, double z) {
  r::transform_identity();
  r::transform_add_scaling(xy_scale, xy_scale, z_scale);
  r::transform_add_translation(x, y, z);
}

void at(double x, double y, double z) {
  r::transform_identity();
  r::transform_add_translation(x, y, z);
}

void text(double x, double y, const std::string& s, r::HAlign h, r::VAlign v,
          double colour = 0xFFFFFF, double alpha = 1) {
  r::TextStyle st;
  st.halign = h;
  st.valign = v;
  st.colour = static_cast<uint32_t>(colour);
  st.alpha = alpha;
  r::text_draw(fnt_medium(), x, y, s, st);
}

model marker_model(double enabled) {
  // Any value other than the neutral and off markers shows the check mark.
  if (enabled == button_marker_neutral) return global.mod_O;
  if (enabled == button_marker_off) return global.mod_X;
  return global.mod_CHECK;
}

void plate(double x1, double y1, double x2, double y2, double rad) {
  scr_draw_black_back_start();
  scr_draw_black_back(x1, y1, x2, y2, rad);
  scr_draw_black_back_end();
}

void icon(model m, int frame, double x, double y) {
  // Replaces the current transform, so x and y are room units and not those of the caption layer.
  // Text drawn after an icon needs its layer set again.
  at(x, y, 16);
  d3d_model_draw_2(m, prim_triangle_fan, global.txt_food[frame]);
}

}  // namespace

std::string button_spanish_caption(const std::string& label) {
  auto it = spanish_captions().find(label);
  // An empty result means there is no translation; button_caption then returns the label itself.
  return it == spanish_captions().end() ? std::string() : it->second;
}

std::string button_caption(const std::string& label) {
  if (global.is_spanish == lang_spanish) {
    std::string es = button_spanish_caption(label);
    if (!es.empty()) return es;
  }
  return label;
}

// Swings the offset between -1.5 and 16.5 in steps of 1.5. From 0 it takes 11 calls to reach 16.5;
// the next call steps back to 15 and turns the direction, and at -1.5 the same happens the other
// way. It moves per call, so a second call in one frame doubles the speed.
void advance_arrow(double& offset, double& dir) {
  if (offset > 16) {
    offset -= 1.5;
    dir = -1.5;
  } else if (offset < 0) {
    offset += 1.5;
    dir = 1.5;
  } else {
    offset += dir;
  }
}

int bck_arrow() {
  static int tex = -1;
  // Loaded at first use and kept across rooms; loaded again if the renderer no longer has the
  // texture.
  if (tex < 0 || !r::texture_exists(tex))
    tex = r::texture_load(game_asset_root() + "/assets/textures/bck_arrow.png");
  return tex;
}

// Turns the picture about its top left corner, which stays at (x, y), not about its centre. At 180
// degrees it therefore extends to the left and upward from that point, and at 270 to the left and
// downward. xs and ys are factors on the picture's own size.
void draw_image_turned(int tex, double x, double y, double xs, double ys, double angle) {
  const double w = std::max(1, r::texture_width(tex)) * xs;
  const double h = std::max(1, r::texture_height(tex)) * ys;
  const double a = angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
  // Counterclockwise on a screen whose y grows downward.
  auto corner = [&](double dx, double dy, float u, float v) {
    r::Vertex p;
    p.x = static_cast<float>(x + dx * c + dy * s);
    p.y = static_cast<float>(y - dx * s + dy * c);
    p.u = u;
    p.v = v;
    const uint32_t col = r::draw_colour();
    // The draw colour holds red in its lowest byte, then green, then blue.
    p.r = col & 0xFF;
    p.g = (col >> 8) & 0xFF;
    p.b = (col >> 16) & 0xFF;
    p.a = static_cast<uint8_t>(std::lround(std::clamp(r::draw_alpha(), 0.0, 1.0) * 255));
    return p;
  };
  // Two triangles that share the diagonal from the first corner to the opposite one.
  const r::Vertex v[6] = {corner(0, 0, 0, 0), corner(w, 0, 1, 0), corner(w, h, 1, 1),
                          corner(w, h, 1, 1), corner(0, h, 0, 1), corner(0, 0, 0, 0)};
  r::draw_vertices(prim_triangle_list, v, 6, tex);
}

// Half the plate's size in caption units, with a margin of 8 at the sides and 4 above and below: a
// text 60 wide gives 38. Call it again whenever display_label changes, or the plate keeps its old
// size.
void obj_button::measure_label() {
  label_half_width = r::text_width(fnt_medium(), display_label) / 2 + 8;
  label_half_height = r::text_height(fnt_medium(), display_label) / 2 + 4;
}

void obj_button::room_start() {
  measure_label();
  // A wider price pushes the number to the right and the icon to the left. A price 48 wide gives
  // 8, so draw centres the number at 16 caption units and puts the icon at x - 10 in the room; the
  // number then begins just where the icon ends, at x - 2.
  if (label == "Cost") move_aside = r::text_width(fnt_medium(), rt::format_number(cost)) / 6;
}

void obj_button::end_step() {
  if (!rt::platform_is_desktop()) return;
  // The window's real mode is read in each step, so the two markers stay opposite and correct even
  // if the mode was changed by something other than these buttons.
  const bool full = scr_window_fullscreen();
  if (label == "Windowed") enabled = full ? 0 : 1;
  if (label == "Fullscreen") enabled = full ? 1 : 0;
}

void obj_button::draw() {
  // An activated button isn't drawn at all.
  if (rt::num_flag(activated)) return;
  d3d_set_lighting_2(0);
  at(x, y, 3.15);
  d3d_model_draw_2(marker_model(enabled), prim_triangle_list, global.txt_white);
  r::set_depth_test(false);
  // One caption unit is a quarter of a room unit, so the Cost plate from -60 to 60 covers 30 units
  // of the room.
  layer_at(x, y, 0.25, 0.025, 16);
  scr_allow_alpha(1);
  if (label == "Cost") {
    plate(-60, -32, 60, 56, 8);
    text(8 + move_aside, 32, rt::format_number(cost), r::HAlign::centre, r::VAlign::middle);
    text(0, -16, display_label, r::HAlign::centre, r::VAlign::middle);
    // The arrow shows only if the coins suffice and the section is one of the chain, 0 to 5; the
    // extra sections 6 and 7 get none.
    if (global.coins_collected >= cost && section_id <= 5) {
      advance_arrow(arrow_animation, arrow_anima_dir);
      const int tex = bck_arrow();
      // The section decides the side: 3 to 5 have the arrow above the button, 2 to its left, and 0
      // and 1 below. The factor 4 undoes the quarter scale, so an offset of 10 moves the arrow 10
      // room units.
      if (section_id >= 3)
        draw_image_turned(tex, 48, -96 - 4 * arrow_animation, 0.75, 0.75, 180);
      else if (section_id == 2)
        draw_image_turned(tex, -96 - 4 * arrow_animation, -48, 0.75, 0.75, 270);
      else
        draw_image_turned(tex, -48, 160 - 4 * arrow_animation, 0.75, 0.75, 0);
    }
    // Drawn last because icon drops the caption layer.
    icon(global.mod_level_food, 4, x - move_aside / 4 - 8, y + 4);
  } else {
    plate(-label_half_width, -label_half_height, label_half_width, label_half_height, 8);
    text(0, 0, display_label, r::HAlign::centre, r::VAlign::middle);
  }
  scr_allow_alpha(0);
  r::transform_identity();
  r::set_depth_test(true);
  d3d_set_lighting_2(1);
}

void obj_level_port::draw() {
  d3d_set_lighting_2(0);
  at(x, y, 3.15);
  d3d_model_draw_2(rt::num_flag(complete) ? global.mod_CHECK : global.mod_X, prim_triangle_list,
                   global.txt_white);
  r::set_depth_test(false);
  layer_at(x, y, 0.25, 0.025, 16);
  scr_allow_alpha(1);
  plate(-80, -80, 80, 88, 16);
  text(0, -80, label, r::HAlign::centre, r::VAlign::top);
  text(-22, 0, rt::format_number(coins) + "/" + rt::format_number(total_coins), r::HAlign::left,
       r::VAlign::top);
  // A best time of -1 stands for no time yet, here and in the trophy test below.
  text(-22, 32, best_time == -1 ? std::string("--:--") : scr_time_format(best_time),
       r::HAlign::left, r::VAlign::top);
  scr_allow_alpha(0);
  for (int f = 0; f < 4; ++f)
    icon(rt::num_flag(foodx[f]) ? global.mod_level_food : global.mod_level_food_black, f, x - 16 + 8 * f,
         y - 8);
  icon(global.mod_level_food, 4, x - 16, y + 2);
  // Keeps the index inside the table of challenge times whatever number the portal was given.
  const int n = std::clamp(static_cast<int>(number), 0, level_count - 1);
  // The fraction of the best time is dropped before comparing, so 45.9 still meets a challenge of
  // 45, while 46 does not.
  const bool trophy = best_time != -1 && global.time_challenges[n] >= std::floor(best_time);
  icon(trophy ? global.mod_level_food : global.mod_level_food_black, 5, x - 16, y + 12);
  r::transform_identity();
  d3d_set_lighting_2(1);
  r::set_depth_test(true);
}

void obj_profile_port::room_start() {
  scr_check_if_save_exists(*this);
  // Stats are read only for a created profile, and draw uses completion_string under the same
  // condition. The texts are chosen here, so a change of language shows once the room starts
  // again.
  if (rt::num_flag(profile_is_created)) scr_get_stats(*this, profile, 0);
  const bool es = global.is_spanish == lang_spanish;
  str_save_label = (es ? "Archivo " : "Save File ") + rt::format_number(profile);
  str_empty = es ? "VACÍO" : "EMPTY";
}

void obj_profile_port::draw() {
  d3d_set_lighting_2(0);
  at(x, y, 3.15);
  d3d_model_draw_2(global.mod_O, prim_triangle_list, global.txt_white);
  layer_at(x, y, 0.25, 0.25, 16);
  r::set_depth_test(false);
  plate(-100, -36, 100, 40, 8);
  scr_allow_alpha(1);
  text(0, -16, str_save_label, r::HAlign::centre, r::VAlign::middle);
  if (rt::num_flag(profile_is_created))
    text(0, 16, completion_string + "%", r::HAlign::centre, r::VAlign::middle);
  else
    text(0, 16, str_empty, r::HAlign::centre, r::VAlign::middle, 0xFFFFFF, 0.5);
  scr_allow_alpha(0);
  r::transform_identity();
  r::set_depth_test(true);
  d3d_set_lighting_2(1);
}
