// Obstacles in a small room of their world, seen from the room camera over
// the dog: the world's set draws every one of them, turned and scaled as
// placed, with the pyramid's shading, the bale's two shells, the mill's
// blades and the pile's soot.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/globals.hpp"
#include "runtime/loop.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "support/room_picture.hpp"
#include "world/obstacles.hpp"
#include "world/world_setup.hpp"

namespace {

struct Scene {
  const char* name;
  const char* text;
};
void PrintTo(const Scene& s, std::ostream* os) {
  *os << s.name;
}

// The dog stands at (320, 240) in each; the camera sees about 150 units round it.
const Scene kScenes[] = {
    {"giza",
     "room rm_test_obstacles_giza\nsize 640 480\n"
     "obj_desert 0 0\nobj_player 320 240\n"
     "obj_pyramid 250 180 scale=4 angle=180\n"
     "obj_pyramid 395 180 scale=3 angle=90\n"
     "obj_obelisk 250 300 scale=0.8 angle=45\n"
     "obj_wind_mill 400 300 scale=0.8 angle=30 : turn=30\n"
     "obj_small_shed 320 340 scale=0.6 : opened=1\n"
     "obj_fire_wood_pile 320 170\n"
     "obj_big_rock 200 240 scale=0.3 angle=90\n"},
    {"city",
     "room rm_test_obstacles_city\nsize 640 480\n"
     "obj_city 0 0\nobj_player 320 240\n"
     "obj_sky_scraper 230 170 scale=0.4\n"
     "obj_police_station 400 320 scale=0.2 angle=180\n"
     "obj_asian_building 410 160 scale=0.3 angle=30\n"
     "obj_mansion 240 320 scale=2 angle=90\n"},
    {"ranch",
     "room rm_test_obstacles_ranch\nsize 640 480\n"
     "obj_farm 0 0\nobj_player 320 240\n"
     "obj_barn 230 170 scale=0.5 angle=270\n"
     "obj_hay_bale 400 180 angle=20\n"
     "obj_hay_bale 400 180 angle=110 : z=24 dark=1\n"
     "obj_hay_bale 360 300 : dark=1\n"
     "obj_wood_pile 250 310 angle=60\n"
     "obj_wind_mill 430 300 scale=0.7 : turn=90\n"
     "obj_fire_wood_pile 320 180\n"
     "obj_small_shed 310 330 scale=0.5 angle=180\n"},
};

class ObstacleScene : public ::testing::TestWithParam<Scene> {
 protected:
  testsupport::RoomPicture room{{.size = 256, .culling = true}};
  void SetUp() override {
    ASSERT_TRUE(room.start());
    rt::random_set_seed(7);
    ASSERT_TRUE(room.enter_text(GetParam().text, GetParam().name));
  }
  void TearDown() override { room.stop(); }
};

TEST_P(ObstacleScene, FromTheRoomCamera) {
  auto* setup = rt::instance_find<obj_world_setup>(0);
  ASSERT_NE(setup, nullptr);
  setup->end_step();
  const Picture p = room.draw(320, 240);
  EXPECT_TRUE(matches_reference(p, std::string("obstacles_") + GetParam().name,
                                CompareTolerance{8, 0.002}));
}

INSTANTIATE_TEST_SUITE_P(Worlds, ObstacleScene, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
