// Decor seen from the room camera: a garden with a raised grass square, a
// pond with its plants and a fish under the water, patches and rocks; and a
// beach with star fish, a lily pad over the water, rings on it and the
// pointer arrow.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "engine/render_state.hpp"
#include "levels/room_data.hpp"
#include "levels/rooms_install.hpp"
#include "runtime/loop.hpp"
#include "runtime/path_files.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "world/decor.hpp"

namespace rr = rt::render;

namespace {

constexpr int kSize = 192;

const char* const kGarden = R"(
obj_forest 0 0
obj_grass_square 180 100 scale=1.5,2
obj_small_rocks 220 140
obj_small_rocks 400 120 : dark=1
obj_patch_of_plants 250 200 scale=2
obj_patch_of_plants 400 330 angle=30 scale=3
obj_flower_patch 220 340 angle=10 scale=0.4
obj_pond 350 290 scale=2.5,2.5
obj_fish 334 272 : path_scale=0.1
obj_cattail 390 255
obj_cattail 305 245
obj_lily_pad 365 300
obj_lily_pad 205 170
)";

const char* const kBeach = R"(
obj_beach 0 0
obj_star_fish 220 160
obj_star_fish 260 160 : dark=1
obj_small_rocks 420 150
obj_lily_pad 300 300
obj_fish 380 300
obj_water_ripple 240 300 : scale=2 alpha=0.6
obj_wave 400 220 : scale=1.5 alpha=0.8 life=20
obj_arrow 0 0
)";

void load_textures() {
  static std::map<std::string, texture> loaded;
  int n = 0;
  const GlobalTextureEntry* e = global_texture_entries(n);
  for (int i = 0; i < n; ++i) {
    auto it = loaded.find(e[i].name);
    if (it == loaded.end())
      it = loaded
               .emplace(e[i].name, rr::texture_load(std::string(POBBEL_SOURCE_ROOT) +
                                                    "/assets/textures/" + e[i].name + ".png"))
               .first;
    static_cast<GlobalTextures&>(global).*(e[i].member) = it->second;
  }
}

class DecorRoom : public ::testing::Test {
 protected:
  int target = -1;
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl());
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
    load_textures();
    std::string errors;
    ASSERT_TRUE(rt::paths_install(std::string(POBBEL_SOURCE_ROOT) + "/data/paths", errors))
        << errors;
    target = rr::target_create(kSize, kSize);
  }
  void TearDown() override {
    rr::target_reset();
    rr::target_free(target);
    d3d_model_destroy_2(global.mod_arrow);
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
  }
  void enter(const char* body) {
    rt::random_set_seed(5);
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(
        levels::parse_room(std::string("room rm_decor\nsize 640 480\n") + body, "decor", d, error))
        << error;
    levels::install_room(0, std::move(d));
    rt::game_begin();
  }
  Picture draw_room(double x, double y) {
    rr::target_set(target);
    rr::clear(0x000000, 1);
    rr::set_culling(true);
    rr::set_depth_test(true);
    rr::set_depth_write(true);
    rr::set_alpha_test(true);
    rr::set_alpha_test_ref(128);
    rr::set_blending(false);
    rr::set_fog(false, 0, 0, 1);
    rr::set_ambient(0x404040);
    rr::light_define_direction(0, -1, -1, -2, 0xFFFFFF);
    rr::light_enable(0, true);
    d3d_set_lighting_2(1);
    rr::set_draw_colour(0xFFFFFF);
    rr::set_draw_alpha(1);
    rr::texture_set_repeat(true);
    rr::texture_set_interpolation(false);
    rr::set_projection_perspective(x, y, 512, x, y - 1, 0, 0, -1, 0, 32.93, 1.0, 1, 520);
    // The draw phase of the loop: greater depth first, ties in creation order.
    std::vector<rt::Entity*> order;
    for (rt::Entity* e : rt::world().instances())
      if (e->alive() && e->active() && e->visible) order.push_back(e);
    std::stable_sort(order.begin(), order.end(),
                     [](rt::Entity* a, rt::Entity* b) { return a->depth > b->depth; });
    for (rt::Entity* e : order) {
      rr::transform_identity();
      e->draw();
    }
    rr::transform_identity();
    Picture p;
    EXPECT_TRUE(grab_picture(p));
    rr::target_reset();
    return p;
  }
};

TEST_F(DecorRoom, GardenPond) {
  enter(kGarden);
  // A few strokes along the fish's loop.
  for (int i = 0; i < 6; ++i) rt::game_step();
  EXPECT_TRUE(matches_reference(draw_room(320, 250), "decor_garden", CompareTolerance{8, 0.002}));
}

TEST_F(DecorRoom, BeachWithRingsAndTheArrow) {
  enter(kBeach);
  find_model_script("scr_mod_arrow")->run({});
  auto* c = rt::instance_create<obj_controller>(0, 0);
  c->mouse_x_in_room = 330;
  c->mouse_y_in_room = 180;
  EXPECT_TRUE(matches_reference(draw_room(320, 240), "decor_beach", CompareTolerance{8, 0.002}));
}

}  // namespace
