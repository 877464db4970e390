// The stats, challenges and facts rooms as the whole game draws them
// through the offscreen GL context, over a prepared profile: the signs with
// their figures, the reached challenges in yellow, the facts found in their
// slots, and the scenery round the dog.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/sim.hpp"
#include "support/image_compare.hpp"

namespace fs = std::filesystem;

namespace {

class MenuRoomPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pobbel-statsfacts-pic-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    rt::files::set_save_dir(dir_);
  }
  void TearDown() override {
    if (save_document_open()) scr_close_savefile(0);
    rt::game_shutdown();
    global = Global{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  void prepare(double lang) {
    scr_open_savefile("Pobbel_the_Mottlepuff_Temp");
    ini_write_real2("Misc", "lang", lang);
    scr_close_savefile(1);
    scr_open_savefile(save_profile_file_name(1));
    for (const char* k : {"1", "5", "12"}) ini_write_real2("Facts", k, 1);
    ini_write_real2("LevelsComplete", "1", 1);
    ini_write_real2("Coins", "1", 12);
    ini_write_real2("Coins", "Total", 42);
    ini_write_real2("Challenges", "0", 251);
    ini_write_real2("Challenges", "7", 150);
    ini_write_real2("Challenges", "6", 599);
    ini_write_real2("Stats", "TimePlayed", 3725);
    scr_close_savefile(1);
  }
  // The room as the game shows it a second after entering.
  Picture shoot(int room) {
    const fs::path shot = dir_ / "shot.png";
    rt::SimOptions o;
    o.save_dir = dir_.string();
    o.profile = 1;
    o.room = room;
    o.width = 480;
    o.height = 270;
    o.steps = 31;
    o.screenshots = {{30, shot.string()}};
    std::ostringstream out, err;
    EXPECT_EQ(rt::sim_run(o, out, err), 0) << err.str();
    Picture p;
    EXPECT_TRUE(load_picture(shot.string(), p)) << err.str();
    return p;
  }
  fs::path dir_;
};

// Text edges may land a shade apart between drivers.
constexpr CompareTolerance kTolerance{12, 0.01};

TEST_F(MenuRoomPicture, StatsRoom) {
  prepare(lang_english);
  EXPECT_TRUE(matches_reference(shoot(rm_stats), "menu_room_stats", kTolerance));
}

TEST_F(MenuRoomPicture, ChallengesRoom) {
  prepare(lang_english);
  EXPECT_TRUE(matches_reference(shoot(rm_challenges), "menu_room_challenges", kTolerance));
}

TEST_F(MenuRoomPicture, FactsRoomInBothLanguages) {
  prepare(lang_english);
  EXPECT_TRUE(matches_reference(shoot(rm_facts), "menu_room_facts", kTolerance));
  prepare(lang_spanish);
  EXPECT_TRUE(matches_reference(shoot(rm_facts), "menu_room_facts_spanish", kTolerance));
}

}  // namespace
