// The two bonus rooms on the real game loop, with real save files in a
// temporary folder: the cheat switches, the way on and back, the language
// buttons that show but never act, and the couches that save nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "frontend/menu_objects.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/platform.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "support/menu_session.hpp"
#include "world/couch.hpp"

namespace fs = std::filesystem;

namespace {

// The save file with the language setting, apart from the profile files that
// save_profile_file_name names.
constexpr const char* shared_file = "Pobbel_the_Mottlepuff_Temp";

// Each test runs start(), then go() to a room, then moves the dog onto buttons with dog_on() and
// back to the recorded start with dog_to(). Tests that loop over cases call TearDown() and SetUp()
// themselves, so each case gets a new session; the pairs stay balanced with the calls gtest makes
// around the test body.
class BonusRooms : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.start("pobbel-bonus"));
    dir_ = game_.dir();
    // The language is stored before the game begins, so no language card opens at start.
    put(shared_file, "Misc", "lang", lang_english);
  }
  void TearDown() override { game_.stop(); }
  void put(const std::string& file, const std::string& section, const std::string& key, double v) {
    scr_open_savefile(file);
    ini_write_real2(section, key, v);
    scr_close_savefile(1);
  }
  // Read in binary so that the comparison is byte for byte. A file that can't be opened gives an
  // empty string.
  std::string bytes(const std::string& file) {
    std::ifstream in(dir_ / file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Tests the condition before each step, so one that already holds costs no step. With limit 3 it
  // takes at most 3 steps and looks once more after the last.
  template <class F>
  bool run_until(F&& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      rt::game_step();
    }
    return done();
  }
  void start() {
    rt::game_begin();
    ASSERT_TRUE(run_until([] { return rt::room() == rm_profile_select; }, 20));
    // Profile 1 is the one whose file the couch test fills and compares.
    global.user = 1;
    global.show_intro = 0;
  }
  // Goes to `room` and closes its start card.
  void go(int room) {
    room_goto_2(room);
    ASSERT_TRUE(run_until([&] { return rt::room() == room; }, 3));
    // Only the two bonus rooms are waited on for a card; it shows as a pause, which resuming ends.
    if (room == rm_trailer_ending || room == rm_demo_menu) {
      ASSERT_TRUE(run_until([] { return global.pause == 1; }, 3));
      controller()->selected_btn = pause_btn_resume;
      scr_go_back(1);
      ASSERT_EQ(global.pause, 0);
    }
    // The dog's start, off every button.
    home_x_ = player()->x;
    home_y_ = player()->y;
  }
  // Matches the start of the label, not of the display label, so English prefixes find the
  // switches in Spanish too. Null when no button matches.
  obj_button* button(const std::string& prefix) {
    obj_button* found = nullptr;
    rt::with<obj_button>([&](obj_button& b) {
      if (b.label.rfind(prefix, 0) == 0) found = &b;
    });
    return found;
  }
  void dog_to(double x, double y, int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      // Looked up again in every step, since a step can change the room and with it the dog.
      // Resetting place and speed each time holds the dog still.
      obj_player* p = player();
      ASSERT_NE(p, nullptr);
      p->set_phy_position(x, y);
      p->set_phy_velocity(0, 0);
      rt::game_step();
    }
  }
  void dog_on(const std::string& prefix, int steps = 1) {
    obj_button* b = button(prefix);
    ASSERT_NE(b, nullptr) << prefix;
    // The button's position is passed by value, so nothing reads the button after a step that
    // leaves its room.
    dog_to(b->x, b->y, steps);
  }

  testsupport::MenuSession game_;
  fs::path dir_;
  double home_x_ = 0, home_y_ = 0;
};

