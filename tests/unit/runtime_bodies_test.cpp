// Instances and their physics bodies, on the real physics world: a type's
// body is made with the instance's place, scale and turn; moving bodies carry
// their instances; deactivation takes a body out and brings it back as it
// was; the body ends with its instance or its room.
#include <gtest/gtest.h>

#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace {

const rt::phys::BodyDesc kCrate = [] {
  rt::phys::BodyDesc d;
  d.kind = rt::phys::BodyKind::dynamic_body;
  d.shapes = {rt::phys::Shape{}};  // a 32 x 32 box about the origin
  return d;
}();
const rt::phys::BodyDesc kSlab = rt::phys::wall_body(16, 16);

struct obj_crate_body_test : rt::Entity {};
struct obj_slab_body_test : rt::Entity {};
struct obj_plain_body_test : rt::Entity {};
RT_TYPE(obj_crate_body_test, rt::Entity, {.body = &kCrate});
RT_TYPE(obj_slab_body_test, rt::Entity, {.body = &kSlab});
RT_TYPE(obj_plain_body_test, rt::Entity);

class BodiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::game_shutdown();
    rt::rooms_reset();
    rt::phys::world().clear();
    rt::phys::world().setup(0, 0, 5, 30);
    rt::install_services();
    rt::game_begin();
  }
  void TearDown() override {
    rt::game_shutdown();
    rt::phys::world().clear();
  }
};

TEST_F(BodiesTest, BodyFollowsPlacementAndCarriesItsInstance) {
  rt::Placement slab;
  slab.type = "obj_slab_body_test";
  slab.x = 200;
  slab.y = 100;
  slab.xscale = 3;  // a run of three cells
  slab.angle = 90;
  rt::rooms()[5].placements = {slab};
  rt::room_goto(5);
  rt::game_step();
  auto* s = rt::instance_find<obj_slab_body_test>(0);
  ASSERT_NE(s, nullptr);
  ASSERT_GE(s->body, 0);
  EXPECT_DOUBLE_EQ(rt::phys::world().x(s->body), 200);
  EXPECT_NEAR(rt::phys::world().angle(s->body), -90, 1e-4);  // the world turns the other way
  // Turned a quarter, the 96-long run lies along y (52 to 148), 32 wide.
  EXPECT_TRUE(rt::phys::world().overlaps_box(s->body, 0, 0, 200, 140, 2, 2, 0));
  EXPECT_TRUE(rt::phys::world().overlaps_box(s->body, 0, 0, 200, 60, 2, 2, 0));
  EXPECT_FALSE(rt::phys::world().overlaps_box(s->body, 0, 0, 200, 155, 2, 2, 0));
  EXPECT_FALSE(rt::phys::world().overlaps_box(s->body, 0, 0, 225, 100, 2, 2, 0));

  auto* c = rt::instance_create<obj_crate_body_test>(10, 20);
  ASSERT_GE(c->body, 0);
  rt::phys::world().set_velocity(c->body, 3, 0);
  rt::game_step();
  EXPECT_NEAR(c->x, 13, 0.05);
  EXPECT_NEAR(c->y, 20, 0.05);
  EXPECT_NEAR(c->xprevious, 10, 1e-9);
  // The static slab is never moved by the loop.
  EXPECT_EQ(s->x, 200);
}

TEST_F(BodiesTest, DeactivationSleepsTheBodyAndRestoresItsFlag) {
  auto* a = rt::instance_create<obj_crate_body_test>(0, 0);
  auto* b = rt::instance_create<obj_crate_body_test>(100, 0);
  rt::phys::world().set_active(b->body, false);  // the game switched this one off
  rt::phys::world().set_velocity(a->body, 5, 0);
  rt::instance_deactivate_all(nullptr);
  rt::game_step();
  EXPECT_FALSE(rt::phys::world().active(a->body));
  EXPECT_EQ(a->x, 0);  // a deactivated instance is not moved
  rt::instance_activate_all();
  rt::game_step();
  EXPECT_TRUE(rt::phys::world().active(a->body));
  EXPECT_FALSE(rt::phys::world().active(b->body));
  EXPECT_GT(a->x, 4);
  // Off and straight back on within a step leaves the body as it was.
  rt::instance_deactivate_all(nullptr);
  rt::instance_activate_all();
  rt::game_step();
  EXPECT_TRUE(rt::phys::world().active(a->body));
  EXPECT_FALSE(rt::phys::world().active(b->body));
}

TEST_F(BodiesTest, BodyEndsWithItsInstanceAndItsRoom) {
  auto* a = rt::instance_create<obj_crate_body_test>(0, 0);
  auto* keep = rt::instance_create<obj_crate_body_test>(50, 0);
  keep->persistent = true;
  int body = a->body, kept = keep->body;
  rt::instance_destroy(a);
  EXPECT_FALSE(rt::phys::world().exists(body));
  auto* c = rt::instance_create<obj_crate_body_test>(0, 0);
  int room_body = c->body;
  rt::room_goto(3);
  rt::game_step();
  EXPECT_FALSE(rt::phys::world().exists(room_body));
  EXPECT_TRUE(rt::phys::world().exists(kept));
  // A type without a body gets none.
  EXPECT_EQ(rt::instance_create<obj_plain_body_test>(0, 0)->body, -1);
}

}  // namespace
