/*
 * Turns a profile's progress counters into lines of text and draws them as flat signs in the stats
 * and challenges rooms. Each room has a controller that builds models and floor at room start and
 * frees them at room end, and a text entity that the controller creates. The text entities derive
 * from ProgressSummary, so scr_get_stats fills the entity itself and stats_lines or
 * challenge_lines then read it back. The challenges text is prepared in create, while the stats
 * text waits for room start, when it can tell whether the room is only being passed through.
 * Drawing just places the stored strings.
 */
#include "frontend/stats_rooms.hpp"

#include <cmath>
#include <string>

#include "core/controller.hpp"
#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "engine/render_state.hpp"
#include "presentation/hud.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

namespace r = rt::render;

// The controllers draw the room's floor, so they draw with the ground,
// before the shadows; the signs float over everything else.
RT_TYPE(obj_stats, obj_par_contr, {.depth = 1000});
RT_TYPE(obj_stats_text, obj_par_contr, {.depth = -1});
RT_TYPE(obj_challenges, obj_par_contr, {.depth = 1000});
RT_TYPE(obj_challenges_text, obj_par_contr, {.depth = -1});

namespace {

constexpr double floor_repeats = 9.375;
constexpr double floor_grid = 128;
constexpr double white = 16777215;
constexpr double grey = 8421504;
constexpr double stats_title_colour = 8701439;
constexpr double challenges_colour = 8714751;

// An Android restart only passes through: the controller, whose room start
// runs first, has already cleared global.new_room and asked for the room to
// return to, so a pending room tells as well.
bool passing_through() {
  return global.new_room != new_room_none || rt::room_pending() >= 0;
}

bool spanish() {
  return global.is_spanish == lang_spanish;
}

std::string whole(double v) {
  return std::to_string(std::llround(v));
}

// One challenge's text in both languages. Each ends in an open bracket, which challenge_lines
// closes after the count.
struct Challenge {
  const char* en;
  const char* es;
};
// The row order must match that of ProgressSummary's challenge counters and challenge_goals,
// because one index reads all three. The array's size is fixed by challenge_count, so a row left
// out would still compile but leave null texts, which must not reach std::string.
constexpr Challenge challenge_texts[challenge_count] = {
    {"Destroy vases 250 times. (", "Destruye jarrones 250 veces. ("},
    {"Finish a level and collect all its coins and snacks in one go. (",
     "Completa un nivel con todas las monedas y bocadillos recolectados. ("},
    {"Blow up 50 bombs. (", "Explota 50 bombas. ("},
    {"Push over 500 unique corn stocks. (", "Empuja 500 plantas de maíz únicas. ("},
    {"Destroy 150 unique vases. (", "Destruye 150 jarrones únicos. ("},
    {"Destroy fence posts with bombs 70 times. (",
     "Destruye los postes de la cerca con bombas 70 veces. ("},
    {"Run through 600 unique bushes. (", "Corre a través de 600 arbustos únicos. ("},
    {"Sit on couches 150 times. (", "Siéntate en sofás 150 veces. ("},
    {"Roll 100 unique round boulders. (", "Haz rodar 100 rocas redondas únicas. ("},
    {"Complete a level without collecting any coins or snacks. (",
     "Completa un nivel sin recoger monedas ni bocadillos. ("},
};

// The flat signs draw unlit and over everything else on the ground.
void signs_begin() {
  // Each call needs a signs_end before draw returns. obj_stats_text::draw leaves before this call
  // when it is hidden, so the two stay paired.
  d3d_set_lighting_2(0);
  r::set_depth_test(false);
}

void signs_end() {
  scr_allow_alpha(0);
  // Clears the last sign layer's shift and scale, which would otherwise carry over to whatever is
  // drawn next.
  r::transform_identity();
  r::set_depth_test(true);
  d3d_set_lighting_2(1);
}

}  // namespace

