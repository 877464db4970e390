/*
 * Loads the textures and fills the global handles, level times and shared models that the rest of
 * the game reads. Textures are tracked in two lists: one says what a restart must free, the other
 * finds an image by its name. Table images go into both, while those fetched through
 * background_texture go only into the second. Models are built and freed by separate functions
 * whose lists have to match.
 */
#include "core/start_tables.hpp"

#include <string>
#include <utility>
#include <vector>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "engine/quads.hpp"
#include "runtime/data_dir.hpp"
#include "runtime/render/renderer.hpp"

namespace {
int g_cursor = -1;

// Every texture the table loaded, so a game restart frees exactly those
// (world setup entities point some globals at images of their own).
std::vector<int>& loaded_textures() {
  static std::vector<int> v;
  return v;
}

// Images by file name, each loaded once however many ask for it.
std::vector<std::pair<std::string, int>>& by_name() {
  static std::vector<std::pair<std::string, int>> v;
  return v;
}

// Always loads, without looking the name up first; the entry in by_name lets background_texture
// reuse the image later.
int load(const std::string& file) {
  const int t = rt::render::texture_load(game_asset_root() + "/assets/textures/" + file + ".png");
  loaded_textures().push_back(t);
  by_name().emplace_back(file, t);
  return t;
}

// A unit square (or the wind streak) as a colourless legacy fan, so it takes
// the draw colour and alpha when drawn.
model legacy_quad(const double (&xy)[4][2], const double (&uv)[4][2]) {
  model m = d3d_legacy_model_create();
  d3d_legacy_model_primitive_begin(m, prim_triangle_fan);
  for (int i = 0; i < 4; ++i)
    d3d_legacy_model_vertex_texture(m, xy[i][0], xy[i][1], 0, uv[i][0], uv[i][1]);
  d3d_legacy_model_primitive_end(m);
  return m;
}

void run_script(const char* name) {
  // An unknown script name is passed over silently, and the model it would have built is not made.
  if (const ModelScriptInfo* info = find_model_script(name)) info->run({});
}
}  // namespace

std::string game_asset_root() {
  return rt::data_dir();
}

int background_texture(std::string_view name) {
  // Entries stay in the list after their texture is freed, so a name match alone is not enough:
  // the handle must still exist. Otherwise the search goes on, and at last the file is loaded
  // again under a new entry.
  for (auto& [n, t] : by_name())
    if (n == name && rt::render::texture_exists(t)) return t;
  const int t = rt::render::texture_load(game_asset_root() + "/assets/textures/" +
                                         std::string(name) + ".png");
  by_name().emplace_back(name, t);
  return t;
}

int bck_cursor_texture() {
  return g_cursor;
}

void load_texture_table() {
  int count = 0;
  const GlobalTextureEntry* entries = global_texture_entries(count);
  for (int i = 0; i < count; ++i) {
    const std::string name = entries[i].name;
    // The file is named after the entry except in the three cases below. A new entry whose picture
    // has another name needs a line here too.
    std::string file = name;
    if (name == "txt_wall") file = "bck_wall";
    if (name == "txt_fire") file = "spr_fire_0";
    if (name == "txt_glow") file = "spr_glow_0";
    // The entry holds a pointer to a member of global, so this one assignment fills whichever
    // field the table names.
    global.*(entries[i].member) = load(file);
  }
  for (int i = 0; i < 17; ++i) global.txt_water[i] = load("spr_water_" + std::to_string(i));
  for (int i = 0; i < 6; ++i) global.txt_food[i] = load("spr_food_" + std::to_string(i));
  g_cursor = load("bck_cursor");
  // The walls' and holes' images that nearly every room shows, while their
  // pixels are decoded ahead: a room that loads them itself decodes them
  // on the spot.
  for (const char* name : {"bck_wall_city", "bck_hole_2"}) background_texture(name);
}

void fill_challenge_times() {
  // Index 0 is the tutorial and each world takes the next seven places. Level 2 of world 3 is
  // index 2 * 7 + 2 = 16, which gives 24 seconds. A changed order would give levels each other's
  // times.
  static const double times[level_count] = {20,                           // the tutorial
                                            12, 8,  14, 14, 25, 67, 15,   // world 1
                                            18, 19, 11, 9,  28, 17, 15,   // world 2
                                            14, 24, 19, 6,  11, 10, 28,   // world 3
                                            31, 18, 31, 13, 25, 7,  31,   // world 4
                                            5,  25, 8,  20, 24, 56, 21,   // world 5
                                            4,  11, 22, 26, 9,  21, 17,   // world 6
                                            14, 21, 87, 41, 22, 23, 19};  // world 7
  for (int i = 0; i < level_count; ++i) global.time_challenges[i] = times[i];
}

