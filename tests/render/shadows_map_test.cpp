// The static shadow map of a small room, painted through the real GL
// backend, and the blob shapes under the dog.
#include <gtest/gtest.h>

#include "core/player.hpp"
#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "engine/quads.hpp"
#include "engine/shaders.hpp"
#include "presentation/shadows.hpp"
#include "runtime/loop.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "world/coin.hpp"
#include "world/collectable.hpp"
#include "world/couch.hpp"
#include "world/gate.hpp"
#include "world/scroll.hpp"
#include "world/switch.hpp"
#include "world/world_flags.hpp"

namespace rr = rt::render;

namespace {

class ShadowMap : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl());
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
  }
  void TearDown() override {
    if (global.shadows >= 0) rr::target_free(global.shadows);
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
  }
  // Paints the map and reads it back.
  Picture paint() {
    auto* sh = rt::instance_create<obj_shadows>(0, 0);
    sh->draw_begin();
    EXPECT_EQ(sh->surface_made, 1);
    EXPECT_TRUE(rr::target_exists(global.shadows));
    EXPECT_EQ(rr::target_width(global.shadows), rr::target_height(global.shadows));
    EXPECT_LE(rr::target_width(global.shadows), shadow_map_size);
    EXPECT_EQ(global.shadows_texture, rr::target_texture(global.shadows));
    rr::target_set(global.shadows);
    Picture p;
    EXPECT_TRUE(grab_picture(p));
    rr::target_reset();
    return p;
  }
  static int alpha(const Picture& p, int x, int y) { return p.at(x, y)[3]; }
};

TEST_F(ShadowMap, TheCouchCastsItsBoxUpAndLeftOfItself) {
  rt::instance_create<obj_couch>(400, 300);
  rt::instance_create<obj_couch>(1900, 300);  // beyond the covered area
  const Picture p = paint();
  ASSERT_EQ(p.w, shadow_map_size);
  // The couch's shadow lies at map pixel (x - 9 + 256, y - 9 + 256).
  const int cx = 400 - 9 + 256, cy = 300 - 9 + 256;
  EXPECT_GT(alpha(p, cx, cy), 128);
  EXPECT_LT(p.at(cx, cy)[0], 40) << "shadow texels are black";
  // Far from any caster only the faint fill, which the laying's alpha test drops.
  EXPECT_LT(alpha(p, 1200, 1200), 3);
  EXPECT_LT(alpha(p, cx + 200, cy), 3);
  EXPECT_EQ(global.is_large_room, 0);
}

TEST_F(ShadowMap, AWallSweepsItsLeftAndTopEdgesByItsHeight) {
  const rt::TypeInfo* wall = rt::type_by_name("obj_wall");
  ASSERT_NE(wall, nullptr);
  rt::instance_create(400, 600, *wall);  // 32 x 32, 32 high
  shaders_create();
  ASSERT_TRUE(shader_path());
  const int64_t targets_before = rr::memory_use().targets;
  const Picture p = paint();
  auto lit = [&](double wx, double wy) { return alpha(p, int(wx) + 256, int(wy) + 256) > 128; };
  EXPECT_TRUE(lit(390, 600)) << "left edge, swept";
  EXPECT_TRUE(lit(410, 590)) << "top edge, swept";
  EXPECT_TRUE(lit(372, 572)) << "the far corner of the sweep";
  EXPECT_FALSE(lit(416, 616)) << "the footprint itself is not painted";
  EXPECT_FALSE(lit(362, 560)) << "nothing beyond the height";
  EXPECT_FALSE(lit(440, 620)) << "nothing toward the light";
  // The map reaches from (-256, -256) to the wall's far corner and a texel or
  // two beyond, no further, and keeps one byte a texel.
  EXPECT_GE(p.w, 632 + 256);
  EXPECT_LE(p.w, 632 + 256 + 3);
  EXPECT_EQ(rr::memory_use().targets - targets_before, int64_t{p.w} * p.w);
}

TEST_F(ShadowMap, AnEmptyRoomsMapIsTheFaintFillAlone) {
  const Picture p = paint();
  EXPECT_LE(p.w, 4);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) EXPECT_EQ(alpha(p, x, y), 2) << x << "," << y;
}

TEST_F(ShadowMap, TheMapIsKeptFromRoomToRoomAndShowsOnlyTheRoomItWasPaintedFor) {
  shaders_create();
  shadow_map_start();
  const int started = global.shadows;
  EXPECT_EQ(rr::target_width(started), shadow_map_size);
  auto* couch = rt::instance_create<obj_couch>(400, 300);
  Picture p = paint();
  EXPECT_EQ(global.shadows, started) << "the start-up map is big enough for any room";
  EXPECT_GT(alpha(p, 400 - 9 + 256, 300 - 9 + 256), 128);
  shadow_map_release();
  EXPECT_EQ(global.shadows, -1) << "the next room has no map until it paints one";
  EXPECT_TRUE(rr::target_exists(started));
  rt::instance_destroy(couch);
  rt::world().reclaim();
  rt::instance_create<obj_couch>(100, 900);
  p = paint();
  EXPECT_EQ(global.shadows, started);
  EXPECT_EQ(alpha(p, 400 - 9 + 256, 300 - 9 + 256), 2) << "the last room's shadow is gone";
  EXPECT_GT(alpha(p, 100 - 9 + 256, 900 - 9 + 256), 128);
}

