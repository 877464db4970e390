// The moving hazards seen from the room camera: spike balls standing and
// rolling by a wall on the city's ground with an old car on its loop and
// its track decal, and a shark under the beach water.
#include <gtest/gtest.h>

#include <string>

#include "engine/globals.hpp"
#include "runtime/loop.hpp"
#include "runtime/path_files.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"
#include "support/image_compare.hpp"
#include "support/room_picture.hpp"
#include "world/movers.hpp"

namespace {

const char* const kCity = R"(
obj_city 0 0
obj_spike_ball 200 180
obj_spike_ball 250 300 : hspeed=2 vspeed=0
obj_wall 300 268 scale=1,2
obj_car 200 110
)";

const char* const kBeach = R"(
obj_beach 0 0
obj_shark 260 240 scale=2.5
obj_spike_ball 400 300
)";

class MoversRoom : public ::testing::Test {
 protected:
  testsupport::RoomPicture room{{.culling = true,
                                 .lighting = testsupport::RoomView::Lighting::game,
                                 .active_only = true,
                                 .water = true}};
  void SetUp() override {
    ASSERT_TRUE(room.start());
    global.audio_volume = 0;
    std::string errors;
    ASSERT_TRUE(rt::paths_install(std::string(POBBEL_SOURCE_ROOT) + "/data/paths", errors))
        << errors;
  }
  void TearDown() override { room.stop(); }
  void enter(const char* body) {
    rt::random_set_seed(7);
    ASSERT_TRUE(room.enter_body("movers", body));
  }
};

TEST_F(MoversRoom, SpikeBallsAndACarInTheCity) {
  enter(kCity);
  // The rolling ball turns on its way; the car drives into its loop and bobs.
  for (int i = 0; i < 12; ++i) rt::game_step();
  EXPECT_TRUE(matches_reference(room.draw(320, 230), "movers_city", CompareTolerance{8, 0.002}));
}

TEST_F(MoversRoom, ASharkUnderTheBeachWater) {
  enter(kBeach);
  for (int i = 0; i < 20; ++i) rt::game_step();
  EXPECT_TRUE(matches_reference(room.draw(320, 240), "movers_beach", CompareTolerance{8, 0.002}));
}

}  // namespace
