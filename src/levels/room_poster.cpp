#include "levels/room_poster.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "levels/rooms_install.hpp"
#include "runtime/data_dir.hpp"
#include "runtime/loop.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/sim.hpp"
#include "runtime/world.hpp"
#include "world/world_setup.hpp"

namespace rr = rt::render;

namespace levels {
namespace {

// Steps in the room: the start card opens on the first, Enter closes it a
// few later, and the card has gone well before the last.
constexpr long card_key_step = 8;
constexpr long settle_steps = 45;

// A save folder of its own, removed when the poster is done.
struct TempSaves {
  std::filesystem::path dir;
  TempSaves() {
    std::string t = (std::filesystem::temp_directory_path() / "room_map-XXXXXX").string();
    if (mkdtemp(t.data())) dir = t;
  }
  ~TempSaves() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

// Runs the game into the room with `room` in place of the game's own, the
// start card dismissed; screenshots as the options give.
bool enter(const RoomData& room, rt::SimOptions o, std::string& error) {
  const int index = room_index_of(room.record.name);
  if (index < 0 || index >= rt::room_count) {
    error = room.file + ":1: no room of the game is named '" + room.record.name + "'";
    return false;
  }
  const rt::DataSearch data = rt::search_data_dir();
  if (data.found.empty()) {
    error = "cannot find the game's data (a folder with data/rooms/rm_*.txt)";
    return false;
  }
  rt::set_data_dir_override(data.found);
  static TempSaves saves;
  if (saves.dir.empty()) {
    error = "cannot make a temporary save folder";
    return false;
  }
  // After the game's own set-up has installed its rooms.
  static RoomData mine;
  mine = room;
  static int mine_index = -1;
  mine_index = index;
  static const bool registered = (rt::add_game_setup([] {
    install_room(mine_index, mine);
  }), true);
  (void)registered;

  o.room = index;
  o.profile = 1;
  o.save_dir = saves.dir.string();
  o.steps = settle_steps;
  o.input_text = std::to_string(card_key_step) + " key_down 13\n" +
                 std::to_string(card_key_step + 1) + " key_up 13\n";
  std::ostringstream out, err;
  if (rt::sim_run(o, out, err) != 0 || rt::room() != index) {
    error = "the game did not reach " + room.record.name + ": " + err.str();
    return false;
  }
  if (global.pause >= 0.5) {
    error = "a card is still open in " + room.record.name;
    return false;
  }
  return true;
}

bool is_type(const rt::Entity& e, const char* name) {
  const rt::TypeInfo* t = rt::type_by_name(name);
  return t && e.is(*t);
}

// What the culling round the dog hides by distance: shown everywhere.
const char* const culled[] = {"obj_par_wall",   "obj_feild",        "obj_brick_road",
                              "obj_pond",       "obj_patch_of_plants", "obj_mansion",
                              "obj_ice_patch",  "obj_water_ripple", "obj_spike_ball",
                              "obj_fire",       "obj_fire_pipe",    "obj_wave",
                              "obj_wind",       "obj_collectable",  "obj_couch",
                              "obj_explotion",  "obj_tile",         "obj_grass_square",
                              "obj_side_walk"};

// Drawn by the poster: not the camera, the head-up display, the pointer
// marker or the falling snow in front of the lens.
bool drawn(const rt::Entity& e) {
  for (const char* t : {"obj_controller", "obj_hud", "obj_arrow", "obj_snow_falling"})
    if (is_type(e, t)) return false;
  return true;
}

}  // namespace

bool poster_first_screen(const RoomData& room, const std::string& out, int width, int height,
                  std::string& error) {
  rt::SimOptions o;
  o.width = width;
  o.height = height;
  o.screenshots = {{settle_steps - 1, out}};
  if (!enter(room, o, error)) return false;
  if (!std::filesystem::exists(out)) {
    error = "cannot write " + out;
    return false;
  }
  return true;
}

bool poster_render(const RoomData& room, const std::string& out, double scale,
            std::string& error) {
  rt::SimOptions o;
  // A picture far beyond the run keeps the renderer on.
  o.screenshots = {{1L << 40, out}};
  if (!enter(room, o, error)) return false;

  rt::World& w = rt::world();
  w.activate_all();
  for (rt::Entity* e : w.instances())
    if (e->alive())
      for (const char* t : culled)
        if (is_type(*e, t)) e->visible = true;

  const double W = room.record.width, H = room.record.height;
  const int pw = std::max(1, static_cast<int>(std::ceil(W * scale)));
  const int ph = std::max(1, static_cast<int>(std::ceil(H * scale)));
  // Tiles small enough for the world's ground, which follows the dog.
  const double tile = 512;
  const int tpx = std::max(1, static_cast<int>(std::lround(tile * scale)));
  std::vector<uint8_t> poster(static_cast<std::size_t>(pw) * ph * 4, 0);
  const int target = rr::target_create(tpx, tpx);
  // From high above, each tile looks straight down at its own centre.
  const double eye = 20000;
  const double fov = 2 * std::atan(tile / 2 / eye) * 180 / M_PI;

  std::vector<rt::Entity*> order;
  for (rt::Entity* e : w.instances())
    if (e->alive() && e->active() && e->visible && drawn(*e)) order.push_back(e);
  std::stable_sort(order.begin(), order.end(),
                   [](rt::Entity* a, rt::Entity* b) { return a->depth > b->depth; });

  for (double ty = 0; ty < H; ty += tile)
    for (double tx = 0; tx < W; tx += tile) {
      const double cx = tx + tile / 2, cy = ty + tile / 2;
      // The ground and water follow the dog as its end step floors its
      // place to the world's grid: lay them under this tile instead.
      for (rt::Entity* e : w.instances())
        if (auto* ws = dynamic_cast<obj_world_setup*>(e); ws && e->alive()) {
          ws->floored_player_x = floor_to_grid(cx, ws->info().grid);
          ws->floored_player_y = floor_to_grid(cy, ws->info().grid);
        }

      rr::frame_begin();
      rr::target_set(target);
      rr::clear(0x000000, 1);
      for (rt::Entity* e : order) e->pre_draw();
      for (rt::Entity* e : order) e->draw_begin();
      rr::target_set(target);
      rr::set_projection_perspective(cx, cy, eye, cx, cy, 0, 0, -1, 0, fov, 1, eye - 3000,
                                     eye + 100);
      for (rt::Entity* e : order) {
        rr::transform_identity();
        e->draw();
      }
      for (rt::Entity* e : order) e->post_draw();
      rr::transform_identity();
      std::vector<uint8_t> px;
      int gw = 0, gh = 0;
      if (!rr::read_pixels(px, gw, gh)) {
        error = "cannot read the picture back";
        return false;
      }
      const int ox = static_cast<int>(std::lround(tx * scale)),
                oy = static_cast<int>(std::lround(ty * scale));
      for (int y = 0; y < gh && oy + y < ph; ++y)
        for (int x = 0; x < gw && ox + x < pw; ++x) {
          const uint8_t* s = &px[(static_cast<std::size_t>(y) * gw + x) * 4];
          uint8_t* d = &poster[(static_cast<std::size_t>(oy + y) * pw + ox + x) * 4];
          d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
        }
    }
  rr::target_reset();
  rr::target_free(target);
  if (!rr::write_png(out, poster.data(), pw, ph)) {
    error = "cannot write " + out;
    return false;
  }
  return true;
}

}  // namespace levels
