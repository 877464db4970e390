// The plants of a small ranch room seen from the room camera: the five
// trees lit and in shade, bushes plain, with berries and in shade, corn
// upright and one stalk bent by the dog.
#include <gtest/gtest.h>

#include <string>

#include "engine/globals.hpp"
#include "runtime/loop.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "support/room_picture.hpp"
#include "world/plants.hpp"
#include "world/world_setup.hpp"

namespace {

class PlantsRoom : public ::testing::Test {
 protected:
  testsupport::RoomPicture room{
      {.size = 320, .lighting = testsupport::RoomView::Lighting::renderer, .fov = 40}};
  void SetUp() override {
    ASSERT_TRUE(room.start());
    rt::random_set_seed(5);  // the plants' turns
    ASSERT_TRUE(room.enter_file("rooms/rm_test_plants.txt"));
  }
  void TearDown() override { room.stop(); }
};

TEST_F(PlantsRoom, FromTheRoomCamera) {
  auto* setup = rt::instance_find<obj_world_setup>(0);
  ASSERT_NE(setup, nullptr);
  setup->end_step();
  // The dog has just run past the first stalk, on its right.
  obj_corn* bent = rt::instance_find<obj_corn>(0);
  ASSERT_NE(bent, nullptr);
  bent->angle = 0;
  bent->push = 40;
  bent->event_user(0);
  const Picture p = room.draw(320, 270);
  EXPECT_TRUE(matches_reference(p, "plants_room", CompareTolerance{8, 0.002}));
}

}  // namespace
