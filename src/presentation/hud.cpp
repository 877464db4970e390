/*
 * Runs the level clock and the saved play time, and draws the overlay of spinning icons and corner
 * texts. Each step advances the clock unless the game is paused, while an alarm counts and saves
 * the play time. Drawing sets up a flat projection, lets the trailer take over if it has something
 * to show, then draws the icons and finally the texts. The text pass fills in the corner strings
 * first, because the plates behind them are sized from those strings. Fly-ins share one array in
 * which a nonzero slot is in flight, and drawing is what moves them on.
 */
#include "presentation/hud.hpp"

#include <algorithm>
#include <cmath>

#include "core/controller.hpp"
#include "core/pickups.hpp"
#include "core/player.hpp"
#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "engine/render_state.hpp"
#include "engine/save_store.hpp"
#include "engine/texts.hpp"
#include "presentation/plates.hpp"
#include "runtime/loop.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "world/coin.hpp"
#include "world/collectable.hpp"
#include "world/couch.hpp"

namespace r = rt::render;

// Last in the draw pass: it replaces the camera's projection for the rest of it.
RT_TYPE(obj_hud, obj_par_contr,
        {.depth = -100000,
         .shown = {rt::shown_field("collected_scale", &obj_hud::collected_scale),
                   rt::shown_field("time_played", &obj_hud::time_played),
                   rt::shown_field("level", &obj_hud::level),
                   rt::shown_field("txt_tl", &obj_hud::txt_tl),
                   rt::shown_field("txt_tr", &obj_hud::txt_tr),
                   rt::shown_field("txt_bl", &obj_hud::txt_bl),
                   rt::shown_field("txt_br", &obj_hud::txt_br),
                   rt::shown_field("str_cheat_mode", &obj_hud::str_cheat_mode),
                   rt::shown_field("clock_steps", &obj_hud::clock_steps),
                   rt::shown_field("trailer_text_step", &obj_hud::trailer_text_step),
                   rt::shown_field("current_logo", &obj_hud::current_logo),
                   rt::shown_field("fade", &obj_hud::fade),
                   rt::shown_field("fade_in", &obj_hud::fade_in),
                   rt::shown_field("str_trailer_info", &obj_hud::str_trailer_info)}});

namespace {

constexpr uint32_t colour_green = 10674615;
constexpr uint32_t colour_cyan = 16774559;
constexpr uint32_t colour_red = 8684799;
constexpr uint32_t colour_yellow = 8714751;
constexpr double ambient_trophy = 19018;

// In these rooms the icons and corner texts are left out, though the pause button may still be
// drawn.
bool in_bonus_room() {
  const int rm = rt::room();
  return rm == rm_trailer_ending || rm == rm_demo_menu;
}

// Both the plate and the two bars of the pause button ask this, so they appear and vanish
// together.
bool pointer_mode_button() {
  return global.trailer == 0 && global.show_pause_button == 1 && global.pause == 0;
}

constexpr int kHudSize = 64, kMediumSize = 32;

std::string font_file() {
  const std::string dir = r::font_system_dir();
  return dir.empty() ? "" : dir + "/DejaVuSans-Bold.ttf";
}

int load_font(int pixel_size) {
  const std::string file = font_file();
  return file.empty() ? -1 : r::font_load(file, pixel_size);
}

// Opacity comes from the current draw alpha, so set that before calling.
void text_at(int font, double x, double y, const std::string& text, r::HAlign align,
             uint32_t colour, double scale) {
  r::TextStyle st;
  st.halign = align;
  st.xscale = st.yscale = scale;
  st.colour = colour;
  st.alpha = r::draw_alpha();
  r::text_draw(font, x, y, text, st);
}

// Measures in the large HUD font at scale 1. Callers multiply the result by the screen scale
// themselves.
double width_of(const std::string& text) {
  return r::text_width(fnt_hud(), text);
}

// Null when the room has no player, so callers must check.
obj_player* dog() {
  return rt::instance_find<obj_player>(0);
}

// One icon: a model at an overlay position, turned about the screen's
// vertical axis, at a uniform scale.
void icon(int mod, int tex, double x, double y, double scale, double turn) {
  // The order matters: the model is turned and scaled about its own origin and only then moved
  // into place. Moving it first would swing it around the screen's corner. The transform stays set
  // afterwards, so drawing resets it before the texts.
  r::transform_identity();
  r::transform_add_rotation_y(turn);
  r::transform_add_scaling(scale, scale, scale);
  r::transform_add_translation(x, y, 0);
  d3d_model_draw_2(mod, prim_triangle_list, tex);
}

}  // namespace