// The order matters to obj_stats_text::draw, which puts its gap after the seventh line, the
// completion. The completion comes as a finished string; the other numbers go through whole(), so
// 12 complete levels read "Levels Complete: 12/50". Coins on hand are passed in separately because
// the caller takes them from the running game and not from the summary.
std::array<std::string, 10> stats_lines(const ProgressSummary& s, double coins_on_hand) {
  const bool es = spanish();
  return {
      (es ? "Niveles completos: " : "Levels Complete: ") + whole(s.levels_complete) + "/50",
      (es ? "Bocadillos recolectados: " : "Snacks Collected: ") + whole(s.snacks_collected) +
          "/200",
      (es ? "Desafíos completos: " : "Challenges Complete: ") + whole(s.total_challenges) + "/10",
      (es ? "Hechos aleatorios recolectados: " : "Random Facts Collected: ") + whole(s.facts) +
          "/12",
      (es ? "Trofeos recolectados: " : "Trophies Collected: ") + whole(s.trophies) + "/50",
      (es ? "Monedas únicas: " : "Unique Coins: ") + whole(s.unique_coins) + "/1360",
      (es ? "Finalización: " : "Completion: ") + s.completion_string + "%",
      (es ? "Monedas en mano: " : "Coins On Hand: ") + whole(coins_on_hand),
      (es ? "Total de monedas recolectadas: " : "Life-time Coins: ") + whole(s.coins_life_time),
      s.time_text,
  };
}

// A count of 120 against a goal of 250 makes the first line end in "(120/250)". The count isn't
// capped, so one past its goal is printed as it stands.
std::array<std::string, challenge_count> challenge_lines(const ProgressSummary& s) {
  const bool es = spanish();
  std::array<std::string, challenge_count> out;
  for (int k = 0; k < challenge_count; ++k)
    out[k] = std::string(es ? challenge_texts[k].es : challenge_texts[k].en) +
             whole(s.challenge[k]) + "/" + whole(challenge_goals[k]) + ")";
  return out;
}

// ---- the stats room -------------------------------------------------------

void obj_stats::create() {
  // obj_stats_text does its reading in its own room_start, so it has to exist before the room
  // start events run.
  rt::instance_create<obj_stats_text>(0, 0);
  global.txt_wall = background_texture("bck_wall");
  global.hadge = 1;
}

