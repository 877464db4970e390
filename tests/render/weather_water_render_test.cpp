// The snow and the sea seen from the room camera through the game's shader
// path, where the shader's fog stands in for the mist sheets: flakes over
// the scene and its walls, the water frames in turn over the sea floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "engine/shaders.hpp"
#include "levels/room_data.hpp"
#include "levels/rooms_install.hpp"
#include "runtime/loop.hpp"
#include "runtime/path_files.hpp"
#include "runtime/platform.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "world/beach.hpp"
#include "world/snow.hpp"

namespace rr = rt::render;

namespace {

constexpr int kSize = 192;

const char* const kSnow = R"(
obj_snow 0 0
obj_grass_square 220 180 scale=1.5
obj_wall 352 128 scale=1,4
obj_wall 160 320 scale=6,1
)";

const char* const kBeach = R"(
obj_beach 0 0
obj_fish 260 240
obj_star_fish 380 200
obj_wall 160 320 scale=6,1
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

class WeatherRoom : public ::testing::Test {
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
    shaders_create();
    ASSERT_TRUE(shader_path());
    global.shader_input = rr::shader_uniform(shd_normal, "input_values");
  }
  void TearDown() override {
    rr::shader_reset();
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
    ASSERT_TRUE(levels::parse_room(std::string("room rm_weather\nsize 640 480\n") + body, "weather",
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
    global.shader_input_cur = -1;
    shader_set_2(shd_normal);
    set_shader_values();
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
    shader_set_2(-1);
    Picture p;
    EXPECT_TRUE(grab_picture(p));
    rr::target_reset();
    return p;
  }
};

TEST_F(WeatherRoom, SnowFallsOverTheSceneWithTheShadersFog) {
  enter(kSnow);
  EXPECT_EQ(global.is_snowy, 0);  // no controller here: set as it would
  global.is_snowy = 1;
  for (int i = 0; i < 10; ++i) rt::game_step();
  EXPECT_TRUE(matches_reference(draw_room(320, 240), "weather_snow", CompareTolerance{8, 0.002}));
}

TEST_F(WeatherRoom, TheSeaShowsItsWaterFramesInTurn) {
  enter(kBeach);
  global.is_beach = 1;
  obj_beach* b = rt::instance_find<obj_beach>(0);
  ASSERT_NE(b, nullptr);
  const Picture first = draw_room(320, 240);
  EXPECT_TRUE(matches_reference(first, "weather_beach", CompareTolerance{8, 0.002}));
  // Eight steps on the water has moved; sixteen on it is where it was.
  for (int i = 0; i < 8; ++i) rt::game_step();
  EXPECT_EQ(b->img_index, 8);
  const Picture half = draw_room(320, 240);
  int differ = 0;
  for (size_t i = 0; i < first.rgba.size(); ++i) differ += first.rgba[i] != half.rgba[i];
  EXPECT_GT(differ, 1000);
  for (int i = 0; i < 8; ++i) rt::game_step();
  EXPECT_EQ(b->img_index, 0);
  EXPECT_TRUE(matches_reference(draw_room(320, 240), "weather_beach", CompareTolerance{8, 0.002}));
}

TEST_F(WeatherRoom, EveryPlatformHasTheGamesShaderBackAfterTheFlakes) {
  // Android and macOS unbind it around the planes and bind it again.
  enter(kSnow);
  obj_snow_falling* s = rt::instance_find<obj_snow_falling>(0);
  ASSERT_NE(s, nullptr);
  rr::target_set(target);
  for (rt::PlatformKind k : {rt::PlatformKind::linux_desktop, rt::PlatformKind::windows,
                             rt::PlatformKind::macos, rt::PlatformKind::android}) {
    rt::platform().kind = k;
    shader_set_2(shd_normal);
    set_shader_values();
    s->draw();
    EXPECT_EQ(rr::shader_current(), shd_normal) << rt::platform_kind_name(k);
    EXPECT_EQ(global.shader_input_cur, shader_mode_for_state()) << rt::platform_kind_name(k);
  }
  shader_set_2(-1);
  rr::target_reset();
  rt::platform_reset();
}

}  // namespace
