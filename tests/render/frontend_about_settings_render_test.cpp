// The settings and about rooms as the whole game draws them through the
// offscreen GL context, with the dog set down where a part of the room is
// read: the volume buttons with their markers and titles, the window pair
// with the save file's folder, and the credits in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "runtime/files/files.hpp"
#include "runtime/input/input.hpp"
#include "runtime/loop.hpp"
#include "runtime/options.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/platform.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/sim_hooks.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 480, kH = 270;

class RoomPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder named after the test, relative to the working folder, so the
    // folder line the settings room shows is the same on every machine.
    dir_ = std::string("about-settings-") +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    rt::game_shutdown();
    rt::platform_reset();
    global = Global{};
    rt::files::set_save_dir(dir_);
  }
  void TearDown() override {
    if (save_document_open()) scr_close_savefile(0);
    rt::game_shutdown();
    rt::rooms_reset();
    rt::run_options() = rt::RunOptions{};
    rt::set_start_hook({});
    global = Global{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  void put(const std::string& file, const std::string& section, const std::string& key, double v) {
    scr_open_savefile(file);
    ini_write_real2(section, key, v);
    scr_close_savefile(1);
  }
  // The game started as the simulator starts it, gone on to `room` as
  // profile 1; the dog is set down at (x, y) and the room drawn a few steps
  // later.
  Picture shoot(int room, double x, double y) {
    rt::random_set_seed(1);
    rt::RunOptions& ro = rt::run_options();
    ro = rt::RunOptions{};
    ro.width = kW;
    ro.height = kH;
    rt::set_start_hook([room](const rt::EnterRoom& enter) {
      enter(room, 1);
      return true;
    });
    EXPECT_TRUE(rt::sim_screenshots_begin(kW, kH));
    rt::input::reset();
    rt::phys::world().clear();
    rt::rooms_reset();
    rt::install_services();
    rt::run_game_setup();
    rt::game_begin();
    for (int i = 0; i < 60 && rt::room() != room; ++i) rt::game_step();
    EXPECT_EQ(rt::room(), room);
    for (int i = 0; i < 4; ++i) {
      obj_player* p = rt::instance_find<obj_player>(0);
      if (!p) {
        ADD_FAILURE() << "no dog";
        break;
      }
      rt::phys::world().set_position(p->body, x, y);
      rt::phys::world().set_velocity(p->body, 0, 0);
      rt::game_step();
    }
    const std::string shot = dir_ + "/shot.png";
    EXPECT_TRUE(rt::sim_screenshot(shot));
    Picture pic;
    EXPECT_TRUE(load_picture(shot, pic));
    return pic;
  }
  std::string dir_;
};

// Text edges may land a shade apart between drivers.
constexpr CompareTolerance kTolerance{12, 0.01};

TEST_F(RoomPicture, SettingsVolumes) {
  put("Pobbel_the_Mottlepuff_Temp", "Misc", "lang", lang_english);
  put(save_profile_file_name(1), "Settings", "FX", 0.5);
  EXPECT_TRUE(
      matches_reference(shoot(rm_settings, 488, 448), "menu_room_settings_volumes", kTolerance));
}

TEST_F(RoomPicture, SettingsWindowPairAndSaveFolder) {
  put("Pobbel_the_Mottlepuff_Temp", "Misc", "lang", lang_english);
  EXPECT_TRUE(
      matches_reference(shoot(rm_settings, 560, 700), "menu_room_settings_window", kTolerance));
}

TEST_F(RoomPicture, AboutCredits) {
  put("Pobbel_the_Mottlepuff_Temp", "Misc", "lang", lang_english);
  EXPECT_TRUE(matches_reference(shoot(rm_about, 512, 190), "menu_room_about", kTolerance));
}

TEST_F(RoomPicture, AboutCreditsInSpanish) {
  put("Pobbel_the_Mottlepuff_Temp", "Misc", "lang", lang_spanish);
  EXPECT_TRUE(matches_reference(shoot(rm_about, 512, 190), "menu_room_about_spanish", kTolerance));
}

}  // namespace