void obj_stats::room_start() {
  // Switched off again in room_end, so the two calls must stay paired.
  keep_screen_on(true);
  if (!passing_through()) global.last_world = 0;
  // The sampler of the game's objects draws with these.
  built.build(global.mod_apple, "scr_mod_apple");
  built.build(global.mod_spike_ball, "scr_mod_spike_ball");
  // Light and dark variants share one builder and differ only in the colour passed: white for the
  // plain model, a darker value for the _dark one. Each is kept in its own global, so both can be
  // drawn side by side.
  built.build(global.mod_fence_post, "scr_mod_fence_post", {white});
  built.build(global.mod_fence_post_dark, "scr_mod_fence_post", {grey});
  built.build(global.mod_fence_board, "scr_mod_fence_boards", {white});
  built.build(global.mod_fence_board_dark, "scr_mod_fence_boards", {grey});
  built.build(global.mod_switch, "scr_mod_switch");
  // The one entry without a builder name: the model is handed to `built` instead of being built by
  // name.
  built.adopt(global.mod_sparkle);
  built.build(global.mod_gate, "scr_mod_gate");
  built.build(global.mod_ice_patch, "scr_mod_ice_patch");
  built.build(global.mod_hot_dog, "scr_mod_hot_dog");
  built.build(global.mod_sandwich, "scr_mod_sandwich");
  built.build(global.mod_french_fries, "scr_mod_french_fries");
  built.build(global.mod_X, "scr_mod_X");
  built.build(global.mod_asian_building, "scr_mod_asian_building");
  built.build(global.mod_old_car, "scr_mod_old_car");
  built.build(global.mod_spining_fire_pipe, "scr_mod_spining_fire_pipe");
  built.build(global.mod_bush, "scr_mod_bush", {white});
  built.build(global.mod_bush_dark, "scr_mod_bush", {grey});
  built.build(global.mod_O, "scr_mod_O");
  built.build(global.mod_simple_birch_tree, "scr_mod_simple_birch_tree", {white});
  built.build(global.mod_simple_birch_tree_dark, "scr_mod_simple_birch_tree", {grey});
  built.build(global.mod_CHECK, "scr_mod_CHECK");
  built.build(global.mod_fire_wood_pile_logs, "scr_mod_fire_wood_pile_logs");
  built.build(global.mod_fire_wood_pile_soot, "scr_mod_fire_wood_pile_soot");
  built.build(global.mod_hay_bale_round_simple, "scr_mod_hay_bale_round_simple", {white});
  // Hay bales, coins and palm trees pass their own dark values, all lower than `grey`.
  built.build(global.mod_hay_bale_round_simple_dark, "scr_mod_hay_bale_round_simple", {4210752});
  built.build(global.mod_simple_pine_tree, "scr_mod_simple_pine_tree", {white});
  built.build(global.mod_simple_pine_tree_dark, "scr_mod_simple_pine_tree", {grey});
  built.build(global.mod_vase_simple, "scr_mod_vase_simple", {white});
  built.build(global.mod_vase_simple_dark, "scr_mod_vase_simple", {grey});
  built.build(global.mod_broken_vase, "scr_mod_broken_vase");
  built.build(global.mod_palm_tree, "scr_mod_palm_tree", {white});
  built.build(global.mod_palm_tree_dark, "scr_mod_palm_tree", {6710886});
  built.build(global.mod_star_fish, "scr_mod_star_fish");
  built.build(global.mod_big_rock, "scr_mod_big_rock");
  built.build(global.mod_tree, "scr_mod_tree", {white});
  built.build(global.mod_tree_dark, "scr_mod_tree", {grey});
  built.build(global.mod_police_station, "scr_mod_police_station");
  built.build(global.mod_coin, "scr_mod_coin", {white});
  built.build(global.mod_coin_dark, "scr_mod_coin", {4210752});
  built.build(global.mod_barn, "scr_mod_barn");
  // The scroll builder gets a fraction where the others get a colour: 1 for the plain model and
  // 0.6 for the _trans one.
  built.build(global.mod_scroll, "scr_mod_scroll", {1});
  built.build(global.mod_scroll_trans, "scr_mod_scroll", {0.6});
  built.build(global.mod_fish, "scr_mod_fish");
  built.build(global.mod_corn_simple, "scr_mod_corn_simple", {white});
  built.build(global.mod_corn_simple_dark, "scr_mod_corn_simple", {grey});
  build_floor(floor_repeats);
}

void obj_stats::end_step() {
  follow_dog(floor_grid, false);
}

void obj_stats::draw() {
  draw_floor(global.txt_grass);
}

void obj_stats::room_end() {
  // Undoes what create and room_start switched on, pass-through or not, since room_start builds
  // the models in both cases.
  keep_screen_on(false);
  global.hadge = 0;
  free_models();
}

void obj_stats_text::room_start() {
  // The answer is kept because draw runs later, when the values that passing_through() reads may
  // have changed.
  shown = !passing_through();
  if (!shown) return;
  // Fills the inherited summary fields, so it must come before stats_lines, which reads them
  // through *this.
  scr_get_stats(*this, global.user, 0);
  title = spanish() ? "Estadísticas" : "Stats";
  lines = stats_lines(*this, global.coins_collected);
  w_stats = r::text_width(fnt_medium(), title) / 2 + 8;
}

void obj_stats_text::draw() {
  if (!shown) return;
  const double w = rt::room_width();
  signs_begin();
  // The layer's origin is the middle of the room's width, so sign coordinates run left and right
  // from 0 and a plate from -w to w is centred.
  menu_sign_layer(w / 2, 50, 32, 0.5);
  menu_sign_plate(-w_stats, 0, w_stats, 48, 8);
  menu_sign_text(0, 0, title, stats_title_colour);
  // The list uses a quarter scale, so its plate from 52 to 720 covers room y 113 to 280 and is 195
  // units wide.
  menu_sign_layer(w / 2, 100, 32, 0.25);
  // Rows are 60 apart. Index 6 lands at 420, index 7 skips a row to 540 and index 9 ends at 660,
  // which keeps the last line inside the plate's lower edge at 720. Another line would need a
  // taller plate.
  menu_sign_plate(-390, 52, 390, 720, 8);
  // The eighth row stays empty: the coin and time lines stand apart.
  for (int i = 0; i < 10; ++i) menu_sign_text(0, 60 + 60 * (i < 7 ? i : i + 1), lines[i]);
  signs_end();
}

