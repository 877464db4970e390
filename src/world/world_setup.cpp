/*
 * Prepares a room for its world: picks the wall and hole images, starts the music, builds the
 * models that world needs and draws a ground square that follows the dog. obj_world_setup holds
 * the shared sequence, and the derived worlds supply their data through info and their images
 * through set_images and put_back. The images are set in create because walls read them in
 * room_start. room_start records what it builds in built, and room_end frees exactly that list, so
 * the two must stay paired.
 */
#include "world/world_setup.hpp"

#include <cmath>
#include <cstring>

#include "core/player.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "engine/quads.hpp"
#include "engine/render_state.hpp"
#include "runtime/compare.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "world/beach.hpp"
#include "world/world_flags.hpp"

namespace {

constexpr double white = 16777215;
constexpr double grey = 8421504;
constexpr double dark_grey = 4210752;  // 0x404040
constexpr double palm_dark = 6710886;  // 0x666666
// Marks an entry whose script takes no argument. It is compared exactly, so use this constant and
// not just some very low number.
constexpr double none = -1e300;        // no argument

// Bonus rooms 9 and 10 are forest rooms with the trailer music; room 10
// also shows hay, corn and the O markers of its buttons.
constexpr int room_bonus_1 = 9;
constexpr int room_bonus_2 = 10;

// Ties a global model handle to the script that fills it. An entry without a script is still
// listed so that its handle lands in built and is freed with the others; it must come after the
// entry whose script sets it.
struct ModelEntry {
  const char* handle;
  const char* script;  // nullptr: set by the script of an entry before it
  double arg;
  const char* worlds;  // the worlds that build it, "1234567" for the core set
};

// clang-format off
const ModelEntry model_table[] = {
    // Core set.
    {"mod_coach", "scr_mod_coach", none, "1234567"},
    {"mod_apple", "scr_mod_apple", none, "1234567"},
    {"mod_hot_dog", "scr_mod_hot_dog", none, "1234567"},
    {"mod_sandwich", "scr_mod_sandwich", none, "1234567"},
    {"mod_french_fries", "scr_mod_french_fries", none, "1234567"},
    {"mod_coin", "scr_mod_coin", white, "1234567"},
    {"mod_coin_dark", "scr_mod_coin", dark_grey, "1234567"},
    {"mod_coin_hud", "scr_mod_coin_hud", none, "1234567"},
    {"mod_stop_watch", "scr_mod_stop_watch", none, "1234567"},
    {"mod_trophy", "scr_mod_trophy", none, "1234567"},
    {"mod_switch", "scr_mod_switch", none, "1234567"},
    {"mod_sparkle", nullptr, none, "1234567"},
    {"mod_gate", "scr_mod_gate", none, "1234567"},
    {"mod_gate_shadow", "scr_mod_gate_shadow", none, "1234567"},
    {"mod_gate_shadow_v", "scr_mod_gate_shadow_v", none, "1234567"},
    {"mod_spike_ball", "scr_mod_spike_ball", none, "1234567"},
    {"mod_hole", "scr_mod_hole", none, "1234567"},
    {"mod_vase_simple", "scr_mod_vase_simple", white, "1234567"},
    {"mod_vase_simple_dark", "scr_mod_vase_simple", grey, "1234567"},
    {"mod_broken_vase", "scr_mod_broken_vase", none, "1234567"},
    {"mod_rock_round", "scr_mod_rock_round", none, "1234567"},
    {"mod_bush", "scr_mod_bush", white, "1234567"},
    {"mod_bush_dark", "scr_mod_bush", grey, "1234567"},
    {"mod_flowers", "scr_mod_generic_floor", none, "1234567"},
    {"mod_fire", "scr_mod_generic_floor", none, "1234567"},
    {"mod_patch_of_plants", "scr_mod_generic_floor", none, "1234567"},
    {"mod_brick_road", "scr_mod_generic_flat", none, "1234567"},
    // The worlds' own models.
    {"mod_fence_post", "scr_mod_fence_post", white, "123467"},
    {"mod_fence_post_dark", "scr_mod_fence_post", grey, "123467"},
    {"mod_fence_board", "scr_mod_fence_boards", white, "123467"},
    {"mod_fence_board_dark", "scr_mod_fence_boards", grey, "123467"},
    {"mod_scroll", "scr_mod_scroll", 1, "12567"},
    {"mod_scroll_trans", "scr_mod_scroll", 0.6, "12567"},
    {"mod_ice_patch", "scr_mod_ice_patch", none, "134"},
    {"mod_spining_fire_pipe", "scr_mod_spining_fire_pipe", none, "12347"},
    {"mod_tree_trimmed", "scr_mod_tree_trimmed", white, "147"},
    {"mod_tree_trimmed_dark", "scr_mod_tree_trimmed", grey, "147"},
    {"mod_bomb", "scr_mod_bomb", none, "147"},
    {"mod_bomb_pile", "scr_mod_bomb_pile", none, "147"},
    {"mod_bomb_spark", "scr_mod_bomb_spark", none, "147"},
    {"mod_bomb_spark_2", "scr_mod_bomb_spark_2", none, "147"},
    {"mod_bomb_spark_3", "scr_mod_bomb_spark_3", none, "147"},
    {"mod_explotion", "scr_mod_explotion", none, "147"},
    {"mod_obelisk", "scr_mod_obelisk", none, "1245"},
    {"mod_simple_birch_tree", "scr_mod_simple_birch_tree", white, "1467"},
    {"mod_simple_birch_tree_dark", "scr_mod_simple_birch_tree", grey, "1467"},
    {"mod_tree", "scr_mod_tree", white, "1467"},
    {"mod_tree_dark", "scr_mod_tree", grey, "1467"},
    {"mod_fan_blades", "scr_mod_fan_blades", none, "13467"},
    {"mod_fan_guard", "scr_mod_fan_guard", none, "13467"},
    {"mod_small_rocks", "scr_mod_small_rocks", white, "234567"},
    {"mod_small_rocks_dark", "scr_mod_small_rocks", grey, "234567"},
    {"mod_big_rock", "scr_mod_big_rock", none, "234567"},
    {"mod_pyramid", "scr_mod_pyramid", none, "25"},
    {"mod_pyramid_shadow", "scr_mod_pyramid_shadow", none, "25"},
    {"mod_pyramid_shadow_2", "scr_mod_pyramid_shadow_2", none, "2"},
    {"mod_palm_tree", "scr_mod_palm_tree", white, "257"},
    {"mod_palm_tree_dark", "scr_mod_palm_tree", palm_dark, "257"},
    {"mod_pond_dirt", "scr_mod_pond_dirt", none, "267"},
    {"mod_pond_water", "scr_mod_pond_water", none, "267"},
    {"mod_small_shed", "scr_mod_small_shed", none, "2367"},
    {"mod_small_shed_opened", "scr_mod_small_shed_opened", none, "26"},
    {"mod_wind_mill", "scr_mod_wind_mill", none, "2367"},
    {"mod_wind_mill_blade", "scr_mod_wind_mill_blade", none, "2367"},
    {"mod_fire_wood_pile_logs", "scr_mod_fire_wood_pile_logs", none, "2367"},
    {"mod_fire_wood_pile_soot", "scr_mod_fire_wood_pile_soot", none, "2367"},
    {"mod_asian_building", "scr_mod_asian_building", none, "34"},
    {"mod_simple_pine_tree", "scr_mod_simple_pine_tree", white, "3467"},
    {"mod_simple_pine_tree_dark", "scr_mod_simple_pine_tree", grey, "3467"},
    {"mod_wood_pile", "scr_mod_wood_pile", none, "367"},
    {"mod_old_car", "scr_mod_old_car", none, "467"},
    {"mod_sky_scraper", "scr_mod_sky_scraper", none, "4"},
    {"mod_police_station", "scr_mod_police_station", none, "4"},
    {"mod_mansion", "scr_mod_mansion", none, "47"},
    {"mod_star_fish", "scr_mod_star_fish", none, "5"},
    {"mod_shark", "scr_mod_shark", none, "5"},
    {"mod_fish", "scr_mod_fish", none, "567"},
    {"mod_cattail", "scr_mod_cattail", none, "567"},
    {"mod_lily_pad", "scr_mod_lily_pad", none, "567"},
    {"mod_barn", "scr_mod_barn", none, "67"},
    {"mod_hay_bale_round_simple", "scr_mod_hay_bale_round_simple", white, "7"},
    {"mod_hay_bale_round_simple_dark", "scr_mod_hay_bale_round_simple", dark_grey, "7"},
    {"mod_corn_simple", "scr_mod_corn_simple", white, "7"},
    {"mod_corn_simple_dark", "scr_mod_corn_simple", grey, "7"},
};
// The forest's extras in bonus room 10.
const ModelEntry bonus_table[] = {
    {"mod_hay_bale_round_simple", "scr_mod_hay_bale_round_simple", white, ""},
    {"mod_corn_simple", "scr_mod_corn_simple", white, ""},
    {"mod_O", "scr_mod_O", none, ""},
};
// clang-format on

bool in_world(const ModelEntry& e, int w) {
  // The world number becomes one character, so this works for single digits only: world 4 is found
  // in "147" but not in "257". The empty string of the bonus entries matches no world.
  return std::strchr(e.worlds, static_cast<char>('0' + w)) != nullptr;
}

const ModelEntry* find_entry(const std::string& handle, bool bonus) {
  // The bonus table comes first, so its version of a handle wins over the one in the main table;
  // handles it lacks fall through to the main table.
  if (bonus) {
    for (const ModelEntry& e : bonus_table)
      if (handle == e.handle) return &e;
  }
  for (const ModelEntry& e : model_table)
    if (handle == e.handle) return &e;
  return nullptr;
}

void build_entry(const ModelEntry& e) {
  // An entry without a script, or with one that is not registered, is passed over without an error
  // and its handle stays as it is.
  if (!e.script) return;
  const ModelScriptInfo* s = find_model_script(e.script);
  if (!s) return;
  std::vector<double> args;
  if (e.arg != none) args.push_back(e.arg);
  model m = s->run(args);
  // Scripts without arguments store their handles themselves.
  if (m >= 0) {
    // The previous model is destroyed before its handle is replaced. The comparison with m covers
    // a script that has already stored the new model in this handle, where destroying it would
    // lose what was just built.
    if (model* h = global_model_by_name(e.handle)) {
      if (*h >= 0 && *h != m) d3d_model_destroy_2(*h);
      *h = m;
    }
  }
}

WorldInfo make_info(int w, int music, double grid, double repeat, texture* ground) {
  return WorldInfo{w, music, grid, repeat, ground};
}

}  // namespace

