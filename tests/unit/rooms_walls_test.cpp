// Walls, wall holes and floor pieces built and drawn by the real model
// layer on the null renderer, and the world setup entities' frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/player.hpp"
#include "engine/globals.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/floors.hpp"
#include "world/walls.hpp"
#include "world/world_setup.hpp"

namespace {

class Walls : public ::testing::Test {
 protected:
  void TearDown() override {
    // room_end gives back what room_start built, so it runs before the entities are cleared. The
    // hedge flag is global and would otherwise change the models and draw counts of the next test.
    for (rt::Entity* e : rt::world().instances())
      if (e->alive()) e->room_end();
    rt::world().clear_all();
    global.hadge = 0;
  }
  // The scale has to be set between make and create, because create works out the far corner from
  // it: a wall at (32, 64) with scale 1 x 3 ends at 32 + 32 = 64 and 64 + 96 = 160.
  obj_wall* wall(double x, double y, double sx = 1, double sy = 1) {
    rt::Entity* e = rt::world().make(rt::type_of<obj_wall>(), x, y);
    e->image_xscale = sx;
    e->image_yscale = sy;
    e->create();
    return static_cast<obj_wall*>(e);
  }
  // The dog without its own handlers: only its position matters here.
  void dog_at(double x, double y) {
    // The dog is made once per test and then just moved, so a table of cases does not fill the
    // world with dogs. The fixture is built anew for each test, which makes dog_ null again after
    // clear_all.
    if (!dog_) dog_ = rt::world().make(rt::type_of<obj_player>(), x, y);
    dog_->x = x;
    dog_->y = y;
  }
  // Clearing the log first makes the count cover this one draw call and nothing drawn before it.
  int draws_of(rt::Entity& e) {
    rt::render::draw_log_clear();
    e.draw();
    return rt::render::draw_log().model_draws;
  }
  rt::Entity* dog_ = nullptr;
};

// The order of creation is the point: the wall made before the hole keeps height 32, and the one
// made after it gets 34.
TEST_F(Walls, HeightFollowsWallHolesMadeBefore) {
  obj_wall* before = wall(0, 0);
  rt::world().create(rt::type_of<obj_wall_hole>(), 64, 0);
  obj_wall* after = wall(128, 0);
  EXPECT_EQ(before->z2, 32);
  EXPECT_EQ(after->z2, 34);
  EXPECT_GE(after->body, 0);
}

// With hedges, each of the four sides has a face, two layers and a slant, and there are three
// caps: 4 * 4 + 3 = 19. Without hedges it is four faces and one cap, 5.
TEST_F(Walls, BuildsFacesLayersSlantsAndCaps) {
  obj_wall* w = wall(32, 64, 1, 3);
  EXPECT_EQ(w->x2, 64);
  EXPECT_EQ(w->y2, 160);
  global.hadge = 1;
  w->room_start();
  EXPECT_EQ(w->built_count(), 19);
  global.hadge = 0;
  // Starting the room again without a room_end must replace the earlier models; if they piled up,
  // the count would be 24 here.
  w->room_start();
  EXPECT_EQ(w->built_count(), 5);
  w->l = w->t = w->r = w->b = 0;
  w->room_start();
  EXPECT_EQ(w->built_count(), 1);  // the cap alone
  w->room_end();
  EXPECT_EQ(w->built_count(), 0);
}

// The shades are chosen in room_start, so dark has to be set before it, and a later change shows
// after the next room_start.
TEST_F(Walls, DarkShades) {
  obj_wall* w = wall(0, 0);
  w->dark = 1;
  w->room_start();
  EXPECT_EQ(w->c_dg, 4210752);
  EXPECT_EQ(w->c_lg, 8421504);
  EXPECT_EQ(w->c_w, 8421504);
  auto* h = static_cast<obj_wall_hole*>(rt::world().create(rt::type_of<obj_wall_hole>(), 64, 0));
  h->dark = 1;
  h->room_start();
  EXPECT_EQ(h->c_w, 7368816);
  h->dark = 0;
  h->room_start();
  EXPECT_EQ(h->c_w, 14277081);
}

// The bounds are inclusive: a dog at y 100, exactly on the top line, still sees the top face. For
// hedges, 18 units away already draws the two layers, while 17.9 draws the slant in their place,
// one draw fewer.
TEST_F(Walls, DrawsOnlyTheDogsSides) {
  struct Case {
    double dx, dy;
    bool hedge;
    int draws;
  };
  // A 1 x 1 wall at (100, 100) to (132, 132).
  const Case cases[] = {
      {116, 50, false, 2},   // north: the top face and the cap
      {50, 50, false, 3},    // north-west: top, left, cap
      {116, 116, false, 1},  // over the wall: the cap
      {116, 100, false, 2},  // on the top line: the top face shows
      {200, 200, false, 3},  // south-east: bottom, right, cap
      {116, 82, true, 6},    // 18 north: face, two layers, three caps
      {116, 82.1, true, 5},  // 17.9 north: face, slant, three caps
  };
  obj_wall* w = wall(100, 100);
  for (const Case& c : cases) {
    global.hadge = c.hedge ? 1 : 0;
    // The hedge flag is read when the models are built, so the wall is rebuilt for each case
    // before it is drawn.
    w->room_start();
    dog_at(c.dx, c.dy);
    EXPECT_EQ(draws_of(*w), c.draws) << c.dx << ", " << c.dy;
  }
}

// Without slants the count is 4 * 3 + 3 = 15. Even at one unit the hole draws a face, two layers
// and three caps, 6 in all.
TEST_F(Walls, WallHoleDrawsBothLayersWithoutSlants) {
  global.hadge = 1;
  auto* h = static_cast<obj_wall_hole*>(rt::world().create(rt::type_of<obj_wall_hole>(), 100, 100));
  h->room_start();
  EXPECT_EQ(h->built_count(), 15);
  dog_at(116, 99);  // one unit north: a wall would show its slant
  EXPECT_EQ(draws_of(*h), 6);
}

// A half does not round up: 1.5 gives one tile, where std::round would give two. Ice loses a tenth
// on both axes, so 2 becomes 1.8 and 1 becomes 0.9.
TEST(FloorPieces, SideWalkRepeatsAndIceShrinks) {
  EXPECT_EQ(side_walk_tiles(1.5), 1);
  EXPECT_EQ(side_walk_tiles(1.6), 2);
  EXPECT_EQ(side_walk_tiles(3), 3);
  auto* ice = static_cast<obj_ice_patch*>(rt::world().make(rt::type_of<obj_ice_patch>(), 0, 0));
  ice->image_xscale = 2;
  ice->room_start();
  EXPECT_DOUBLE_EQ(ice->image_xscale, 1.8);
  EXPECT_DOUBLE_EQ(ice->image_yscale, 0.9);
  rt::world().clear_all();
}

TEST(FloorPieces, BrickRoadAtZeroStillCoversItsCell) {
  for (int i = 0; i < 40; ++i) {
    auto* b =
        static_cast<obj_brick_road*>(rt::world().create(rt::type_of<obj_brick_road>(), 64, 32));
    b->image_xscale = b->image_yscale = 2;
    b->room_start();
    // The square's corners under the transform cover (64, 32) to (128, 96).
    double minx = 1e9, miny = 1e9, maxx = -1e9, maxy = -1e9;
    // Taking the least and greatest of the four corners lets the square be turned by quarter
    // turns, as long as it fills the 2 * 32 = 64 unit cell.
    for (auto [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
      rt::render::Vec3f p = rt::render::transform_point(b->my_matrix, {float(u), float(v), 0});
      minx = std::min<double>(minx, p.x), maxx = std::max<double>(maxx, p.x);
      miny = std::min<double>(miny, p.y), maxy = std::max<double>(maxy, p.y);
    }
    EXPECT_NEAR(minx, 64, 1e-3);
    EXPECT_NEAR(maxx, 128, 1e-3);
    EXPECT_NEAR(miny, 32, 1e-3);
    EXPECT_NEAR(maxy, 96, 1e-3);
  }
  rt::world().clear_all();
}

// Snapping goes towards minus infinity and not towards zero, so -1 lands on -128. A value already
// on the grid stays, and 200 on a grid of 85.333 gives 2 * 85.333 = 170.666.
TEST(WorldSetup, GroundSnapsDownToTheGrid) {
  EXPECT_EQ(floor_to_grid(-1, 128), -128);
  EXPECT_EQ(floor_to_grid(127.9, 128), 0);
  EXPECT_EQ(floor_to_grid(128, 128), 128);
  EXPECT_NEAR(floor_to_grid(200, 85.333), 170.666, 1e-9);
}

TEST(WorldSetup, ModelSetsPerWorld) {
  auto has = [](int w, const char* h) {
    auto s = world_model_set(w);
    return std::find(s.begin(), s.end(), h) != s.end();
  };
  EXPECT_TRUE(has(1, "mod_bomb") && has(4, "mod_bomb") && has(7, "mod_bomb"));
  EXPECT_FALSE(has(2, "mod_bomb") || has(5, "mod_bomb"));
  EXPECT_FALSE(has(1, "mod_big_rock") || has(1, "mod_small_rocks"));
  EXPECT_FALSE(has(3, "mod_scroll") || has(4, "mod_scroll"));
  EXPECT_TRUE(has(2, "mod_pyramid_shadow_2") && !has(5, "mod_pyramid_shadow_2"));
  // World 7 must have strictly more models than any single one of the worlds 1 to 6.
  for (int w = 1; w <= 6; ++w) EXPECT_LT(world_model_set(w).size(), world_model_set(7).size());
}

// The flag is set and the image swapped on create, before any room_start. The 7 is a value the
// test can recognise, to prove that room_end restores the earlier image.
TEST(WorldSetup, HedgeFlagAndHoleImageComeBackAtRoomEnd) {
  global.txt_hole = 7;
  auto* g = rt::world().create(rt::type_of<obj_grass>(), 0, 0);
  EXPECT_EQ(global.hadge, 1);
  g->room_end();
  EXPECT_EQ(global.hadge, 0);
  auto* d = rt::world().create(rt::type_of<obj_desert>(), 0, 0);
  EXPECT_NE(global.txt_hole, 7);
  d->room_end();
  EXPECT_EQ(global.txt_hole, 7);
  rt::world().clear_all();
}

}  // namespace
