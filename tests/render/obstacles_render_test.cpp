// Obstacles in a small room of their world, seen from the room camera over
// the dog: the world's set draws every one of them, turned and scaled as
// placed, with the pyramid's shading, the bale's two shells, the mill's
// blades and the pile's soot.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/globals.hpp"
#include "levels/room_data.hpp"
#include "levels/rooms_install.hpp"
#include "runtime/loop.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "world/obstacles.hpp"
#include "world/world_setup.hpp"

namespace rr = rt::render;

namespace {

constexpr int kSize = 256;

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
  int target = -1;
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl());
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
    load_textures();
    rt::random_set_seed(7);
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(levels::parse_room(GetParam().text, GetParam().name, d, error)) << error;
    levels::install_room(0, std::move(d));
    rt::game_begin();
    target = rr::target_create(kSize, kSize);
  }
  void TearDown() override {
    rr::target_reset();
    rr::target_free(target);
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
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
    rr::set_draw_colour(0xFFFFFF);
    rr::set_draw_alpha(1);
    rr::texture_set_repeat(true);
    rr::texture_set_interpolation(false);
    rr::set_projection_perspective(x, y, 512, x, y - 1, 0, 0, -1, 0, 32.93, 1.0, 1, 520);
    std::vector<rt::Entity*> order;
    for (rt::Entity* e : rt::world().instances())
      if (e->alive() && e->visible) order.push_back(e);
    std::stable_sort(order.begin(), order.end(),
                     [](rt::Entity* a, rt::Entity* b) { return a->depth > b->depth; });
    for (rt::Entity* e : order) {
      rr::transform_identity();
      e->draw();
    }
    rr::transform_identity();
    rr::set_culling(false);
    Picture p;
    EXPECT_TRUE(grab_picture(p));
    rr::target_reset();
    return p;
  }
};

TEST_P(ObstacleScene, FromTheRoomCamera) {
  auto* setup = rt::instance_find<obj_world_setup>(0);
  ASSERT_NE(setup, nullptr);
  setup->end_step();
  const Picture p = draw_room(320, 240);
  EXPECT_TRUE(matches_reference(p, std::string("obstacles_") + GetParam().name,
                                CompareTolerance{8, 0.002}));
}

INSTANTIATE_TEST_SUITE_P(Worlds, ObstacleScene, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