TEST_F(BonusRooms, SwitchesReadTheCheatsInForce) {
  struct Case {
    double ghost, invincible, lang;
    // The label stays English in every case; only the shown texts follow the language.
    const char* ghost_label;
    const char* ghost_shown;
    const char* invincible_shown;
  };
  const Case cases[] = {
      {0, 0, lang_english, "Ghost#Cheat#Disabled", "Ghost#Cheat#Disabled",
       "Invincibility#Cheat#Disabled"},
      {1, 0, lang_spanish, "Ghost#Cheat#Enabled", "Truco#fantasma#habilitado",
       "Truco de#invencibilidad#deshabilitado"},
      {0, 1, lang_english, "Ghost#Cheat#Disabled", "Ghost#Cheat#Disabled",
       "Invincibility#Cheat#Enabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ghost_shown);
    TearDown();
    SetUp();
    put(shared_file, "Misc", "lang", c.lang);
    start();
    // Set after start(), because the profile select ends both cheats.
    global.cheat_ghost = c.ghost;
    global.cheat_invincible = c.invincible;
    go(rm_trailer_ending);
    ASSERT_NE(button("Ghost"), nullptr);
    EXPECT_EQ(button("Ghost")->label, c.ghost_label);
    EXPECT_EQ(button("Ghost")->display_label, c.ghost_shown);
    EXPECT_EQ(button("Invincibility")->display_label, c.invincible_shown);
    EXPECT_NE(button("Bonus 2"), nullptr);
  }
}

// Standing still on a switch toggles it once; running off every button and
// back on toggles it again. The cheats then hold through the other bonus
// room, the settings room, the level select and a level, and end in the
// profile select.
TEST_F(BonusRooms, SwitchesToggleOncePerVisitAndTheCheatsLastUntilTheProfileSelect) {
  start();
  go(rm_trailer_ending);
  // Ten steps on the switch count as one visit, so the cheat goes from 0 to 1 and stays there.
  dog_on("Ghost", 10);
  EXPECT_EQ(global.cheat_ghost, 1);
  EXPECT_EQ(button("Ghost")->label, "Ghost#Cheat#Enabled");
  dog_to(home_x_, home_y_, 2);
  dog_on("Ghost", 3);
  EXPECT_EQ(global.cheat_ghost, 0);
  dog_to(home_x_, home_y_, 2);
  // The third visit turns the cheat on again: 1, 0, 1.
  dog_on("Ghost", 3);
  dog_to(home_x_, home_y_, 2);
  dog_on("Invincibility", 5);
  EXPECT_EQ(global.cheat_ghost, 1);
  EXPECT_EQ(global.cheat_invincible, 1);

  dog_to(home_x_, home_y_, 2);
  dog_on("Bonus 2");
  ASSERT_TRUE(run_until([] { return rt::room() == rm_demo_menu; }, 2));
  // Room 12 is the first level.
  for (int room : {rm_settings, rm_level_select, 12}) {
    go(room);
    EXPECT_EQ(global.cheat_ghost, 1) << room;
    EXPECT_EQ(global.cheat_invincible, 1) << room;
  }
  go(rm_profile_select);
  EXPECT_EQ(global.cheat_ghost, 0);
  EXPECT_EQ(global.cheat_invincible, 0);
}

TEST_F(BonusRooms, LanguageButtonsShowTheLanguageAndNeverAct) {
  for (double lang : {lang_english, lang_spanish}) {
    SCOPED_TRACE(lang);
    TearDown();
    SetUp();
    put(shared_file, "Misc", "lang", lang);
    start();
    go(rm_demo_menu);
    obj_button* en = button("English");
    // The two escapes are the UTF-8 bytes of the n with tilde.
    obj_button* es = button("Espa\xc3\xb1ol");
    ASSERT_NE(en, nullptr);
    ASSERT_NE(es, nullptr);
    EXPECT_EQ(en->enabled, lang == lang_english ? 1 : 0);
    EXPECT_EQ(es->enabled, lang == lang_spanish ? 1 : 0);
    // The markers are there to draw.
    EXPECT_GE(global.mod_X, 0);
    EXPECT_GE(global.mod_CHECK, 0);
    // The dog stands on the language not in force, where a working button would change is_spanish.
    dog_on(lang == lang_english ? "Espa\xc3\xb1ol" : "English", 5);
    EXPECT_EQ(global.is_spanish, lang);
    EXPECT_EQ(rt::room(), rm_demo_menu);
  }
}

TEST_F(BonusRooms, CouchLeadsToTheSettingsRoomAndSavesNothing) {
  for (int room : {rm_trailer_ending, rm_demo_menu}) {
    SCOPED_TRACE(room);
    TearDown();
    SetUp();
    // Gives the profile file some content before the game begins, so there is something to
    // compare.
    put(save_profile_file_name(1), "Coins", "Total", 40);
    start();
    go(room);
    // Taken after entering the room, so only writes from here on can make a difference.
    const std::string before = bytes(save_profile_file_name(1));
    obj_couch* couch = rt::instance_find<obj_couch>(0);
    ASSERT_NE(couch, nullptr);
    EXPECT_EQ(couch->level, level_bonus_area);
    // One step 30 units below the couch, then one on it.
    dog_to(couch->x, couch->y + 30);
    dog_to(couch->x, couch->y);
    ASSERT_TRUE(run_until([] { return rt::room() == rm_settings; }, 2));
    EXPECT_EQ(bytes(save_profile_file_name(1)), before);
  }
}

}  // namespace
