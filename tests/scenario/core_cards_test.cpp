// The cards in a small level of our own: the level start card one step
// after the room starts, the pause menu by keys, a gamepad and the pointer,
// and the way back out of the menu rooms.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/options.hpp"
#include "runtime/room.hpp"
#include "runtime/sim.hpp"
#include "support/sim_save_dir.hpp"
#include "support/temp_dir.hpp"
#include "world/parents.hpp"

namespace {

constexpr int kLevelRoom = 12;  // level 1
constexpr int kGameOverRoom = 14;

// Ends the run at its 20th step, as a hazard would.
struct obj_gameover_core_test : obj_par_contr {  // never culled
  int steps = 0;
  void step() override {
    if (++steps == 20) scr_gameover(0);
  }
};
RT_TYPE(obj_gameover_core_test, obj_par_contr);

// A couch and the dog: enough for the cards of a level.
void place_test_level() {
  rt::RoomRecord& r = rt::rooms()[kLevelRoom];
  r.placements.clear();
  r.hook = nullptr;
  rt::Placement couch;
  couch.type = "obj_couch";
  couch.x = 400;
  couch.y = 100;
  couch.settings.push_back({"level", 1});
  rt::Placement dog;
  dog.type = "obj_player";
  dog.x = 200;
  dog.y = 400;
  r.placements = {couch, dog};
  rt::RoomRecord& g = rt::rooms()[kGameOverRoom];
  g.hook = nullptr;
  rt::Placement trigger;
  trigger.type = "obj_gameover_core_test";
  g.placements = {couch, dog, trigger};
}

class CardsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rt::add_game_setup(place_test_level); }
  void SetUp() override {
    dir_ = testsupport::make_test_temp_dir("pobbel");
    ASSERT_FALSE(dir_.empty());
    rt::set_save_dir_override(dir_.string());
    // English is stored, pointer mode off.
    ASSERT_TRUE(
        rt::files::write_text(save_shared_file, rt::files::base64_encode("[Misc]\nlang=0\n")));
  }
  void TearDown() override {
    rt::set_save_dir_override("");
    std::filesystem::remove_all(dir_);
  }
  // Runs the game into `room`, then `steps` steps of the script.
  int run(int room, long steps, const std::string& script, const char* platform = "linux") {
    rt::SimOptions o;
    std::string error;
    EXPECT_TRUE(rt::sim_parse_args(
        {"--save-dir", dir_.string(), "--room", std::to_string(room), "--profile", "1", "--steps",
         std::to_string(steps), "--platform", platform},
        o, error))
        << error;
    o.input_text = script;
    std::ostringstream out, err;
    int rc = rt::sim_run(o, out, err);
    err_ = err.str();
    return rc;
  }
  static std::string tap_key(int step, int code) { return testsupport::tap_key(step, code); }
  std::filesystem::path dir_;
  std::string err_;
};

// Enter starts the level; P opens the pause menu on "Resume"; two Downs
// reach "Exit Level", and Enter leaves for the level select.
TEST_F(CardsTest, KeysWalkThePauseMenu) {
  ASSERT_EQ(run(kLevelRoom, 1, ""), 0) << err_;
  EXPECT_EQ(global.pause, 0);  // the latch fires one step later
  ASSERT_EQ(run(kLevelRoom, 3, ""), 0) << err_;
  ASSERT_NE(controller(), nullptr);
  EXPECT_EQ(global.pause, 1);
  EXPECT_EQ(controller()->pause_type, pause_level_start);
  EXPECT_EQ(controller()->selected_btn, pause_btn_resume);
  EXPECT_EQ(controller()->hazard_count, 0);

  std::string script = tap_key(14, 13) + tap_key(20, 80);
  ASSERT_EQ(run(kLevelRoom, 40, script), 0) << err_;
  EXPECT_EQ(global.pause, 1);
  EXPECT_EQ(controller()->pause_type, pause_menu);
  EXPECT_EQ(controller()->selected_btn, pause_btn_resume);

  script += tap_key(50, 40);
  ASSERT_EQ(run(kLevelRoom, 53, script), 0) << err_;
  EXPECT_EQ(controller()->selected_btn, pause_btn_restart);
  script += tap_key(53, 40);
  ASSERT_EQ(run(kLevelRoom, 56, script), 0) << err_;
  EXPECT_EQ(controller()->selected_btn, pause_btn_exit);
  script += tap_key(56, 40);
  ASSERT_EQ(run(kLevelRoom, 59, script), 0) << err_;
  EXPECT_EQ(controller()->selected_btn, pause_btn_resume);  // wraps round
  script += tap_key(59, 38);
  ASSERT_EQ(run(kLevelRoom, 62, script), 0) << err_;
  EXPECT_EQ(controller()->selected_btn, pause_btn_exit);  // up from the top

  script += tap_key(64, 13);
  ASSERT_EQ(run(kLevelRoom, 70, script), 0) << err_;
  EXPECT_EQ(rt::room(), rm_level_select);
  EXPECT_EQ(global.pause, 0);
}