// The static keeps the first result for good, including -1, so a failed load is not tried again.
int fnt_hud() {
  static int f = load_font(kHudSize);
  return f;
}
int fnt_medium() {
  static int f = load_font(kMediumSize);
  return f;
}
// File and sizes must match those the two font getters load, or the work done ahead is of no use
// to them.
void preload_fonts() {
  const std::string file = font_file();
  if (file.empty()) return;
  for (int size : {kHudSize, kMediumSize}) r::font_preload(file, size);
}

// Gives a at t = 0 and b at t = 1; t is not clamped.
double interpolate(double a, double b, double t) {
  return a - (a - b) * t;
}

// Thousands are rounded down: 999.9 shows as 999, and 1999 shows as 1K.
std::string hud_coins_text(double coins) {
  const double n = std::floor(coins);
  if (n < 1000) return rt::format_number(n);
  return rt::format_number(std::floor(n / 1000)) + "K";
}

// With a challenge of 30, a clock at 30.9 still meets it and 31 does not.
bool hud_trophy_met(double seconds, double challenge) {
  return std::floor(seconds) <= challenge;
}

// Zero doubles as the idle mark, so wrapping back to it ends the flight. Calling this on an idle
// slot would start one, which is why the drawing code tests for zero first. From just above 0, a
// flight is over within twelve draws.
void hud_advance_fly_in(double& c) {
  c += 0.09;
  if (c > 1) c = 0;
}

void obj_hud::create() {
  global.pause = 0;
  scr_open_savefile(save_profile_file_name(global.user));
  // The clamp brings a stored value outside the range back into 0..999999 before counting goes on
  // from it.
  time_played = std::clamp(ini_read_real("Stats", "TimePlayed", 0), 0.0, time_played_max);
  scr_close_savefile(0);
  alarm[0] = 30;
  scr_get_stats(*this, global.user, 0);
  global.display_fact = 0;
  global.seconds = 0;
  clock_steps = 0;
  is_controller_not_hud = 0;
  collected_scale.fill(0);
}

void obj_hud::room_start() {
  // Counted once on entry, so the total does not follow coins that are removed or added later.
  global.coins_level_total = rt::instance_number<obj_coin>();
  txt_tr = txt_br = txt_bl = "";
  // Without a couch in the room, the level keeps its former value.
  if (auto* c = rt::instance_find<obj_couch>(0)) level = c->level;
  if (global.trailer == 1) hud_trailer_room_start(*this);
  str_cheat_mode = global.is_spanish == 1 ? "Modo de#trucos#activo" : "Cheat#Mode#Active";
  scr_prepare_scroll_cards();
}

void obj_hud::step() {
  if (global.trailer == 1) hud_trailer_step(*this);
  // The angle runs 0, 2, up to 360 and then back to 0, so a turn takes 181 steps with one step's
  // hold, as 360 and 0 look the same. This also runs during a pause.
  if (image_angle < 360)
    image_angle += 2;
  else
    image_angle = 0;
  // Testing the seconds for exact equality works because they were last stored from this same
  // count; a difference means that something else wrote them.
  if (global.pause == 0) {
    // Someone else set the clock (the trailer does at room start): go on
    // from their value.
    if (global.seconds != rt::steps_to_seconds(clock_steps))
      clock_steps = std::lround(global.seconds * rt::room_speed);
    ++clock_steps;
    global.seconds = rt::steps_to_seconds(clock_steps);
  }
}

void obj_hud::alarm_0() {
  // Time counts only while unpaused in a room with a couch. At the cap, both the counting and the
  // saving stop.
  if (global.pause == 0 && rt::instance_exists<obj_couch>() && time_played < time_played_max) {
    time_played += 1;
    scr_open_savefile(save_profile_file_name(global.user));
    ini_write_real2("Stats", "TimePlayed", time_played);
    scr_close_savefile(1);
  }
  // Rearmed outside the condition on purpose of continuity: inside it, one pause would end the
  // play-time count until the HUD is created again.
  alarm[0] = 30;
}

