// The snow world's falling flakes and the beach's water in a running room:
// the planes' sink and drift cycle, the water's frame cycle, both held by a
// pause, the snapping under the dog, and what room start builds and room
// end frees.
#include <cmath>
#include <string>
#include <vector>

#include "levels/room_data.hpp"
#include "scenario/dog_test_room.hpp"
#include "world/beach.hpp"
#include "world/snow.hpp"

namespace dogtest {
namespace {

class Weather : public DogRoom {
 protected:
  void place(const std::string& lines) {
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(levels::parse_room("room rm_weather_test\n" + lines, "test", d, error)) << error;
    levels::attach_placement_code(d);
    for (auto& p : d.record.placements) extra.push_back(p);
  }
};

TEST_F(Weather, SnowPlanesSinkAndDriftOnA129StepCycle) {
  room_w = room_h = 4000;
  place("obj_snow 0 0");
  begin();
  ASSERT_EQ(rt::instance_number<obj_snow_falling>(), 1);
  obj_snow_falling& s = *rt::instance_find<obj_snow_falling>(0);
  EXPECT_EQ(s.snow_z[0], 128);
  EXPECT_EQ(s.snow_x[0], 0);
  EXPECT_EQ(s.snow_z[1], 64);
  EXPECT_EQ(s.snow_x[1], 64);
  EXPECT_GE(s.my_model, 0);
  EXPECT_GE(s.my_model_2, 0);
  EXPECT_GE(global.mod_ground_fog, 0);
  step();
  EXPECT_EQ(s.snow_x[0], 128);  // it was at 0: wraps
  EXPECT_EQ(s.snow_z[0], 127);
  EXPECT_EQ(s.snow_z[1], 63);
  EXPECT_EQ(s.snow_x[1], 63);
  const std::vector<double> after_one = {s.snow_z[0], s.snow_x[0], s.snow_z[1], s.snow_x[1]};
  // The culling keeps the planes awake wherever the dog is.
  make_shadow_map();
  dog().set_phy_position(2000, 1500);
  // Heights of plane 0 run 127 ... 0 and then 128 again.
  std::vector<double> heights;
  for (int i = 2; i <= 130; ++i) {
    step();
    heights.push_back(s.snow_z[0]);
    EXPECT_GE(s.snow_z[0], 0);
    EXPECT_LE(s.snow_z[0], 128);
  }
  EXPECT_EQ(heights[125], 1);  // step 127
  EXPECT_EQ(heights[126], 0);
  EXPECT_EQ(heights[127], 128);
  EXPECT_EQ(std::vector<double>({s.snow_z[0], s.snow_x[0], s.snow_z[1], s.snow_x[1]}), after_one);
  // A pause holds both planes.
  global.pause = 1;
  steps(7);
  EXPECT_EQ(std::vector<double>({s.snow_z[0], s.snow_x[0], s.snow_z[1], s.snow_x[1]}), after_one);
  global.pause = 0;
  step();
  EXPECT_EQ(s.snow_z[0], 126);
}

TEST_F(Weather, SnowSnapsUnderTheDogEvenInAPauseAndFreesItsModels) {
  dog_x = 300;
  dog_y = 130;
  place("obj_snow 0 0");
  begin();
  obj_snow_falling& s = *rt::instance_find<obj_snow_falling>(0);
  global.pause = 1;
  step();
  EXPECT_EQ(s.floored_player_x, 256);
  EXPECT_EQ(s.floored_player_y, 128);
  rt::dispatch(&rt::Entity::room_end);
  EXPECT_EQ(s.my_model, -1);
  EXPECT_EQ(s.my_model_2, -1);
  EXPECT_EQ(global.mod_ground_fog, -1);
}

TEST_F(Weather, ARoomWithoutSnowHasNoFlakes) {
  place("obj_grass 0 0");
  begin();
  EXPECT_EQ(rt::instance_number<obj_snow_falling>(), 0);
  EXPECT_EQ(rt::instance_number<obj_beach_sand>(), 0);
}

TEST_F(Weather, WaterRunsSixteenFramesAndHoldsInAPause) {
  room_w = room_h = 4000;
  place("obj_beach 0 0");
  begin();
  make_shadow_map();
  dog().set_phy_position(2000, 1500);
  obj_beach& b = *rt::instance_find<obj_beach>(0);
  ASSERT_EQ(rt::instance_number<obj_beach_sand>(), 1);
  EXPECT_EQ(b.img_index, 0);
  for (int i = 1; i <= 40; ++i) {
    step();
    EXPECT_EQ(b.img_index, i % 16) << i;
  }
  const int held = b.img_index;
  global.pause = 1;
  steps(5);
  EXPECT_EQ(b.img_index, held);
  global.pause = 0;
  step();
  EXPECT_EQ(b.img_index, (held + 1) % 16);
  // The water lies late, between what swims under it and what floats on it.
  EXPECT_EQ(b.depth, beach_water_depth);
  EXPECT_GT(b.depth, -45);
  EXPECT_GT(rt::instance_find<obj_beach_sand>(0)->depth, 0);
  EXPECT_TRUE(rt::instance_find<obj_beach_sand>(0)->active());
}

TEST_F(Weather, TheSeaSnapsToItsGridAndRoomEndFreesEveryBeachSquare) {
  dog_x = 100;
  dog_y = 100;
  place("obj_beach 0 0");
  begin();
  obj_beach& b = *rt::instance_find<obj_beach>(0);
  step();
  EXPECT_NEAR(b.floored_player_x, 85.333, 1e-9);
  EXPECT_NEAR(b.floored_player_y, 85.333, 1e-9);
  EXPECT_GE(b.mod_room_floor, 0);
  EXPECT_GE(b.mod_room_floor_water, 0);
  EXPECT_GE(global.mod_ground_fog, 0);
  EXPECT_GE(global.mod_water_ripple, 0);
  EXPECT_GE(global.mod_wave, 0);
  rt::dispatch(&rt::Entity::room_end);
  EXPECT_EQ(b.mod_room_floor, -1);
  EXPECT_EQ(b.mod_room_floor_water, -1);
  EXPECT_EQ(global.mod_ground_fog, -1);
  EXPECT_EQ(global.mod_water_ripple, -1);
  EXPECT_EQ(global.mod_wave, -1);
}

}  // namespace
}  // namespace dogtest
