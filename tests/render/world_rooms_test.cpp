// One test room per world seen from the room camera over the dog: the
// world's ground, its walls (hedges in the first world) with a wall hole
// and a dark column, and every floor piece.
#include <gtest/gtest.h>

#include <string>

#include "engine/globals.hpp"
#include "runtime/loop.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "support/room_picture.hpp"
#include "world/walls.hpp"
#include "world/world_setup.hpp"

namespace {

class WorldRoom : public ::testing::TestWithParam<const char*> {
 protected:
  testsupport::RoomPicture room{{.water = true}};
  void SetUp() override {
    ASSERT_TRUE(room.start());
    ASSERT_TRUE(room.enter_file(std::string("rooms/rm_test_") + GetParam() + ".txt"));
  }
  void TearDown() override { room.stop(); }
};

TEST_P(WorldRoom, FromTheRoomCamera) {
  auto* setup = rt::instance_find<obj_world_setup>(0);
  ASSERT_NE(setup, nullptr);
  setup->end_step();  // the ground snaps under the dog
  const Picture p = room.draw(320, 240);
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
