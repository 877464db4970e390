// Falling into a hole, with the game's own controller in the room: the dog
// is caught, shrinks and sinks, barks no more at the end, and the run ends in
// the game-over card.
#include <stdlib.h>

#include <filesystem>

#include "core/player_hit_box.hpp"
#include "engine/save_store.hpp"
#include "runtime/files/files.hpp"
#include "scenario/dog_test_room.hpp"

namespace dogtest {
namespace {

namespace fs = std::filesystem;

struct obj_pit_dogtest : obj_par_hazerd {};
struct obj_blast_dogtest : obj_par_hazerd {};
struct obj_thorns_dogtest : obj_par_hazerd {};
const bool registered = [] {
  rt::register_type<obj_pit_dogtest, obj_par_hazerd>("obj_pit_dogtest",
                                                     {.mask = rt::Mask::sized(32, 32, 16, 16)});
  // The dome's image is 100 units wide.
  rt::register_type<obj_blast_dogtest, obj_par_hazerd>("obj_blast_dogtest",
                                                       {.mask = rt::Mask::sized(100, 100, 50, 50)});
  rt::register_type<obj_thorns_dogtest, obj_par_hazerd>("obj_thorns_dogtest",
                                                        {.mask = rt::Mask::sized(8, 8, 4, 4)});
  return true;
}();

class GameOver : public DogRoom {
 protected:
  void SetUp() override {
    DogRoom::SetUp();
    dog_type_alias("obj_hole", &rt::type_of<obj_pit_dogtest>());
    dog_type_alias("obj_explotion", &rt::type_of<obj_blast_dogtest>());
    choose_english();
  }
  bool killed_by(const char* hazard, double dx, double scale, bool invincible = false) {
    rt::Placement h;
    h.type = hazard;
    h.x = 300 + dx;
    h.y = 300;
    h.xscale = h.yscale = scale;
    return game_over_by(h, invincible);
  }
};

TEST_F(GameOver, FallingIntoAHoleEndsInTheGameOverCard) {
  // The controller of the game steers here; the stand-in driver is left out.
  rt::RoomRecord& r = rt::rooms()[0];
  rt::Placement ctrl, pup, pit;
  ctrl.type = "obj_controller";
  pup.type = "obj_player";
  pup.x = 300;
  pup.y = 300;
  pit.type = "obj_pit_dogtest";
  pit.x = 306;
  pit.y = 300;
  r.placements = {ctrl, pup, pit};
  rt::game_begin();
  ASSERT_NE(controller(), nullptr);
  global.show_intro = 0;
  global.audio_volume = 0;
  step();
  obj_player& d = dog();
  EXPECT_EQ(d.falling_in_hole, 1);
  EXPECT_EQ(d.depth, 2);
  int steps_to_card = 1;
  while (!(global.pause == 1) && steps_to_card < 100) {
    step();
    ++steps_to_card;
  }
  EXPECT_EQ(global.pause, 1);
  EXPECT_EQ(controller()->pause_type, pause_game_over);
  // Caught in the first end step, falling from the next begin step: z -40
  // in the 41st step's begin step asks for the card, which a request from
  // a begin step raises in that same step.
  EXPECT_EQ(steps_to_card, 41);
  EXPECT_EQ(d.z, -40);
  EXPECT_NEAR(d.image_xscale, 1 - 38 * 0.024, 1e-9);
  EXPECT_LT(std::fabs(d.phy_x() - 306), 2);
  // The card holds the fall.
  steps(3);
  EXPECT_EQ(d.z, -40);
}

TEST_F(GameOver, AnExplosionKillsNearItsCentreAndOtherHazardsAtOnce) {
  struct Case {
    const char* type;
    double dx, scale;
    bool kills;
  };
  const Case cases[] = {
      // Full size: lethal within 0.4 x 100 + 16 = 56 of the centre.
      {"obj_blast_dogtest", 50, 1, true},
      {"obj_blast_dogtest", 60, 1, false},  // overlapping, but too far out
      // Young (scale 0.1): within 0.4 x 10 + 16 = 20. The dog faces up the
      // screen at first, so its box reaches 8 units to each side.
      {"obj_blast_dogtest", 12, 0.1, true},
      {"obj_thorns_dogtest", 10, 1, true},
      {"obj_thorns_dogtest", 40, 1, false},  // not touching
  };
  for (const Case& k : cases)
    EXPECT_EQ(killed_by(k.type, k.dx, k.scale), k.kills) << k.type << " " << k.dx;
  EXPECT_FALSE(killed_by("obj_thorns_dogtest", 0, 1, true));
}

}  // namespace
}  // namespace dogtest
