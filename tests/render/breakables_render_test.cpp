// Breakables in a ranch room seen from the room camera over the dog: a vase,
// a dark vase, a broken vase, a fence row with a corner and a lone post, and
// round rocks of two sizes, each with its blob shadow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/globals.hpp"
#include "runtime/loop.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "support/room_picture.hpp"
#include "world/breakables.hpp"
#include "world/world_setup.hpp"

namespace {

constexpr double kX = 320, kY = 240;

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
  testsupport::RoomPicture room{{.size = 256}};
  void SetUp() override {
    ASSERT_TRUE(room.start());
    global.audio_volume = 0;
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
    room.begin();
  }
  void TearDown() override { room.stop(); }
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
  const Picture p = room.draw(kX, kY);
  EXPECT_TRUE(matches_reference(p, "breakables_room", CompareTolerance{8, 0.002}));
}

}  // namespace
