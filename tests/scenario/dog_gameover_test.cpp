// Falling into a hole, with the game's own controller in the room: the dog
// is caught, shrinks and sinks, barks no more at the end, and the run ends in
// the game-over card.
#include <stdlib.h>

#include <filesystem>

#include "core/hitbox.hpp"
#include "engine/save_store.hpp"
#include "runtime/files/files.hpp"
#include "scenario/dog_test_room.hpp"

namespace dogtest {
namespace {

namespace fs = std::filesystem;

struct obj_pit_dogtest : obj_par_hazerd {};
const bool registered = rt::register_type<obj_pit_dogtest, obj_par_hazerd>(
    "obj_pit_dogtest", {.mask = rt::Mask::sized(32, 32, 16, 16)});

class GameOver : public DogRoom {
 protected:
  fs::path dir_;
  void SetUp() override {
    DogRoom::SetUp();
    std::string tmpl = (fs::temp_directory_path() / "pobbel-dog-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    rt::files::set_save_dir(dir_);
    dog_type_alias("obj_hole", &rt::type_of<obj_pit_dogtest>());
    // A language chosen before, so no language card opens at start.
    scr_open_savefile("Pobbel_the_Mottlepuff_Temp");
    ini_write_real2("Misc", "lang", lang_english);
    scr_close_savefile(1);
  }
  void TearDown() override {
    DogRoom::TearDown();
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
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

}  // namespace
}  // namespace dogtest