// On Android the system Back key (8) and Escape (111) open the pause menu,
// Enter (66) starts the level; the arrows walk the card as on the desktop.
TEST_F(CardsTest, AndroidBackKeyPausesAndArrowsWalk) {
  for (int back : {8, 111, 67}) {
    SCOPED_TRACE(back);
    std::string script = tap_key(14, 66) + tap_key(20, back);
    ASSERT_EQ(run(kLevelRoom, 40, script, "android"), 0) << err_;
    EXPECT_EQ(global.pause, 1);
    EXPECT_EQ(controller()->pause_type, pause_menu);
    EXPECT_EQ(controller()->selected_btn, pause_btn_resume);
    script += tap_key(50, 40);
    ASSERT_EQ(run(kLevelRoom, 53, script, "android"), 0) << err_;
    EXPECT_EQ(controller()->selected_btn, pause_btn_restart);
  }
}

// `--print instances` shows all the controller holds, not only what room
// data may set: the open card, its highlight, the camera, the level's foods
// and the frame timers that run.
TEST_F(CardsTest, PrintedInstancesCarryEveryField) {
  rt::SimOptions o;
  std::string error;
  ASSERT_TRUE(rt::sim_parse_args({"--save-dir", dir_.string(), "--room", std::to_string(kLevelRoom),
                                  "--profile", "1", "--steps", "5", "--print",
                                  "instances=obj_controller", "--print", "instances=obj_player"},
                                 o, error))
      << error;
  std::ostringstream out, err;
  ASSERT_EQ(rt::sim_run(o, out, err), 0) << err.str();
  const std::string text = out.str();
  for (const char* field :
       {" pause_type=3 ", " selected_btn=1 ", " level_food=[0,0,0,0] ", " level=1 ",
        " run_finished=0 ", " trailer_rooms=[48,27,42,59,23,33,16,47,10] ", " alarm[6]=1",
        " food=[0,0,0,0] ", " water_ripple=0 "})
    EXPECT_NE(text.find(field), std::string::npos) << field << "\n" << text;
  EXPECT_NE(text.find(" fov_h="), std::string::npos) << text;
  EXPECT_EQ(text.find(" alarm[2]="), std::string::npos) << "a timer that does not run is left out";
}

// Back from the level select leads to the profile select; from the
// settings room to the level select.
TEST_F(CardsTest, MenuRoomsLeadBack) {
  ASSERT_EQ(run(rm_level_select, 10, tap_key(3, 27)), 0) << err_;
  EXPECT_EQ(rt::room(), rm_profile_select);
  EXPECT_EQ(global.pause, 0);
  ASSERT_EQ(run(rm_settings, 10, tap_key(3, 8)), 0) << err_;
  EXPECT_EQ(rt::room(), rm_level_select);
}

// A pad: face 1 starts, Start pauses, the d-pad walks, face 1 restarts.
TEST_F(CardsTest, GamepadStartsPausesAndRestarts) {
  auto button = [](int step, int raw) {
    return std::to_string(step) + " pad_button 0 " + std::to_string(raw) + " 1\n" +
           std::to_string(step + 1) + " pad_button 0 " + std::to_string(raw) + " 0\n";
  };
  std::string script = "0 pad_connect 0 \"Test Pad\" 15 4\n";
  script += button(16, 0);  // face 1 on the ready start card
  ASSERT_EQ(run(kLevelRoom, 20, script), 0) << err_;
  EXPECT_EQ(global.pause, 0);
  EXPECT_EQ(controller()->pause_type, pause_menu);
  script += button(22, 6);  // Start
  ASSERT_EQ(run(kLevelRoom, 26, script), 0) << err_;
  EXPECT_EQ(global.pause, 1);
  EXPECT_EQ(global.gp, 0);
  script += button(40, 12);  // d-pad down
  ASSERT_EQ(run(kLevelRoom, 43, script), 0) << err_;
  EXPECT_EQ(controller()->selected_btn, pause_btn_restart);
  script += button(45, 0);
  ASSERT_EQ(run(kLevelRoom, 47, script), 0) << err_;
  EXPECT_EQ(global.pause, 0);
  EXPECT_EQ(rt::room(), kLevelRoom);
  EXPECT_LT(rt::room_step_count(), 3);  // the room began again
}

