#pragma once
// The head-up display of levels, the tutorial, the level select and the
// bonus rooms: the level clock, the play time, the spinning icons with their
// fly-ins and the corner texts with their plates.
#include <array>
#include <string>

#include "engine/stats.hpp"
#include "world/parents.hpp"

// Fly-in slots: 0 to 3 the foods by index, then four coin slots.
inline constexpr int hud_coin_pop_first = 4;
inline constexpr int hud_coin_pop_slots = 4;
inline constexpr double time_played_max = 999999;

struct obj_hud : obj_par_contr, ProgressSummary {
  std::array<double, 8> collected_scale{};
  double time_played = 0;
  double level = 0;
  std::string txt_tl, txt_tr, txt_bl, txt_br;
  std::string str_cheat_mode;
  double is_controller_not_hud = 0;
  // The clock counts whole steps; seconds are derived from the count, so a
  // whole second is exact.
  long clock_steps = 0;

  // The promo trailer's captions (its first room) and closing logos (its
  // last); the drawing alpha is the entity's image_alpha.
  double trailer_text_step = 0;
  double current_logo = 33;
  double fade = 0;
  double fade_in = 0;
  std::string str_trailer_info;

  void create() override;
  void room_start() override;
  void step() override;
  void alarm_0() override;
  void alarm_1() override;
  void alarm_2() override;
  void draw() override;
};

// The closing logos of the trailer (`current_logo`).
inline constexpr double bck_company = 32;
inline constexpr double bck_title = 33;

// The trailer's closing credit line, in English or Spanish.
std::string hud_trailer_info(bool spanish);
// The trailer's captions or closing logos; false when neither is up and
// the usual display draws.
bool scr_draw_trailer_hud(obj_hud& self);
// The trailer's share of the HUD's room start and step (hud_trailer.cpp).
void hud_trailer_room_start(obj_hud& self);
void hud_trailer_step(obj_hud& self);

// a - (a - b) * t.
double interpolate(double a, double b, double t);
// The coins on hand as the level select shows them: 999, 1K, 999K.
std::string hud_coins_text(double coins);
// Whether the trophy is lit: the clock in whole seconds within the time.
bool hud_trophy_met(double seconds, double challenge);
// Advances a fly-in by one drawn frame; back to 0 once past 1.
void hud_advance_fly_in(double& c);

// The corner texts, plates and pause or back symbol of the HUD entity.
void scr_draw_hud_text(obj_hud& self);
void scr_draw_hud_black_back(obj_hud& self);
void scr_draw_black_back_start();
void scr_draw_black_back(double x1, double y1, double x2, double y2, double r);
void scr_draw_black_back_end();

// The HUD's fonts (loaded on first use; -1 when the font file is missing).
int fnt_hud();
int fnt_medium();
// Starts rasterising both on worker threads, so that their first use only
// copies them.
void preload_fonts();