void obj_hud::draw() {
  global.fog_is_enabled = 0;
  const double w = global.width, h = global.height, s = global.s;
  const double oh = global.overscan_h, ov = global.overscan_v;
  const double a = image_angle;
  r::transform_identity();
  r::set_draw_colour(0xFFFFFF);
  r::light_define_direction(1, 0, 0, 1, 0xFFFFFF);
  r::light_enable(1, true);
  r::set_projection_ortho(0, 0, w, h, 0);
  // Returning here skips the clean-up below, so the trailer drawing switches light 1 off and
  // lighting back on itself.
  if (scr_draw_trailer_hud(*this)) return;

  if (!in_bonus_room()) {
    // The coin counter and its fly-ins.
    scr_set_shader_values(shader_mode_hud_coin);
    const double cx = 48 * s + oh, cy = 44 * s + ov;
    icon(global.mod_coin_hud, global.txt_coin, cx, cy, 8 * s, -a - 90);
    // Several coins can be in flight at once, one per slot, while the counter's own coin stays in
    // place.
    for (int i = hud_coin_pop_first; i < hud_coin_pop_first + hud_coin_pop_slots; ++i) {
      double& c = collected_scale[i];
      if (c == 0) continue;
      // As c grows to 1, the coin travels from the screen's middle to the counter. At c = 0.5 it
      // is halfway, at 0.65 of its full size.
      icon(global.mod_coin_hud, global.txt_coin, interpolate(cx, w / 2, 1 - c),
           interpolate(cy, h / 2, 1 - c), 8 * s * interpolate(0.3, 1, c), -a - 90);
      hud_advance_fly_in(c);
    }
    if (rt::room() == rm_level_select) {
      icon(global.mod_scroll, global.txt_scroll, w - 44 * s - oh, 44 * s + ov, 3.5 * s, a - 90);
    } else {
      r::set_culling(false);
      d3d_light_define_ambient_2(0);
      scr_set_shader_values(shader_mode_hud_icon);
      const obj_player* p = dog();
      for (int f = 0; f < 4; ++f) {
        const double fx = w - 50 * s - oh, fy = (50 + 80 * f) * s + ov;
        const int mod = food_model(f);
        double& c = collected_scale[f];
        // A food not held is grey, and a held one is lit. During its fly-in, the grey icon holds
        // the place while the lit one travels to it and grows from half size. The flight advances
        // only while the food is held.
        if (!p || p->food[f] == 0) {
          icon(mod, global.txt_drk_gray, fx, fy, 2 * s, a);
        } else if (c == 0) {
          icon(mod, food_lit_texture(f), fx, fy, 2 * s, a);
        } else {
          icon(mod, global.txt_drk_gray, fx, fy, 2 * s, a);
          icon(mod, food_lit_texture(f), interpolate(fx, w / 2, 1 - c),
               interpolate(fy, h / 2, 1 - c), 2 * s * interpolate(0.5, 1, c), a);
          hud_advance_fly_in(c);
        }
      }
      scr_allow_alpha(1);
      icon(global.mod_stop_watch, global.txt_white, 50 * s + oh, h - 40 * s - ov, s, a + 90);
      scr_allow_alpha(0);
      // Keeps the index inside the challenge table whatever level was stored.
      const int lv = std::clamp(static_cast<int>(level), 0, level_count - 1);
      const bool met = hud_trophy_met(global.seconds, global.time_challenges[lv]);
      if (met) {
        d3d_light_define_ambient_2(ambient_trophy);
        scr_set_shader_values(shader_mode_hud_trophy_met);
      } else {
        d3d_light_define_ambient_2(0);
        scr_set_shader_values(shader_mode_hud_icon);
      }
      icon(global.mod_trophy, met ? global.txt_white : global.txt_drk_gray, w - 50 * s - oh,
           h - 50 * s - ov, s, a + 90);
    }
    global.shader_input_cur = -1;
    d3d_light_define_ambient_2(ambient_default);
    r::set_culling(true);
  }

  // The last icon's transform and the lighting would otherwise carry over into the plates and
  // texts.
  d3d_set_lighting_2(0);
  r::transform_identity();
  scr_draw_hud_text(*this);
  r::light_enable(1, false);
  r::set_draw_colour(0xFFFFFF);
  d3d_set_lighting_2(1);
}

// Call before a run of plates and close the run with the matching end call; the plates take their
// black colour and half opacity from the state set here.
void scr_draw_black_back_start() {
  scr_allow_alpha(1);
  r::set_draw_colour(0);
  r::set_draw_alpha(0.5);
}

void scr_draw_black_back(double x1, double y1, double x2, double y2, double rad) {
  draw_rounded_rect(x1, y1, x2, y2, rad, false);
}

void scr_draw_black_back_end() {
  r::set_draw_alpha(1);
  scr_allow_alpha(0);
  r::set_draw_colour(0xFFFFFF);
}

