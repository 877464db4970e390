// The moving hazards seen from the room camera: spike balls standing and
// rolling by a wall on the city's ground with an old car on its loop and
// its track decal, and a shark under the beach water.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/globals.hpp"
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
#include "world/movers.hpp"

namespace rr = rt::render;

namespace {

constexpr int kSize = 192;

const char* const kCity = R"(
obj_city 0 0
obj_spike_ball 200 180
obj_spike_ball 250 300 : hspeed=2 vspeed=0
obj_wall 300 268 scale=1,2
obj_car 200 110
)";

const char* const kBeach = R"(
obj_beach 0 0
obj_shark 260 240 scale=2.5
obj_spike_ball 400 300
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
  static std::vector<texture> water;
  for (int f = 0; f < 17; ++f) {
    if (static_cast<int>(water.size()) <= f)
      water.push_back(rr::texture_load(std::string(POBBEL_SOURCE_ROOT) +
                                       "/assets/textures/spr_water_" + std::to_string(f) + ".png"));
    global.txt_water[f] = water[f];
  }
}

class MoversRoom : public ::testing::Test {
 protected:
  int target = -1;
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl());
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
    global.audio_volume = 0;
    load_textures();
    std::string errors;
    ASSERT_TRUE(rt::paths_install(std::string(POBBEL_SOURCE_ROOT) + "/data/paths", errors))
        << errors;
    target = rr::target_create(kSize, kSize);
  }
  void TearDown() override {
    rr::target_reset();
    rr::target_free(target);
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
  }
  void enter(const char* body) {
    rt::random_set_seed(7);
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(levels::parse_room(std::string("room rm_movers\nsize 640 480\n") + body, "movers",
                                   d, error))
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

TEST_F(MoversRoom, SpikeBallsAndACarInTheCity) {
  enter(kCity);
  // The rolling ball turns on its way; the car drives into its loop and bobs.
  for (int i = 0; i < 12; ++i) rt::game_step();
  EXPECT_TRUE(matches_reference(draw_room(320, 230), "movers_city", CompareTolerance{8, 0.002}));
}

TEST_F(MoversRoom, ASharkUnderTheBeachWater) {
  enter(kBeach);
  for (int i = 0; i < 20; ++i) rt::game_step();
  EXPECT_TRUE(matches_reference(draw_room(320, 240), "movers_beach", CompareTolerance{8, 0.002}));
}

}  // namespace