std::vector<std::string> world_model_set(int w) {
  // The result keeps the order of the table, which entries without a script depend on.
  std::vector<std::string> out;
  for (const ModelEntry& e : model_table)
    if (in_world(e, w)) out.push_back(e.handle);
  return out;
}

double floor_to_grid(double v, double g) {
  // Rounds towards minus infinity, so cells stay equally wide on both sides of zero: with a grid
  // of 128, 300 gives 256 and -10 gives -128, where truncation would give 0. The grid must not be
  // zero.
  return std::floor(v / g) * g;
}

// ---- the shared frame ----

void obj_world_setup::create() {
  WorldFlags& f = world_flags();
  // Saved once, before set_images can replace global.txt_hole. Saving it again in a later room
  // could record a world's own hole image as the standard one.
  if (f.txt_hole_standard < 0) f.txt_hole_standard = global.txt_hole;
  world_load_images();
  // Comes after the loading, because the overrides copy handles out of world_flags().
  set_images();
}

void obj_world_setup::room_start() {
  const int track = music_track();
  // A track that is already playing is left alone, so the music carries on between rooms of the
  // same world. Nothing starts in trailer mode or while music is switched off.
  if (!rt::num_flag(global.trailer) && rt::num_flag(global.music_is_playing) && !audio_is_playing_2(track)) {
    scr_stop_music();
    audio_play_sound_2(track, 1, true);
  }
  built.clear();
  for (const std::string& h : world_model_set(info().world)) {
    // The lookup can't fail here, as the names come from the same table.
    build_entry(*find_entry(h, false));
    built.push_back(h);
  }
  for (const std::string& h : extra_models()) {
    // The result is used unchecked, so each name from extra_models has to be in one of the two
    // tables.
    build_entry(*find_entry(h, true));
    built.push_back(h);
  }
  // Needed when room_start runs twice without a room_end, as the handle is about to be
  // overwritten.
  if (mod_room_floor >= 0) d3d_model_destroy_2(mod_room_floor);
  // The square is 1200 units wide and repeat is 1200 divided by the grid, so one texture tile
  // covers one grid cell: 1200 / 128 is 9.375. Change one of the two in info and the other has to
  // follow.
  const double r = info().repeat;
  mod_room_floor = d3d_model_create_2();
  d3d_model_primitive_begin_2(mod_room_floor, d3d_model_create_format_2(1, 1, 0),
                              prim_triangle_fan);
  d3d_model_vertex_texture_color_2(mod_room_floor, 600, 600, 0, r, r, white, 1);
  d3d_model_vertex_texture_color_2(mod_room_floor, -600, 600, 0, 0, r, white, 1);
  d3d_model_vertex_texture_color_2(mod_room_floor, -600, -600, 0, 0, 0, white, 1);
  d3d_model_vertex_texture_color_2(mod_room_floor, 600, -600, 0, r, 0, white, 1);
  d3d_model_primitive_end_2(mod_room_floor);
}