void build_shared_models() {
  run_script("scr_mod_pobbel_body");
  run_script("scr_mod_pobbel_front_legs");
  run_script("scr_mod_pobbel_back_legs");
  run_script("scr_mod_arrow");
  // The same corners serve as positions and as texture coordinates, so the whole image covers the
  // square.
  static const double unit[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  global.mod_flat = legacy_quad(unit, unit);
  global.mod_burn = legacy_quad(unit, unit);
  global.mod_fence_post_shadow = d3d_create_floor(0, 0, 0, 1, 1, 0, 1, 1, 0, 0.5);
  // A streak 40 long and 0.8 wide about its own centre; with the unit coordinates the whole image
  // is stretched along it.
  static const double wind[4][2] = {{20, 0.4}, {-20, 0.4}, {-20, -0.4}, {20, -0.4}};
  global.mod_wind = legacy_quad(wind, unit);
  struct Quad {
    model* handle;
    double x1, y1, x2, y2, z;
  };
  // Corners are relative to the object's origin. The dog's shadow at 2.02 lies slightly nearer the
  // camera than those at 1.9, which keeps the two from sharing a plane where they overlap. The
  // activated switch runs from y 23 to -2, so its picture is flipped against the deactivated one.
  const Quad quads[] = {
      {&global.mod_sdw_player, -16.5, -30, 16.5, 9, 2.02},
      {&global.mod_sdw_shark, -20, -5, 20, 5, 1.9},
      {&global.mod_sdw_fish, -8, -1.5, 8, 1.5, 1.9},
      {&global.mod_sdw_car, -35, -16, 35, 16, 1.9},
      {&global.mod_sdw_fire_pipe, -14, -4, 14, 4, 1.9},
      {&global.mod_sdw_spike_ball, -18.5, -34, 18.5, 11, 1.9},
      {&global.mod_sdw_rock_round, -10.5, -21, 10.5, 6, 1.9},
      {&global.mod_sdw_collectable, -18.5, -34, 18.5, 11, 0},
      {&global.mod_sdw_collectable_2, -15, -31.5, 15, 13.5, 0},
      {&global.mod_sdw_bomb, -8, -15, 8, 4, 1.9},
      {&global.mod_sdw_scroll, -13, -24, 13, 8, 1.9},
      {&global.mod_sdw_vase, -8, -18, 8, 4, 1.9},
      {&global.mod_sdw_coin, -5, -24, 5, -11, 1.9},
      {&global.mod_sdw_switch_deactivated, -23, -23, 17.25, 2, 1},
      {&global.mod_sdw_switch_activated, -23, 23, 17.25, -2, 1},
  };
  for (const Quad& q : quads)
    *q.handle = d3d_create_floor(q.x1, q.y1, q.z, q.x2, q.y2, q.z, 1, 1, 0, 0.5);
}

void free_start_tables() {
  free_shared_models();
  for (int t : loaded_textures()) rt::render::texture_free(t);
  // Emptied so that a second call does not free the same handles again. by_name keeps its entries,
  // whose handles are checked before use.
  loaded_textures().clear();
  g_cursor = -1;
}

void free_shared_models() {
  // A model added to build_shared_models must be added here as well, or each restart leaves one
  // behind. Negative handles stand for models that were not built.
  for (model* m : {&global.mod_pobbel_body, &global.mod_pobbel_front_legs,
                   &global.mod_pobbel_back_legs, &global.mod_arrow,
                   &global.mod_fence_post_shadow, &global.mod_sdw_player, &global.mod_sdw_shark,
                   &global.mod_sdw_fish, &global.mod_sdw_car, &global.mod_sdw_fire_pipe,
                   &global.mod_sdw_spike_ball, &global.mod_sdw_rock_round,
                   &global.mod_sdw_collectable, &global.mod_sdw_collectable_2,
                   &global.mod_sdw_bomb, &global.mod_sdw_scroll, &global.mod_sdw_vase,
                   &global.mod_sdw_coin, &global.mod_sdw_switch_deactivated,
                   &global.mod_sdw_switch_activated})
    if (*m >= 0) d3d_model_destroy_2(*m);
  // These three come from legacy_quad and go back through the legacy call, not the one used above.
  for (model* m : {&global.mod_flat, &global.mod_burn, &global.mod_wind})
    if (*m >= 0) d3d_legacy_model_free(*m);
}
