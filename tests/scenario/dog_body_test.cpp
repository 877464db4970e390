// The dog's body in a running room: the steady run the physics calibration
// promises, the leg swing, the ghost cheat's bounds, the kept place over a
// language restart, and what a pause freezes.
#include <cmath>

#include "scenario/dog_test_room.hpp"

namespace dogtest {
namespace {

class DogBody : public DogRoom {};

TEST_F(DogBody, HoldingRightReachesTheCalibratedSteadySpeed) {
  begin();
  step("0 key_down 39\n");
  // From rest the dog passes 5 after 4 steps, 6 after 6 and 7 after 9.
  std::vector<double> speeds = {dog().phy_speed()};
  for (int i = 1; i < 60; ++i) {
    step();
    speeds.push_back(dog().phy_speed());
  }
  EXPECT_LT(speeds[2], 5);
  EXPECT_GT(speeds[3], 5);
  EXPECT_LT(speeds[4], 6);
  EXPECT_GT(speeds[5], 6);
  EXPECT_LT(speeds[7], 7);
  EXPECT_GT(speeds[8], 7);
  // Two seconds: the steady speed 7.5 units per step, straight along +x.
  EXPECT_NEAR(speeds.back(), 7.5, 0.01);
  EXPECT_NEAR(dog().phy_vy(), 0, 1e-9);
  EXPECT_EQ(global.player_direction, 0);
  EXPECT_EQ(global.gp, gp_keyboard);
  // The entity follows its body; the hit box follows the dog.
  EXPECT_DOUBLE_EQ(dog().x, dog().phy_x());
  EXPECT_GT(dog().x, 512 + 300);
  // Let go: the ground stops the dog, the legs come to rest.
  step("0 key_up 39\n");
  steps(30);
  EXPECT_EQ(dog().phy_speed(), 0);
  EXPECT_EQ(dog().leg_rotate, 0);
  EXPECT_EQ(dog().leg_direction, 1);
}

TEST_F(DogBody, OnIceTheDogGathersSpeedSoonerAndCoastsFar) {
  // Coast on plain ground first, then on a patch of ice under the same run.
  double coast[2];
  for (int on_ice = 0; on_ice < 2; ++on_ice) {
    extra.clear();
    if (on_ice) {
      rt::Placement ice;
      ice.type = "obj_ice_patch";
      ice.x = dog_x - 200;
      ice.y = dog_y - 32;
      ice.xscale = 20;
      ice.yscale = 2;
      extra.push_back(ice);
    }
    begin();
    step("0 key_down 39\n");
    steps(3);
    double v4 = dog().phy_speed();
    if (on_ice)
      EXPECT_GT(v4, 6) << "ice: past 6 in four steps";
    else
      EXPECT_LT(v4, 6);
    steps(26);
    // Top speed: v = (0.75 v + 2) / (1 + c / 30), c the damping: 7.5 on the
    // ground, a little more on ice, where the damping is nearly gone.
    double c = on_ice ? 0.01 : 0.5;
    EXPECT_NEAR(dog().phy_speed(), 2 / (1 + c / 30 - 0.75), 0.02);
    EXPECT_NEAR(rt::phys::world().linear_damping(dog().body), c, 1e-6);
    double x0 = dog().phy_x();
    step("0 key_up 39\n");
    steps(90);
    EXPECT_EQ(dog().phy_speed(), 0);  // the stop threshold ends every coast
    coast[on_ice] = dog().phy_x() - x0;
    rt::game_shutdown();
    rt::phys::world().clear();
  }
  EXPECT_LT(coast[0], 25);
  EXPECT_GT(coast[1], 2.5 * coast[0]);
}

// The patch slides where it is drawn: its area is the drawn slab
// (x -46.2 to 47.4, y -33.0416 to 33.4 about the origin) shrunk to 90 %.
// A patch of scale 2 x 1 slides over 1.8 x 0.9 of that, on every side.
TEST_F(DogBody, IceSlidesOverTheDrawnPatchShrunkAboutItsOrigin) {
  struct Case {
    double dx, dy;  // the dog from the patch's origin
    bool ice;
  };
  const Case cases[] = {
      {0, 0, true},    {-70, -20, true}, {70, 20, true},   {-70, 20, true},
      {-100, 0, false}, {100, 0, false}, {0, -45, false}, {0, 45, false},
  };
  for (const Case& c : cases) {
    extra.clear();
    rt::Placement ice;
    ice.type = "obj_ice_patch";
    ice.x = dog_x - c.dx;
    ice.y = dog_y - c.dy;
    ice.xscale = 2;
    extra.push_back(ice);
    begin();
    step();
    EXPECT_NEAR(rt::phys::world().linear_damping(dog().body), c.ice ? 0.01 : 0.5, 1e-6)
        << c.dx << " " << c.dy;
  }
}

TEST_F(DogBody, LegSwingAtConstantSpeedHasASixteenStepStride) {
  begin();
  obj_player& d = dog();
  std::vector<double> legs;
  for (int i = 0; i < 34; ++i) {
    d.set_phy_velocity(2, 0);
    d.end_step();
    legs.push_back(d.leg_rotate);
  }
  const double expect[] = {2, 4, 6, 7, 5, 3, 1, -1, -3, -5, -7, -7, -5, -3, -1, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(legs[i], expect[i], 1e-9) << i;
  // From the first turn on, the swing repeats every 16 steps.
  for (int i = 3; i + 16 < 34; ++i) EXPECT_NEAR(legs[i + 16], legs[i], 1e-9) << i;
  EXPECT_DOUBLE_EQ(d.speed_prev, 2);
  // A faster step moves the turning point at once.
  d.leg_rotate = 6, d.leg_direction = 1;
  d.set_phy_velocity(1, 0);
  d.end_step();
  EXPECT_DOUBLE_EQ(d.leg_rotate, 3.5);
  EXPECT_EQ(d.leg_direction, -1);
  // At rest the swing is 0 and runs forward again, whatever it was.
  d.leg_direction = -1;
  d.set_phy_velocity(0, 0);
  d.end_step();
  EXPECT_EQ(d.leg_rotate, 0);
  EXPECT_EQ(d.leg_direction, 1);
}

TEST_F(DogBody, GhostCheatHoldsTheDogWithin500UnitsOfTheRoom) {
  begin();
  dog().set_phy_position(room_w + 600, -700);
  step();
  EXPECT_NEAR(dog().phy_x(), room_w + 600, 1e-3);  // cheat off: nothing holds it
  global.cheat_ghost = 1;
  step();
  EXPECT_NEAR(dog().phy_x(), room_w + 500, 1e-3);
  EXPECT_NEAR(dog().phy_y(), -500, 1e-3);
  dog().set_phy_position(-900, room_h + 501);
  step();
  EXPECT_NEAR(dog().phy_x(), -500, 1e-3);
  EXPECT_NEAR(dog().phy_y(), room_h + 500, 1e-3);
}

struct RestoreCase {
  double new_room, old_x, old_y;
  bool restored;
};

TEST_F(DogBody, KeptPlaceIsRestoredOnlyWithBothCoordinatesAndNoDetour) {
  const RestoreCase cases[] = {
      {new_room_none, 100, 200, true},
      {new_room_none, -1, 200, false},
      {new_room_none, 100, -1, false},
      {14, 100, 200, false},  // a restart detour is pending
  };
  for (const RestoreCase& rc : cases) {
    global.new_room = rc.new_room;
    global.old_player_x = rc.old_x;
    global.old_player_y = rc.old_y;
    begin();
    if (rc.restored) {
      EXPECT_NEAR(dog().phy_x(), 100, 1e-3);
      EXPECT_NEAR(dog().phy_y(), 200, 1e-3);
      EXPECT_NEAR(dog().prev_x, 100, 1e-3);
      EXPECT_EQ(global.old_player_x, -1);
      EXPECT_EQ(global.old_player_y, -1);
    } else {
      EXPECT_NEAR(dog().phy_x(), dog_x, 1e-3) << rc.new_room << " " << rc.old_x;
      EXPECT_EQ(global.old_player_x, rc.old_x);
    }
    rt::game_shutdown();
    rt::phys::world().clear();
  }
}

TEST_F(DogBody, PauseFreezesFallSwingAndPreviousPosition) {
  begin();
  step("0 key_down 39\n");
  steps(5);
  obj_player& d = dog();
  d.falling_in_hole = 1;
  step();
  double z = d.z, legs = d.leg_rotate, sp = d.speed_prev, px = d.prev_x;
  global.pause = 1;
  rt::phys::world().set_paused(true);
  steps(4);
  EXPECT_EQ(d.z, z);
  EXPECT_EQ(d.leg_rotate, legs);
  EXPECT_EQ(d.speed_prev, sp);
  EXPECT_EQ(d.prev_x, px);
  global.pause = 0;
  rt::phys::world().set_paused(false);
  step();
  EXPECT_EQ(d.z, z - 1);
}

}  // namespace
}  // namespace dogtest
