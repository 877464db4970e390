// The hit box against hazards in a running room: a hole's capture zone by
// its scale, the pull, shrink and sinking of a captured dog, the harmless rim,
// the invincibility cheat, and the ghost cheat's wall switch.
#include <cmath>

#include "core/player_hit_box.hpp"
#include "scenario/dog_test_room.hpp"

namespace dogtest {
namespace {

// Stand-ins for the world's hole and a plain hazard: 32-unit squares about
// their origins, as the hole's image is.
struct obj_hole_dogtest : obj_par_hazerd {};
struct obj_whirlpool_dogtest : obj_par_hazerd {};
struct obj_spikes_dogtest : obj_par_hazerd {};
const bool registered = [] {
  rt::register_type<obj_hole_dogtest, obj_par_hazerd>("obj_hole_dogtest",
                                                      {.mask = rt::Mask::sized(32, 32, 16, 16)});
  rt::register_type<obj_whirlpool_dogtest, obj_par_hazerd>(
      "obj_whirlpool_dogtest", {.mask = rt::Mask::sized(32, 32, 16, 16)});
  rt::register_type<obj_spikes_dogtest, obj_par_hazerd>("obj_spikes_dogtest",
                                                        {.mask = rt::Mask::sized(16, 16, 8, 8)});
  return true;
}();

class Hazards : public DogRoom {
 protected:
  void SetUp() override {
    DogRoom::SetUp();
    dog_type_alias("obj_hole", &rt::type_of<obj_hole_dogtest>());
    dog_type_alias("obj_whirlpool", &rt::type_of<obj_whirlpool_dogtest>());
  }
  void place(const char* type, double x, double y, double scale = 1) {
    rt::Placement p;
    p.type = type;
    p.x = x;
    p.y = y;
    p.xscale = p.yscale = scale;
    extra.push_back(p);
  }
  // Runs one end step of the hit box with the dog put at (x, y).
  void test_at(double x, double y) {
    dog().set_phy_position(x, y);
    rt::instance_find<obj_player_hit_box>(0)->end_step();
  }
};

struct ZoneCase {
  double scale, offset;
  bool captured;
};

TEST_F(Hazards, HoleCapturesWithinItsZoneByScale) {
  const ZoneCase cases[] = {
      {1, 11.9, true},  {1, 12.1, false}, {2, 27.9, true},
      {2, 28.1, false}, {0.25, 0, false}, {0.5, 3.9, true},
  };
  for (const ZoneCase& zc : cases) {
    extra.clear();
    place("obj_hole_dogtest", 300, 300, zc.scale);
    begin();
    test_at(300 + zc.offset, 300 - zc.offset);
    EXPECT_EQ(dog().falling_in_hole, zc.captured ? 1 : 0) << zc.scale << " " << zc.offset;
    rt::game_shutdown();
    rt::phys::world().clear();
  }
}

TEST_F(Hazards, ACapturedDogIsPulledShrunkStoppedAndFalls) {
  place("obj_hole_dogtest", 300, 300, 2);
  begin();
  dog().set_phy_velocity(3, 0);
  test_at(320, 300);
  obj_player& d = dog();
  EXPECT_EQ(d.falling_in_hole, 1);
  EXPECT_EQ(d.depth, 2);
  EXPECT_NEAR(d.image_xscale, 0.976, 1e-12);
  EXPECT_EQ(d.phy_speed(), 0);
  EXPECT_NEAR(d.phy_x(), 320 - 20.0 / 14, 1e-3);  // a fourteenth of the way in
  // In the room: within 2 units after 32 pulls in all (one above), then no more.
  for (int i = 0; i < 31; ++i) step();
  EXPECT_LT(std::fabs(d.phy_x() - 300), 2);
  double settled = d.phy_x();
  step();
  EXPECT_NEAR(d.phy_x(), settled, 1e-4);
  // The shrink stops below 0.1; the fall runs one unit per step.
  for (int i = 0; i < 10; ++i) step();
  EXPECT_NEAR(d.image_xscale, 1 - 38 * 0.024, 1e-9);
  EXPECT_NEAR(d.image_yscale, d.image_xscale, 1e-12);
  EXPECT_EQ(d.z, -42);
}

TEST_F(Hazards, TheRimDecidesAloneAndInvincibilityIgnoresEverything) {
  place("obj_hole_dogtest", 300, 300, 1);
  place("obj_spikes_dogtest", 300, 340);
  begin();
  // On the rim and the spikes at once (the dog's box is 24 x 16 across).
  test_at(300, 326);
  EXPECT_EQ(dog().falling_in_hole, 0);
  global.cheat_invincible = 1;
  test_at(300, 305);
  EXPECT_EQ(dog().falling_in_hole, 0);
  global.cheat_invincible = 0;
  test_at(300, 305);
  EXPECT_EQ(dog().falling_in_hole, 1);
}

TEST_F(Hazards, AWhirlpoolSwallowsAsAHoleDoes) {
  place("obj_whirlpool_dogtest", 200, 200, 1);
  begin();
  test_at(210, 195);
  EXPECT_EQ(dog().falling_in_hole, 1);
  EXPECT_NEAR(dog().image_xscale, 0.976, 1e-12);
}

TEST_F(Hazards, HitBoxFollowsTheDogAndTurnsWithItsHeading) {
  begin();
  global.player_direction = 30;
  step("0 key_down 39\n");
  steps(3);
  obj_player_hit_box* hb = rt::instance_find<obj_player_hit_box>(0);
  ASSERT_NE(hb, nullptr);
  EXPECT_DOUBLE_EQ(hb->x, dog().x);
  EXPECT_DOUBLE_EQ(hb->y, dog().y);
  EXPECT_DOUBLE_EQ(hb->image_angle, global.player_direction);
}

// An obstacle with a body, and the wall switch of the ghost cheat.
const rt::phys::BodyDesc kBlock = rt::phys::wall_body(16, 16);
struct obj_block_dogtest : rt::Entity {};
const bool block_registered = rt::register_type<obj_block_dogtest, rt::Entity>(
    "obj_block_dogtest", {.mask = rt::Mask::sized(32, 32, 16, 16), .body = &kBlock});

TEST_F(Hazards, GhostSwitchLetsTheDogRunThroughWallsAndBack) {
  dog_type_alias("obj_wall", &rt::type_of<obj_block_dogtest>());
  place("obj_block_dogtest", dog_x + 50, dog_y);
  begin();
  step("0 key_down 39\n");
  steps(20);
  EXPECT_LT(dog().x, dog_x + 50 - 16 - 11);  // blocked
  scr_toggle_wall_phy_active(0);
  steps(20);
  EXPECT_GT(dog().x, dog_x + 50 + 16 + 12);  // through
  scr_toggle_wall_phy_active(1);
  rt::Entity* block = rt::instance_find<obj_block_dogtest>(0);
  EXPECT_TRUE(rt::phys::world().active(block->body));
}

}  // namespace
}  // namespace dogtest
