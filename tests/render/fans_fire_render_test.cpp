// A fan blowing wind past a wall and fire pipes throwing their jets, seen
// from the room camera over the dog: the turning blades and guard, the blue
// streaks, the pipes with their scorch marks, glow bands and flames, one
// jet stopped by a wall, a one-sided short pipe and a blinking pipe out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "levels/room_data.hpp"
#include "levels/rooms_install.hpp"
#include "runtime/loop.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "world/fans.hpp"
#include "world/fire.hpp"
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
  // The flame and the glow are the first frames of their animations.
  static const texture fire =
      rr::texture_load(std::string(POBBEL_SOURCE_ROOT) + "/assets/textures/spr_fire_0.png");
  static const texture glow =
      rr::texture_load(std::string(POBBEL_SOURCE_ROOT) + "/assets/textures/spr_glow_0.png");
  global.txt_fire = fire;
  global.txt_glow = glow;
}

// The dog stands at (320, 240); the camera sees about 150 units round it.
const char* kRoom =
    "room rm_test_fans_fire\nsize 640 480\n"
    "obj_grass 0 0\nobj_player 320 240\n"
    "obj_fan 420 190\n"
    "obj_wall 232 150 scale=0.5,2.5\n"
    "obj_fire_pipe 330 310 angle=20\n"
    "obj_wall 405 260 scale=0.5,3\n"
    "obj_fire_pipe 220 290 angle=90 : one_sided=1 length=0.6 z=2\n"
    "obj_fire_pipe 420 360 angle=0 : alarm[1]=1 turn=2\n";

class FansFireScene : public ::testing::Test {
 protected:
  int target = -1;
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl());
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
    load_textures();
    build_shared_models();
    rt::random_set_seed(7);
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(levels::parse_room(kRoom, "fans_fire", d, error)) << error;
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
      if (e->alive() && e->active() && e->visible) order.push_back(e);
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

TEST_F(FansFireScene, FromTheRoomCamera) {
  auto* setup = rt::instance_find<obj_world_setup>(0);
  ASSERT_NE(setup, nullptr);
  for (int i = 0; i < 45; ++i) rt::game_step();
  ASSERT_GE(global.txt_burn, 0);
  ASSERT_GT(rt::instance_number<obj_wind>(), 0);
  ASSERT_GT(rt::instance_number<obj_fire>(), 0);
  // The blinking pipe is in its dark phase: no glow, scorch mark only.
  ASSERT_EQ(rt::instance_find<obj_fire_pipe>(2)->toggled, 1);
  const Picture p = draw_room(320, 240);
  EXPECT_TRUE(matches_reference(p, "fans_fire", CompareTolerance{8, 0.002}));
}

}  // namespace
