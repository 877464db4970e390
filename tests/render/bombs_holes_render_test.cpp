// Bombs, a bomb pile, an explosion, holes and whirlpools seen from the room
// camera: the pile, a resting bomb, a lit one with its spark, a swelling one
// flashing red, the translucent dome half grown, a hole in the ground and
// one on a raised grass square, and the whirlpools' two discs turning on the
// beach, the later of two overlapping ones drawn over the other.
#include <gtest/gtest.h>

#include <string>

#include "engine/globals.hpp"
#include "runtime/loop.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "support/room_picture.hpp"
#include "world/bombs.hpp"
#include "world/holes.hpp"
#include "world/world_setup.hpp"

namespace {

class BombsHolesRoom : public ::testing::TestWithParam<const char*> {
 protected:
  testsupport::RoomPicture room{{.size = 320,
                                 .culling = true,
                                 .lighting = testsupport::RoomView::Lighting::renderer,
                                 .fov = 40,
                                 .zfar = 520 + 75}};
  void SetUp() override {
    ASSERT_TRUE(room.start());
    global.audio_volume = 0;
    rt::random_set_seed(9);  // the turns of piles, bombs, holes and whirlpools
    ASSERT_TRUE(room.enter_file(std::string("rooms/rm_test_") + GetParam() + ".txt"));
  }
  void TearDown() override { room.stop(); }
};

TEST_P(BombsHolesRoom, FromTheRoomCamera) {
  auto* setup = rt::instance_find<obj_world_setup>(0);
  ASSERT_NE(setup, nullptr);
  setup->end_step();
  // The dome midway through its growth.
  if (auto* e = rt::instance_find<obj_explotion>(0)) e->image_xscale = e->image_yscale = 0.55;
  const Picture p = room.draw(320, 220);
  EXPECT_TRUE(
      matches_reference(p, std::string("bombs_holes_") + GetParam(), CompareTolerance{8, 0.002}));
}

INSTANTIATE_TEST_SUITE_P(Rooms, BombsHolesRoom, ::testing::Values("bombs", "whirlpools"));

}  // namespace