void obj_world_setup::end_step() {
  double px = 0, py = 0;
  // Without a dog the ground stays where it last was.
  if (!dog_position(px, py)) return;
  // The ground moves by whole grid cells, each one tile wide, so the pattern seems fixed to the
  // room while the square follows the dog.
  floored_player_x = floor_to_grid(px, info().grid);
  floored_player_y = floor_to_grid(py, info().grid);
}

void obj_world_setup::draw() {
  d3d_set_lighting_2(0);
  rt::render::transform_identity();
  // The dog is less than one cell from the centre of the square, so with a grid of 128 the ground
  // reaches at least 472 units beyond it on every side.
  rt::render::transform_add_translation(floored_player_x, floored_player_y, 0);
  // The texture is read through the pointer on each draw, so a handle that changes after info was
  // built is still picked up.
  if (mod_room_floor >= 0) d3d_model_draw_2(mod_room_floor, prim_triangle_fan, *info().ground);
  rt::render::transform_identity();
  d3d_set_lighting_2(1);
}

void obj_world_setup::room_end() {
  // A handle that two entries share (the forest's room-10 extras are not
  // in its own set) is freed once: destroy resets it to -1.
  for (const std::string& h : built)
    if (model* m = global_model_by_name(h); m && *m >= 0) d3d_model_destroy_2(*m);
  built.clear();
  if (mod_room_floor >= 0) d3d_model_destroy_2(mod_room_floor);
  // Restores the shared globals for the next room. global.txt_wall is not put back, since every
  // world assigns it in set_images.
  put_back();
}

