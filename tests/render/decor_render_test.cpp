// Decor seen from the room camera: a garden with a raised grass square, a
// pond with its plants and a fish under the water, patches and rocks; and a
// beach with star fish, a lily pad over the water, rings on it and the
// pointer arrow.
#include <gtest/gtest.h>

#include <string>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "engine/render_state.hpp"
#include "runtime/loop.hpp"
#include "runtime/path_files.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "support/room_picture.hpp"
#include "world/decor.hpp"

namespace {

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

class DecorRoom : public ::testing::Test {
 protected:
  testsupport::RoomPicture room{
      {.culling = true, .lighting = testsupport::RoomView::Lighting::game, .active_only = true}};
  void SetUp() override {
    ASSERT_TRUE(room.start());
    std::string errors;
    ASSERT_TRUE(rt::paths_install(std::string(POBBEL_SOURCE_ROOT) + "/data/paths", errors))
        << errors;
  }
  void TearDown() override {
    d3d_model_destroy_2(global.mod_arrow);
    room.stop();
  }
  void enter(const char* body) {
    rt::random_set_seed(5);
    ASSERT_TRUE(room.enter_body("decor", body));
  }
};

TEST_F(DecorRoom, GardenPond) {
  enter(kGarden);
  // A few strokes along the fish's loop.
  for (int i = 0; i < 6; ++i) rt::game_step();
  EXPECT_TRUE(matches_reference(room.draw(320, 250), "decor_garden", CompareTolerance{8, 0.002}));
}

TEST_F(DecorRoom, BeachWithRingsAndTheArrow) {
  enter(kBeach);
  find_model_script("scr_mod_arrow")->run({});
  auto* c = rt::instance_create<obj_controller>(0, 0);
  c->mouse_x_in_room = 330;
  c->mouse_y_in_room = 180;
  EXPECT_TRUE(matches_reference(room.draw(320, 240), "decor_beach", CompareTolerance{8, 0.002}));
}

}  // namespace