// ---- the challenges room --------------------------------------------------

void obj_challenges::create() {
  global.txt_wall = global.txt_stone;
  // The current image has to be saved before the next line replaces it; the other order would make
  // room_end put back this room's own image.
  old_txt_hole = global.txt_hole;
  global.txt_hole = background_texture("bck_hole_2");
  global.last_world = 0;
  // Its create reads the stats and prepares all lines at once, so this text needs no room start of
  // its own.
  rt::instance_create<obj_challenges_text>(0, 0);
}

void obj_challenges::room_start() {
  keep_screen_on(true);
  built.build(global.mod_pyramid, "scr_mod_pyramid");
  built.build(global.mod_obelisk, "scr_mod_obelisk");
  built.build(global.mod_palm_tree, "scr_mod_palm_tree", {white});
  built.build(global.mod_palm_tree_dark, "scr_mod_palm_tree", {6710886});
  built.build(global.mod_small_rocks, "scr_mod_small_rocks", {white});
  built.build(global.mod_small_rocks_dark, "scr_mod_small_rocks", {grey});
  built.build(global.mod_pyramid_shadow, "scr_mod_pyramid_shadow");
  // The flowers and the patch of plants come from the same builder but are kept as two models
  // under separate globals.
  built.build(global.mod_flowers, "scr_mod_generic_floor");
  built.build(global.mod_patch_of_plants, "scr_mod_generic_floor");
  built.build(global.mod_brick_road, "scr_mod_generic_flat");
  build_floor(floor_repeats);
}

void obj_challenges::end_step() {
  follow_dog(floor_grid, false);
}

void obj_challenges::draw() {
  draw_floor(global.txt_beach_sand);
}

void obj_challenges::room_end() {
  keep_screen_on(false);
  // The hole texture is a global that outlives the room, so without this the next room would start
  // with this room's image.
  global.txt_hole = old_txt_hole;
  free_models();
}

void obj_challenges_text::create() {
  // Must come first: the count line and challenge_lines below read the fields it fills.
  scr_get_stats(*this, global.user, 0);
  const bool es = spanish();
  title = es ? "Desafíos" : "Challenges";
  count_line = (es ? "Completo: " : "Complete: ") + whole(total_challenges) + "/10";
  lines = challenge_lines(*this);
  w_challenges = r::text_width(fnt_medium(), title) / 2 + 8;
}

bool obj_challenges_text::reached(int k) const {
  // At or above the goal counts, so a counter that runs on past it stays reached.
  return challenge[k] >= challenge_goals[k];
}

void obj_challenges_text::draw() {
  const double w = rt::room_width();
  signs_begin();
  menu_sign_layer(w / 2, 50, 32, 0.5);
  menu_sign_plate(-w_challenges, 0, w_challenges, 48, 8);
  menu_sign_text(0, 0, title, challenges_colour);
  // At a quarter scale from y 60, the plate's 224 to 1000 covers room y 116 to 310.
  menu_sign_layer(w / 2, 60, 32, 0.25);
  menu_sign_plate(-600, 224, 600, 1000, 8);
  // The count line sits at 240 and the challenges start at 360, 60 apart, so the tenth is at 900,
  // inside the plate. Reached challenges take the title's colour and the others stay white.
  menu_sign_text(0, 240, count_line);
  for (int k = 0; k < challenge_count; ++k)
    menu_sign_text(0, 360 + 60 * k, lines[k], reached(k) ? challenges_colour : white);
  signs_end();
}