// ---- the seven worlds ----

const WorldInfo& obj_world_setup::info() const {
  // The base class answers with the same values as obj_grass. The static holds the address of the
  // global texture field, not the handle it has at the first call.
  static const WorldInfo i = make_info(1, snd_music_1, 128, 9.375, &global.txt_grass);
  return i;
}

const WorldInfo& obj_grass::info() const {
  static const WorldInfo i = make_info(1, snd_music_1, 128, 9.375, &global.txt_grass);
  return i;
}
void obj_grass::set_images() {
  global.txt_wall = world_flags().bck_wall;
  // This makes walls and wall holes build their hedge layers. It must be back at 0 when the room
  // ends, or the next world's walls would grow leaves too.
  global.hadge = 1;
}
void obj_grass::put_back() {
  global.hadge = 0;
}

const WorldInfo& obj_desert::info() const {
  static const WorldInfo i = make_info(2, snd_music_2, 128, 9.375, &global.txt_beach_sand);
  return i;
}
void obj_desert::set_images() {
  global.txt_wall = global.txt_stone;
  // The replaced hole image is global, so put_back has to restore the saved one.
  global.txt_hole = world_flags().bck_hole_2;
}
void obj_desert::put_back() {
  global.txt_hole = world_flags().txt_hole_standard;
}

const WorldInfo& obj_snow::info() const {
  static const WorldInfo i = make_info(3, snd_music_3, 128, 9.375, &global.txt_snow);
  return i;
}
void obj_snow::create() {
  obj_world_setup::create();
  // The snowfall is looked up by name, so the room still works without it if that type is not
  // registered.
  if (const rt::TypeInfo* t = rt::type_by_name("obj_snow_falling")) rt::instance_create(x, y, *t);
}
void obj_snow::set_images() {
  global.txt_wall = global.txt_rock;
  global.txt_hole = world_flags().bck_hole_2;
}
void obj_snow::put_back() {
  global.txt_hole = world_flags().txt_hole_standard;
}

const WorldInfo& obj_city::info() const {
  // A smaller tile needs more repeats over the same square: 1200 / 96 is 12.5.
  static const WorldInfo i = make_info(4, snd_music_4, 96, 12.5, &global.txt_tar);
  return i;
}
void obj_city::set_images() {
  global.txt_wall = world_flags().bck_wall_city;
}

