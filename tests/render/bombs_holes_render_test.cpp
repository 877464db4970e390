// Bombs, a bomb pile, an explosion, holes and whirlpools seen from the room
// camera: the pile, a resting bomb, a lit one with its spark, a swelling one
// flashing red, the translucent dome half grown, a hole in the ground and
// one on a raised grass square, and the whirlpools' two discs turning on the
// beach, the later of two overlapping ones drawn over the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/globals.hpp"
#include "levels/room_data.hpp"
#include "levels/rooms_install.hpp"
#include "runtime/loop.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "world/bombs.hpp"
#include "world/holes.hpp"
#include "world/world_setup.hpp"

namespace rr = rt::render;

namespace {

constexpr int kSize = 320;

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

class BombsHolesRoom : public ::testing::TestWithParam<const char*> {
 protected:
  int target = -1;
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl());
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
    global.audio_volume = 0;
    load_textures();
    rt::random_set_seed(9);  // the turns of piles, bombs, holes and whirlpools
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(levels::load_room_file(
        std::string(POBBEL_TEST_DATA) + "/rooms/rm_test_" + GetParam() + ".txt", d, error))
        << error;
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
    rr::set_lighting(true);
    rr::set_draw_colour(0xFFFFFF);
    rr::set_draw_alpha(1);
    rr::texture_set_repeat(true);
    rr::texture_set_interpolation(false);
    rr::set_projection_perspective(x, y, 512, x, y - 1, 0, 0, -1, 0, 40, 1.0, 1, 520 + 75);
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
    Picture p;
    EXPECT_TRUE(grab_picture(p));
    rr::target_reset();
    return p;
  }
};

TEST_P(BombsHolesRoom, FromTheRoomCamera) {
  auto* setup = rt::instance_find<obj_world_setup>(0);
  ASSERT_NE(setup, nullptr);
  setup->end_step();
  // The dome midway through its growth.
  if (auto* e = rt::instance_find<obj_explotion>(0)) e->image_xscale = e->image_yscale = 0.55;
  const Picture p = draw_room(320, 220);
  EXPECT_TRUE(
      matches_reference(p, std::string("bombs_holes_") + GetParam(), CompareTolerance{8, 0.002}));
}

INSTANTIATE_TEST_SUITE_P(Rooms, BombsHolesRoom, ::testing::Values("bombs", "whirlpools"));

}  // namespace
