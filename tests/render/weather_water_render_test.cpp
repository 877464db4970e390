// The snow and the sea seen from the room camera through the game's shader
// path, where the shader's fog stands in for the mist sheets: flakes over
// the scene and its walls, the water frames in turn over the sea floor.
#include <gtest/gtest.h>

#include <string>

#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "engine/shaders.hpp"
#include "runtime/loop.hpp"
#include "runtime/path_files.hpp"
#include "runtime/platform.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "support/room_picture.hpp"
#include "world/beach.hpp"
#include "world/snow.hpp"

namespace rr = rt::render;

namespace {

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

class WeatherRoom : public ::testing::Test {
 protected:
  testsupport::RoomPicture room{{.culling = true,
                                 .lighting = testsupport::RoomView::Lighting::game,
                                 .active_only = true,
                                 .water = true,
                                 .shader = true}};
  void SetUp() override {
    ASSERT_TRUE(room.start());
    global.audio_volume = 0;
    std::string errors;
    ASSERT_TRUE(rt::paths_install(std::string(POBBEL_SOURCE_ROOT) + "/data/paths", errors))
        << errors;
  }
  void TearDown() override { room.stop(); }
  void enter(const char* body) {
    rt::random_set_seed(7);
    ASSERT_TRUE(room.enter_body("weather", body));
  }
};

TEST_F(WeatherRoom, SnowFallsOverTheSceneWithTheShadersFog) {
  enter(kSnow);
  EXPECT_EQ(global.is_snowy, 0);  // no controller here: set as it would
  global.is_snowy = 1;
  for (int i = 0; i < 10; ++i) rt::game_step();
  EXPECT_TRUE(matches_reference(room.draw(320, 240), "weather_snow", CompareTolerance{8, 0.002}));
}

TEST_F(WeatherRoom, TheSeaShowsItsWaterFramesInTurn) {
  enter(kBeach);
  global.is_beach = 1;
  obj_beach* b = rt::instance_find<obj_beach>(0);
  ASSERT_NE(b, nullptr);
  const Picture first = room.draw(320, 240);
  EXPECT_TRUE(matches_reference(first, "weather_beach", CompareTolerance{8, 0.002}));
  // Eight steps on the water has moved; sixteen on it is where it was.
  for (int i = 0; i < 8; ++i) rt::game_step();
  EXPECT_EQ(b->img_index, 8);
  const Picture half = room.draw(320, 240);
  int differ = 0;
  for (size_t i = 0; i < first.rgba.size(); ++i) differ += first.rgba[i] != half.rgba[i];
  EXPECT_GT(differ, 1000);
  for (int i = 0; i < 8; ++i) rt::game_step();
  EXPECT_EQ(b->img_index, 0);
  EXPECT_TRUE(matches_reference(room.draw(320, 240), "weather_beach", CompareTolerance{8, 0.002}));
}

TEST_F(WeatherRoom, EveryPlatformHasTheGamesShaderBackAfterTheFlakes) {
  // Android and macOS unbind it around the planes and bind it again.
  enter(kSnow);
  obj_snow_falling* s = rt::instance_find<obj_snow_falling>(0);
  ASSERT_NE(s, nullptr);
  rr::target_set(room.target());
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