void scr_draw_hud_black_back(obj_hud& self) {
  const double w = global.width, h = global.height, s = global.s;
  const double oh = global.overscan_h, ov = global.overscan_v;
  scr_draw_black_back_start();
  // Relies on the corner strings already being set for this frame. Widths are unscaled: the text
  // starts at 96, so a plate from 88 to 104 plus the width leaves 8 units on either side.
  const double sw = width_of(self.txt_tl);
  if (pointer_mode_button()) {
    scr_draw_black_back((120 + sw) * s + oh, 7 * s + ov, (220 + sw) * s + oh, 75 * s + ov, 32 * s);
    // The edges are stored without the screen scale or the overscan margin, and keep their last
    // values while the button is hidden.
    global.pause_button_right = 220 + sw;
    global.pause_button_left = 120 + sw;
  }
  // The bottom edge lies 33 units below the screen and the corner radius is 32, so the lower
  // rounding falls out of sight.
  if (global.cheat_ghost == 1 || global.cheat_invincible == 1)
    scr_draw_black_back(w / 2 - 40 * s, h - 75 * s - ov, w / 2 + 40 * s, h + 33 * s, 32 * s);
  if (!in_bonus_room()) {
    scr_draw_black_back(88 * s + oh, 7 * s + ov, (104 + sw) * s + oh, 73 * s + ov, 32 * s);
    // On the level select both bottom texts stay empty from room start, so they get no plates.
    if (!self.txt_bl.empty())
      scr_draw_black_back(88 * s + oh, h - 75 * s - ov, (104 + width_of(self.txt_bl)) * s + oh,
                          h - 7 * s - ov, 32 * s);
    if (!self.txt_tr.empty())
      scr_draw_black_back(w - (104 + width_of(self.txt_tr)) * s - oh, 7 * s + ov, w - 88 * s - oh,
                          73 * s + ov, 32 * s);
    if (!self.txt_br.empty())
      scr_draw_black_back(w - (104 + width_of(self.txt_br)) * s - oh, h - 75 * s - ov,
                          w - 88 * s - oh, h - 7 * s - ov, 32 * s);
  }
  scr_draw_black_back_end();
}

void scr_draw_hud_text(obj_hud& self) {
  const double w = global.width, h = global.height, s = global.s;
  const double oh = global.overscan_h, ov = global.overscan_v;
  r::set_draw_alpha(1);
  scr_draw_touch_joystick();
  auto cheat_note = [&] { scr_draw_cheat_active_text(self.str_cheat_mode); };
  if (rt::room() == rm_level_select) {
    self.txt_tl = hud_coins_text(global.coins_collected);
    self.txt_tr = rt::format_number(self.facts) + "/12";
    scr_draw_hud_black_back(self);
    cheat_note();
    // Needed again because finishing the plates switched blending off.
    scr_allow_alpha(1);
    text_at(fnt_hud(), 96 * s + oh, -8 * s + ov, self.txt_tl, r::HAlign::left, colour_green, s);
    if (global.show_pause_button == 1 && global.pause == 0) {
      const double sw = width_of(self.txt_tl);
      r::set_draw_colour(0xFFFFFF);
      // The symbol spans 145 to 195 within a plate from 120 to 220, so both are centred on 170, as
      // are the pause bars elsewhere.
      draw_filled_triangle((145 + sw) * s + oh, 42.5 * s + ov, (195 + sw) * s + oh, 15 * s + ov,
                    (195 + sw) * s + oh, 65 * s + ov);
    }
    text_at(fnt_hud(), w - 96 * s - oh, -8 * s + ov, self.txt_tr, r::HAlign::right, colour_cyan, s);
    scr_allow_alpha(0);
  } else {
    const bool bonus = in_bonus_room();
    if (!bonus) {
      self.txt_tl =
          rt::format_number(global.coins_level) + "/" + rt::format_number(global.coins_level_total);
      const int lv = std::clamp(static_cast<int>(self.level), 0, level_count - 1);
      self.txt_bl = scr_time_format(global.seconds);
      self.txt_br = scr_time_format(global.time_challenges[lv]);
    } else {
      // An empty left text has no width, so the pause button moves left to where its offsets
      // begin.
      self.txt_tl = self.txt_bl = self.txt_br = "";
    }
    scr_draw_hud_black_back(self);
    cheat_note();
    scr_allow_alpha(1);
    if (!bonus)
      text_at(fnt_hud(), 96 * s + oh, -8 * s + ov, self.txt_tl, r::HAlign::left, colour_green, s);
    if (pointer_mode_button()) {
      const double sw = width_of(self.txt_tl);
      r::set_draw_colour(0xFFFFFF);
      draw_filled_rect((140 + sw) * s + oh, 13.5 * s + ov, (160 + sw) * s + oh, 68.5 * s + ov);
      draw_filled_rect((180 + sw) * s + oh, 13.5 * s + ov, (200 + sw) * s + oh, 68.5 * s + ov);
    }
    if (!bonus) {
      text_at(fnt_hud(), 96 * s + oh, h - 89 * s - ov, self.txt_bl, r::HAlign::left, colour_red, s);
      text_at(fnt_hud(), w - 96 * s - oh, h - 89 * s - ov, self.txt_br, r::HAlign::right,
              colour_yellow, s);
    }
    scr_allow_alpha(0);
  }
  r::set_draw_colour(0xFFFFFF);
}