TEST_F(ShadowMap, TheMapIsPaintedAlikeWhateverTheFrameBeforeLeft) {
  // A room entered first in the run paints before any sheet was laid; one
  // entered from another room paints after a frame that laid the sheet (its
  // images read texel by texel) and went back to smooth reading.
  shaders_create();
  const rt::TypeInfo* bush = rt::type_by_name("obj_bush");
  ASSERT_NE(bush, nullptr);
  rt::instance_create(400, 300, *bush);
  rt::instance_create(437, 333, *bush);
  const Picture first = paint();
  rt::with<obj_shadows>([](obj_shadows& s) {
    s.draw();
    s.surface_made = 0;
  });
  const Picture after_a_frame = paint();
  ASSERT_EQ(first.w, after_a_frame.w);
  EXPECT_GT(alpha(first, 400 + 256 - 12, 300 + 256 - 12), 0);
  EXPECT_TRUE(first.rgba == after_a_frame.rgba);
}

TEST_F(ShadowMap, TheSharedImagesAreOneCopyEach) {
  load_texture_table();
  EXPECT_EQ(background_texture("bck_wall"), global.txt_wall);
  world_load_images();
  EXPECT_EQ(world_flags().bck_wall, global.txt_wall);
  EXPECT_EQ(world_flags().bck_wall_city, background_texture("bck_wall_city"));
  EXPECT_EQ(world_flags().bck_hole_2, background_texture("bck_hole_2"));
  EXPECT_GE(world_flags().bck_hole_2, 0);
  free_start_tables();
}

TEST_F(ShadowMap, ALargeRoomKeepsTwoUnitsPerPixel) {
  rt::rooms()[rt::room()].width = large_room_size;
  rt::instance_create<obj_couch>(1000, 1000);
  const Picture p = paint();
  EXPECT_EQ(global.is_large_room, 1);
  const int cx = (1000 - 9 + 512) / 2, cy = (1000 - 9 + 512) / 2;
  EXPECT_GT(alpha(p, cx, cy), 128);
  EXPECT_LT(alpha(p, 1000 - 9 + 256, 1000 - 9 + 256), 3) << "not at the normal room's place";
  EXPECT_LT(p.w, 1000 - 9 + 256) << "sized to its casters at two units a texel";
}

TEST_F(ShadowMap, ARoomJustUnderTheLimitIsNormal) {
  rt::rooms()[rt::room()].width = large_room_size - 1;
  rt::rooms()[rt::room()].height = large_room_size - 1;
  rt::instance_create<obj_shadows>(0, 0);
  EXPECT_EQ(global.is_large_room, 0);
}

// Blob draws of one pass over what the room holds now.
int blob_draws(obj_shadows& sh) {
  rr::draw_log_clear();
  scr_draw_shadows(sh);
  return rr::draw_log().model_draws;
}

TEST_F(ShadowMap, BlobsSkipWhatStandsInShadeOrLight) {
  for (const char* m : {"mod_sdw_coin", "mod_sdw_collectable", "mod_sdw_collectable_2",
                        "mod_sdw_scroll", "mod_sdw_switch_deactivated", "mod_sdw_switch_activated",
                        "mod_sdw_player", "mod_gate_shadow", "mod_gate_shadow_v"})
    *global_model_by_name(m) = d3d_create_floor(-8, -8, 1.9, 8, 8, 1.9, 1, 1, 0, 0.5);
  auto* sh = rt::instance_create<obj_shadows>(0, 0);
  const int base = blob_draws(*sh);  // the map quad (no map yet: none)
  auto* coin = rt::instance_create<obj_coin>(100, 100);
  auto* lit_coin = rt::instance_create<obj_coin>(200, 100);
  lit_coin->light = true;
  auto* food = rt::instance_create<obj_collectable>(300, 100);
  auto* dark_food = rt::instance_create<obj_collectable>(400, 100);
  dark_food->dark = true;
  rt::instance_create<obj_scroll>(500, 100);
  auto* dark_switch = rt::instance_create<obj_switch>(600, 100);
  dark_switch->dark = true;
  rt::instance_create<obj_gate>(700, 100);
  auto* dog = rt::instance_create<obj_player>(800, 100);
  // Coin, food, scroll (only dark hides a scroll's), gate and dog.
  EXPECT_EQ(blob_draws(*sh) - base, 5);
  dog->z = -1;  // sinking into a hole
  EXPECT_EQ(blob_draws(*sh) - base, 4);
  coin->dark = true;
  food->light = true;
  EXPECT_EQ(blob_draws(*sh) - base, 2);
}

TEST(DogBlob, StretchFollowsTheHeading) {
  struct Case {
    double heading, xs, ys;
  } cases[] = {{45, 1.2, 0.5}, {225, 1.2, 0.5}, {135, 0.4, 1.1}, {315, 0.4, 1.1}, {0, 0.8, 0.8},
               {90, 0.8, 0.8}, {180, 0.8, 0.8}, {270, 0.8, 0.8}, {-45, 0.4, 1.1}, {405, 1.2, 0.5}};
  for (const Case& c : cases) {
    double xs, ys;
    dog_blob_scale(c.heading, xs, ys);
    EXPECT_NEAR(xs, c.xs, 1e-9) << c.heading;
    EXPECT_NEAR(ys, c.ys, 1e-9) << c.heading;
  }
}

}  // namespace
