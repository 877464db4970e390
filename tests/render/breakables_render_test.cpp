// Breakables in a ranch room seen from the room camera over the dog: a vase,
// a dark vase, a broken vase, a fence row with a corner and a lone post, and
// round rocks of two sizes, each with its blob shadow.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/globals.hpp"
#include "runtime/loop.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "world/breakables.hpp"
#include "world/world_setup.hpp"

namespace rr = rt::render;

namespace {

constexpr int kSize = 256;
constexpr double kX = 320, kY = 240;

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

void put(rt::RoomRecord& r, const char* type, double x, double y, std::vector<rt::Setting> s = {},
         double scale = 1) {
  rt::Placement p;
  p.type = type;
  p.x = x;
  p.y = y;
  p.xscale = p.yscale = scale;
  p.settings = std::move(s);
  r.placements.push_back(std::move(p));
}

class BreakablesRender : public ::testing::Test {
 protected:
  int target = -1;
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl());
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
    global.audio_volume = 0;
    load_textures();
    rt::RoomRecord& r = rt::rooms()[0];
    r.width = 640;
    r.height = 480;
    put(r, "obj_farm", 0, 0);
    put(r, "obj_player", kX, kY + 60);
    put(r, "obj_vase", kX - 90, kY - 60);
    put(r, "obj_vase", kX - 50, kY - 60, {{"dark", 1}});
    put(r, "obj_vase", kX - 10, kY - 60);  // broken below
    // A fence row to the right with one post below its first.
    put(r, "obj_fence_post", kX + 20, kY - 70);
    put(r, "obj_fence_post", kX + 44, kY - 70);
    put(r, "obj_fence_post", kX + 68, kY - 70);
    put(r, "obj_fence_post", kX + 20, kY - 46);
    put(r, "obj_fence_post", kX + 100, kY - 20);  // alone
    put(r, "obj_rock_round", kX - 70, kY + 10);
    put(r, "obj_rock_round", kX - 30, kY + 10, {}, 1.25);
    rt::random_set_seed(7);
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
  Picture draw_room() {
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
    rr::set_projection_perspective(kX, kY, 512, kX, kY - 1, 0, 0, -1, 0, 32.93, 1.0, 1, 520);
    // The draw phase: greater depth first, ties in creation order.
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

TEST_F(BreakablesRender, FromTheRoomCamera) {
  obj_vase* last = nullptr;
  rt::with<obj_vase>([&](obj_vase& v) { last = &v; });
  ASSERT_NE(last, nullptr);
  scr_destroy_vase(*last);
  auto* shards = rt::instance_find<obj_broken_vase>(0);
  ASSERT_NE(shards, nullptr);
  shards->alarm_0();
  rt::instance_find<obj_world_setup>(0)->end_step();  // the ground snaps under the dog
  EXPECT_EQ(rt::instance_number<obj_vase>(), 2);
  EXPECT_EQ(rt::instance_number<obj_fence_post>(), 5);
  const Picture p = draw_room();
  EXPECT_TRUE(matches_reference(p, "breakables_room", CompareTolerance{8, 0.002}));
}

}  // namespace
