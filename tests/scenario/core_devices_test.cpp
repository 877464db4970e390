// Devices seen by the controller: a gamepad lost while in use opens its
// message card during play, and a diagonal mouse move turns pointer mode on.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/options.hpp"
#include "runtime/room.hpp"
#include "runtime/sim.hpp"
#include "support/temp_dir.hpp"

namespace {

constexpr int kLevelRoom = 13;  // level 2

void place_level_2() {
  rt::RoomRecord& r = rt::rooms()[kLevelRoom];
  r.hook = nullptr;
  rt::Placement couch;
  couch.type = "obj_couch";
  couch.x = 400;
  couch.y = 100;
  couch.settings.push_back({"level", 2});
  rt::Placement dog;
  dog.type = "obj_player";
  dog.x = 200;
  dog.y = 400;
  r.placements = {couch, dog};
  // A level select with only the dog, past the intro, so a stick steers it.
  rt::RoomRecord& menu = rt::rooms()[rm_level_select];
  menu.placements = {dog};
  menu.hook = [] { global.show_intro = 0; };
}

class DevicesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rt::add_game_setup(place_level_2); }
  void SetUp() override {
    dir_ = testsupport::make_test_temp_dir("pobbel");
    ASSERT_FALSE(dir_.empty());
    rt::set_save_dir_override(dir_.string());
  }
  void TearDown() override {
    rt::set_save_dir_override("");
    std::filesystem::remove_all(dir_);
  }
  void store_shared(const std::string& ini) {
    ASSERT_TRUE(rt::files::write_text(save_shared_file, rt::files::base64_encode(ini)));
  }
  double stored_pointer_mode() {
    scr_open_savefile(save_shared_file);
    double v = ini_read_real("Misc", "show_pause_button", -1);
    scr_close_savefile(0);
    return v;
  }
  int run(int room, long steps, const std::string& script) {
    rt::SimOptions o;
    std::string error;
    std::vector<std::string> args = {"--save-dir", dir_.string(), "--steps", std::to_string(steps)};
    if (room >= 0) {
      args.push_back("--room");
      args.push_back(std::to_string(room));
    }
    EXPECT_TRUE(rt::sim_parse_args(args, o, error)) << error;
    o.input_text = script;
    std::ostringstream out, err;
    int rc = rt::sim_run(o, out, err);
    err_ = err.str();
    return rc;
  }
  std::filesystem::path dir_;
  std::string err_;
};

TEST_F(DevicesTest, LostGamepadOpensItsMessageInPlay) {
  store_shared("[Misc]\nlang=1\n");
  std::string script = "0 pad_connect 0 \"Test Pad\" 15 4\n";
  script += "16 pad_button 0 0 1\n17 pad_button 0 0 0\n";  // starts play from the pad
  script += "22 pad_disconnect 0\n";
  ASSERT_EQ(run(kLevelRoom, 21, script), 0) << err_;
  EXPECT_EQ(global.pause, 0);
  EXPECT_EQ(global.gp, 0);
  ASSERT_EQ(run(kLevelRoom, 26, script), 0) << err_;
  EXPECT_EQ(global.gp, gp_pointer);
  EXPECT_EQ(global.pause, 1);
  EXPECT_EQ(controller()->pause_type, pause_message);
  EXPECT_EQ(global.message_title, "Controlador Desconectado");
  EXPECT_EQ(global.message_text, "Se desconect\xc3\xb3 un gamepad.");
  EXPECT_EQ(global.message_button, "Reanudar");
}

TEST_F(DevicesTest, LostGamepadInAMenuOnlyTurnsToThePointer) {
  store_shared("[Misc]\nlang=0\n");
  std::string script = "0 pad_connect 0 \"Test Pad\" 15 4\n";
  script += "5 pad_axis 0 0 1\n";  // the stick steers: the pad is in use
  script += "8 pad_axis 0 0 0\n10 pad_disconnect 0\n";
  ASSERT_EQ(run(rm_level_select, 10, script), 0) << err_;
  EXPECT_EQ(global.gp, 0);
  ASSERT_EQ(run(rm_level_select, 14, script), 0) << err_;
  EXPECT_EQ(global.gp, gp_pointer);
  EXPECT_EQ(global.pause, 0);
}

TEST_F(DevicesTest, OnlyADiagonalMouseMoveTurnsPointerModeOn) {
  store_shared("[Misc]\nlang=0\nshow_pause_button=0\n");
  // Along one axis only: nothing, however long.
  ASSERT_EQ(run(-1, 20, "10 mouse_move 300 0\n12 mouse_move 600 0\n"), 0) << err_;
  EXPECT_EQ(global.show_pause_button, 0);
  EXPECT_EQ(stored_pointer_mode(), 0);
  // Diagonally once the room's first two checks have passed: on, and stored.
  ASSERT_EQ(run(-1, 20, "10 mouse_move 300 200\n"), 0) << err_;
  EXPECT_EQ(global.show_pause_button, 1);
  EXPECT_EQ(stored_pointer_mode(), 1);
}

}  // namespace
