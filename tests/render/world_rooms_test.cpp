// One test room per world seen from the room camera over the dog: the
// world's ground, its walls (hedges in the first world) with a wall hole
// and a dark column, and every floor piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/globals.hpp"
#include "levels/room_data.hpp"
#include "levels/rooms_install.hpp"
#include "runtime/loop.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "world/walls.hpp"
#include "world/world_setup.hpp"

namespace rr = rt::render;

namespace {

constexpr int kSize = 192;

// Every texture of the table, loaded once for the whole program.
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
  // The beach's water frames.
  static std::vector<texture> water;
  for (int f = 0; f < 17; ++f) {
    if (static_cast<int>(water.size()) <= f)
      water.push_back(rr::texture_load(std::string(POBBEL_SOURCE_ROOT) +
                                       "/assets/textures/spr_water_" + std::to_string(f) + ".png"));
    global.txt_water[f] = water[f];
  }
}

class WorldRoom : public ::testing::TestWithParam<const char*> {
 protected:
  int target = -1;
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl());
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
    load_textures();
    levels::RoomData d;
    std::string error;
    const std::string path =
        std::string(POBBEL_TEST_DATA) + "/rooms/rm_test_" + GetParam() + ".txt";
    ASSERT_TRUE(levels::load_room_file(path, d, error)) << error;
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
    rr::set_culling(false);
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
    // The draw phase of the loop: greater depth first, ties in creation order.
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

TEST_P(WorldRoom, FromTheRoomCamera) {
  auto* setup = rt::instance_find<obj_world_setup>(0);
  ASSERT_NE(setup, nullptr);
  setup->end_step();  // the ground snaps under the dog
  const Picture p = draw_room(320, 240);
  EXPECT_TRUE(
      matches_reference(p, std::string("world_room_") + GetParam(), CompareTolerance{8, 0.002}));
  // The world's walls built their quads, and the lintel its own.
  EXPECT_GT(rt::instance_find<obj_wall>(0)->built_count(), 0);
  EXPECT_GT(rt::instance_find<obj_wall_hole>(0)->built_count(), 0);
  EXPECT_EQ(global.hadge, std::string(GetParam()) == "hedge" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldRoom,
                         ::testing::Values("hedge", "giza", "monastery", "city", "beach", "forest",
                                           "ranch"));

}  // namespace