// The pointer: a press that ends in the gap between buttons chooses
// nothing; a press and release on "Start" starts play.
TEST_F(CardsTest, PointerChoosesTheButtonUnderIt) {
  // 1280 x 720, s 1: "Start" sits in the middle place (y 385 to 435),
  // "Exit Level" in the bottom place (y 440 to 490).
  std::string script = "0 mouse_move 640 410\n";
  script += "16 mouse_down left\n17 mouse_move 640 437\n18 mouse_up left\n";
  ASSERT_EQ(run(kLevelRoom, 22, script), 0) << err_;
  EXPECT_EQ(global.pause, 1);
  EXPECT_EQ(controller()->selected_btn, pause_btn_none);
  script += "24 mouse_move 640 410\n25 mouse_down left\n27 mouse_up left\n";
  ASSERT_EQ(run(kLevelRoom, 30, script), 0) << err_;
  EXPECT_EQ(global.pause, 0);
  EXPECT_EQ(rt::room(), kLevelRoom);
  // Pointing at the card turned pointer mode on.
  EXPECT_EQ(global.show_pause_button, 1);
}

// The game-over card opens on "Retry"; Back and the pause keys leave it up,
// and Enter retries.
TEST_F(CardsTest, GameOverIgnoresBackAndPauseAndRetries) {
  std::string script = tap_key(14, 13);  // starts play
  ASSERT_EQ(run(kGameOverRoom, 22, script), 0) << err_;
  EXPECT_EQ(global.pause, 1);
  EXPECT_EQ(controller()->pause_type, pause_game_over);
  EXPECT_EQ(controller()->selected_btn, pause_btn_restart);
  script += tap_key(40, 80) + tap_key(43, 27) + tap_key(46, 8);
  ASSERT_EQ(run(kGameOverRoom, 49, script), 0) << err_;
  EXPECT_EQ(global.pause, 1);
  EXPECT_EQ(rt::room_step_count(), 49);
  script += tap_key(50, 13);
  ASSERT_EQ(run(kGameOverRoom, 53, script), 0) << err_;
  EXPECT_EQ(global.pause, 0);
  EXPECT_EQ(rt::room(), kGameOverRoom);
  EXPECT_LT(rt::room_step_count(), 3);  // began again
}

// Closing each card with each selection: the room asked for next, and
// whether the card stays up.
TEST_F(CardsTest, ClosingActsByCardAndSelection) {
  struct Case {
    double type, selected;
    int pending;  // -1: no room change
    double pause_after;
  };
  const Case cases[] = {
      {pause_menu, 1, -1, 0},
      {pause_menu, 2, kLevelRoom, 0},
      {pause_menu, 3, rm_level_select, 0},
      {pause_level_start, 0, -1, 0},
      {pause_level_start, 3, rm_level_select, 0},
      {pause_level_finished, 0, rm_level_select, 0},
      {pause_level_finished, 2, kLevelRoom, 0},
      {pause_game_over, 0, kLevelRoom, 0},
      {pause_game_over, 3, rm_level_select, 0},
      {pause_message, 3, -1, 0},
      {pause_language_prompt, 0, -1, 1},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(run(kLevelRoom, 3, ""), 0) << err_;
    obj_controller* c = controller();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(global.pause, 1);
    c->pause_type = k.type;
    c->selected_btn = k.selected;
    scr_go_back(1);
    EXPECT_EQ(rt::room_pending(), k.pending) << k.type << "/" << k.selected;
    EXPECT_EQ(global.pause, k.pause_after) << k.type << "/" << k.selected;
    if (k.type == pause_level_start && k.selected == 0) EXPECT_EQ(c->pause_type, pause_menu);
  }
}

// On Android a restart passes through the stats room and comes back
// (Android key codes: Enter 66, P 44).
TEST_F(CardsTest, AndroidRestartDetoursThroughTheStatsRoom) {
  const std::string script = tap_key(14, 66) + tap_key(20, 44) + tap_key(50, 40) + tap_key(56, 66);
  ASSERT_EQ(run(kLevelRoom, 58, script, "android"), 0) << err_;
  EXPECT_EQ(rt::room(), rm_stats);
  EXPECT_EQ(global.new_room, new_room_none);
  ASSERT_EQ(run(kLevelRoom, 59, script, "android"), 0) << err_;
  EXPECT_EQ(rt::room(), kLevelRoom);
  EXPECT_EQ(rt::room_step_count(), 0);  // entered at the end of that step
}

}  // namespace