const WorldInfo& obj_beach::info() const {
  static const WorldInfo i = make_info(5, snd_music_5, 85.333, 14.0625, &global.txt_soil);
  return i;
}
void obj_beach::create() {
  obj_world_setup::create();
  img_index = 0;
  // Replaces the ground_depth that the type registration gives this entity.
  depth = beach_water_depth;
  if (const rt::TypeInfo* t = rt::type_by_name("obj_beach_sand")) rt::instance_create(x, y, *t);
}
void obj_beach::set_images() {
  global.txt_wall = global.txt_rock;
}
void obj_beach::room_start() {
  // The base has to run first, because it also builds a floor, which is then swapped for the
  // beach's own.
  obj_world_setup::room_start();
  beach_water_build(*this);
  // The beach's ground is the floor-quad builder's square.
  d3d_model_destroy_2(mod_room_floor);
  const double r = info().repeat;
  mod_room_floor = d3d_create_floor(-600, -600, 0, 600, 600, 0, r, r, white, 1);
  // Ripples and wake rings share these; they fade by the draw alpha.
  d3d_legacy_model_free(global.mod_water_ripple);
  // These handles are global and not in built, so they are freed by hand, both here before each
  // rebuild and in room_end.
  d3d_legacy_model_free(global.mod_wave);
  global.mod_water_ripple = d3d_create_floor(-16, -16, 0, 16, 16, 0, 1, 1, white, -1);
  global.mod_wave = d3d_create_floor(-16, -16, 0, 16, 16, 0, 1, 1, white, -1);
  // The two discs of every whirlpool in the room.
  d3d_model_destroy_2(global.mod_whirlpool);
  d3d_model_destroy_2(global.mod_whirlpool_2);
  // The discs are squares of 140 and 100 units centred on the origin, so the whirlpool's position
  // has to come from the transform.
  global.mod_whirlpool = d3d_create_floor(-70, -70, 0, 70, 70, 0, 1, 1, white, 1);
  global.mod_whirlpool_2 = d3d_create_floor(-50, -50, 0, 50, 50, 0, 1, 1, white, 1);
}
void obj_beach::room_end() {
  // Undoes room_start in reverse: the water goes first, then the shared models and the floor.
  beach_water_free(*this);
  obj_world_setup::room_end();
  d3d_legacy_model_free(global.mod_water_ripple);
  d3d_legacy_model_free(global.mod_wave);
  d3d_model_destroy_2(global.mod_whirlpool);
  d3d_model_destroy_2(global.mod_whirlpool_2);
}

const WorldInfo& obj_forest::info() const {
  static const WorldInfo i = make_info(6, snd_music_6, 85.333, 14.0625, &global.txt_forest_floor);
  return i;
}
void obj_forest::set_images() {
  global.txt_wall = global.txt_rock;
}
int obj_forest::music_track() const {
  const int r = rt::room();
  // room_start asks for the track before comparing it with what is playing, so moving between the
  // two bonus rooms does not restart the trailer music.
  return r == room_bonus_1 || r == room_bonus_2 ? snd_music_trailer : snd_music_6;
}
std::vector<std::string> obj_forest::extra_models() const {
  // Only room_start asks for this list. room_end works from built and frees the right models
  // whatever the current room is by then.
  if (rt::room() != room_bonus_2) return {};
  return {"mod_hay_bale_round_simple", "mod_corn_simple", "mod_O"};
}

const WorldInfo& obj_farm::info() const {
  static const WorldInfo i = make_info(7, snd_music_7, 128, 9.375, &global.txt_grass);
  return i;
}
void obj_farm::set_images() {
  global.txt_wall = global.txt_rock;
}

// The ground draws before everything that stands on it.
constexpr double ground_depth = 1000;
// The base type registers no depth of its own; the seven worlds each set ground_depth, and
// obj_beach then changes it in create.
RT_TYPE(obj_world_setup, obj_par_contr);
RT_TYPE(obj_grass, obj_world_setup, {.depth = ground_depth});
RT_TYPE(obj_desert, obj_world_setup, {.depth = ground_depth});
RT_TYPE(obj_snow, obj_world_setup, {.depth = ground_depth});
RT_TYPE(obj_city, obj_world_setup, {.depth = ground_depth});
RT_TYPE(obj_beach, obj_world_setup, {.depth = ground_depth});
RT_TYPE(obj_forest, obj_world_setup, {.depth = ground_depth});
RT_TYPE(obj_farm, obj_world_setup, {.depth = ground_depth});
