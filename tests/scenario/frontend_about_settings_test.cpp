// The settings room and the about room on the real game loop, with real
// save files in a temporary folder: which buttons each kind of system gets,
// the markers from the stored settings, the bonus button's completion gate,
// the actions, the way back and both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/android_extension.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "frontend/about_room.hpp"
#include "frontend/menu_objects.hpp"
#include "frontend/player_actions.hpp"
#include "frontend/save_export.hpp"
#include "frontend/settings_room.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/mesh.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "support/temp_dir.hpp"
#include "world/walls.hpp"

namespace fs = std::filesystem;

namespace {

// The language lives in this file, apart from the per-profile file that holds the settings. SetUp
// stores English here, and SpanishTexts overwrites it before entering a room.
constexpr const char* shared_file = "Pobbel_the_Mottlepuff_Temp";

// Each test starts from an empty save folder, fresh globals and a reset platform, so its order
// among the others does not matter. A test first sets the platform and stored values, then calls
// enter, which runs the real loop. Buttons are pressed by setting the dog down on them and running
// steps, and results are read from the live instances, the save file or the draw log.
class MenuRooms : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::make_temp_dir("pobbel-settings");
    ASSERT_FALSE(dir_.empty());
    // The save folder must be in place before put runs at the end of SetUp, because put writes a
    // real file there.
    rt::files::set_save_dir(dir_);
    rt::game_shutdown();
    rt::platform_reset();
    global = Global{};
    rt::rooms_reset();
    rt::run_game_setup();
    rt::install_services();
    android_set_extension(&android_);
    put(shared_file, "Misc", "lang", lang_english);
  }
  void TearDown() override {
    // A failed assertion can end a test between opening and closing a save document. It is closed
    // here with 0, as after a read, before the folder goes away.
    if (save_document_open()) scr_close_savefile(0);
    rt::game_shutdown();
    rt::rooms_reset();
    rt::platform_reset();
    // The extension is a member of this fixture, so the global pointer to it is cleared before the
    // member is destroyed.
    android_set_extension(nullptr);
    global = Global{};
    // Saving is pointed away from the temporary folder before that folder is deleted.
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  // Opens, writes one key and closes in one go, so no document stays open between calls. The
  // closing argument is 1 after writing, where stored_setting passes 0 after reading.
  void put(const std::string& file, const std::string& section, const std::string& key, double v) {
    scr_open_savefile(file);
    ini_write_real2(section, key, v);
    scr_close_savefile(1);
  }
  void put_setting(const std::string& key, double v) {
    put(save_profile_file_name(1), "Settings", key, v);
  }
  double stored_setting(const std::string& key) {
    scr_open_savefile(save_profile_file_name(1));
    // The odd default marks a key that was not stored: a result of -12345 means no button has
    // written this setting, which SaveTransferSetsTheDogDownOffEveryButton relies on.
    const double v = ini_read_real("Settings", key, -12345);
    scr_close_savefile(0);
    return v;
  }
  // Tests the condition before each step and once more after the last, so a limit of 3 means at
  // most three steps and four checks. A condition may therefore also act, such as putting the dog
  // back on a button ahead of each step.
  template <class F>
  bool run_until(F&& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      rt::game_step();
    }
    return done();
  }
  // Starts the game, lets it reach the profile select, then goes to `room`
  // as profile 1. The room's hook and room start have run; no end step yet.
  void enter(int room) {
    rt::game_begin();
    ASSERT_TRUE(run_until([] { return rt::room() == rm_profile_select; }, 20));
    // Chosen before the room change, so the new room starts with the profile whose file
    // put_setting and complete_profile write.
    global.user = 1;
    room_goto_2(room);
    // If the target is the room already showing, as with enter(rm_profile_select), this holds at
    // once and no step is run.
    ASSERT_TRUE(run_until([&] { return rt::room() == room; }, 3));
  }
  // Every live instance of T, culled ones included.
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> v;
    // The cast also accepts types derived from T, and instances that are no longer alive but still
    // listed are left out. The pointers go stale when a room change destroys the instances.
    for (rt::Entity* e : rt::world().instances())
      if (T* t = dynamic_cast<T*>(e); t && t->alive()) v.push_back(t);
    return v;
  }
  // Looks up by the internal label, which stays English in both languages; the translated text is
  // in display_label. Gives null when no live button has the label.
  obj_button* button(const std::string& label) {
    for (obj_button* b : all<obj_button>())
      if (b->label == label) return b;
    return nullptr;
  }
  // Being a set, this shows which labels exist, not how many buttons share one.
  std::set<std::string> labels() {
    std::set<std::string> s;
    for (obj_button* b : all<obj_button>()) s.insert(b->label);
    return s;
  }
  double marker(const std::string& label) {
    obj_button* b = button(label);
    // A button's own values are 1 for checked, 0 for unchecked and -1 for one that carries no
    // marker. The -99 keeps a missing button apart from all three.
    return b ? b->enabled : -99;
  }
  void place_dog(double x, double y) {
    obj_player* p = rt::instance_find<obj_player>(0);
    ASSERT_NE(p, nullptr);
    p->x = x;
    p->y = y;
    // The instance and its physics body hold separate positions, so both are moved. Clearing the
    // velocity keeps earlier motion from carrying the dog off the spot in the next step.
    if (p->body >= 0) {
      rt::phys::world().set_position(p->body, x, y);
      rt::phys::world().set_velocity(p->body, 0, 0);
    }
  }
  // Sets the dog down on a spot and runs `steps` steps there.
  void dog_to(double x, double y, int steps = 1) {
    // The dog is put back before every step, since a step may move it. After the last step it
    // stays wherever that step left it.
    for (int i = 0; i < steps; ++i) {
      place_dog(x, y);
      rt::game_step();
    }
  }
  void dog_on(const std::string& label, int steps = 1) {
    obj_button* b = button(label);
    ASSERT_NE(b, nullptr) << label;
    // The coordinates are passed by value, so further steps are fine even if the first one changes
    // the room and destroys the button.
    dog_to(b->x, b->y, steps);
  }
  // The texts one step draws.
  std::vector<std::string> drawn() {
    // Clearing first limits the log to the coming step. Each call therefore also advances the game
    // by one step.
    rt::render::draw_log_clear();
    rt::game_step();
    std::vector<std::string> v;
    for (const auto& t : rt::render::draw_log().texts) v.push_back(t.text);
    return v;
  }
  // Compares whole strings, so a text block must have been drawn in one piece to be found.
  static bool has(const std::vector<std::string>& v, const std::string& s) {
    for (const auto& x : v)
      if (x == s) return true;
    return false;
  }
  // A profile whose completion is 100 %, less `coins_short` unique coins.
  void complete_profile(double coins_short) {
    scr_open_savefile(save_profile_file_name(1));
    for (int level = 0; level < 50; ++level) {
      ini_write_real2("LevelsComplete", level_key(level), 1);
      ini_write_real2("BestTimes", level_key(level), 0);
      for (int food = 0; food < 4; ++food)
        ini_write_real2("Collectables", level_food_key(level, food), 1);
    }
    ini_write_real2("Coins", level_key(1), 999);
    // The two levels' coins add up to 1360 less the shortfall: with 0 short they are 999 + 361,
    // with 1 short 999 + 360 = 1359.
    ini_write_real2("Coins", level_key(2), 1360 - 999 - coins_short);
    for (int fact = 1; fact <= 12; ++fact) ini_write_real2("Facts", std::to_string(fact), 1);
    // Challenges are keyed from 0, unlike the facts above, which run from 1 to 12. Each is stored
    // exactly at its goal.
    for (int c = 0; c < challenge_count; ++c)
      ini_write_real2("Challenges", std::to_string(c), challenge_goals[c]);
    scr_close_savefile(1);
  }

  fs::path dir_;
  // Stands in for the Android side: tests set has_touch to choose its answer and read screen_on to
  // see what the game asked for.
  FakeAndroidExtension android_;
};

const std::set<std::string> volume_labels = {"FX#Mute",      "FX#Low",     "FX#Medium",
                                             "FX#High",      "Music#Mute", "Music#Low",
                                             "Music#Medium", "Music#High"};

// Takes its argument by value, so the caller's set is left as it was.
std::set<std::string> with_volumes(std::set<std::string> s) {
  s.insert(volume_labels.begin(), volume_labels.end());
  return s;
}

// ---- settings: what each kind of system gets --------------------------------

struct SystemCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  rt::PlatformKind kind;
  double version;
  bool touch;  // a touch screen (the device's or Android's own answer)
  // The two labels of the window group or of the touch group; empty when the system gets neither.
  std::set<std::string> pair;
  bool backup;
  // Whether the settings room shows the save folder's path.
  bool location;
};

// macOS packs its version as major * 2^24 + minor * 2^12 + patch.
constexpr double mac_10_6_8 = 10.0 * 16777216 + 6 * 4096 + 8;
// Packed this way, versions order as plain numbers: 10.14 gives 167829504, above 167796744 for
// 10.6.8.
constexpr double mac_10_14 = 10.0 * 16777216 + 14 * 4096;

// The kind decides before touch does: Windows with a touch screen still gets the window pair,
// while Android without one gets no pair at all. The two macOS rows differ just in version, and
// the older one loses the window pair.
const SystemCase system_cases[] = {
    {"linux", rt::PlatformKind::linux_desktop, 0, false, {"Fullscreen", "Windowed"}, false, true},
    {"windows", rt::PlatformKind::windows, 0, true, {"Fullscreen", "Windowed"}, false, true},
    {"macos", rt::PlatformKind::macos, mac_10_14, false, {"Fullscreen", "Windowed"}, false, true},
    {"old_macos", rt::PlatformKind::macos, mac_10_6_8, false, {}, false, true},
    {"android", rt::PlatformKind::android, 0, true, {"Point#and#Click", "Joystick"}, true, false},
    {"android_no_touch", rt::PlatformKind::android, 0, false, {}, true, false},
    {"ios", rt::PlatformKind::ios, 0, true, {"Point#and#Click", "Joystick"}, false, false},
    {"win8", rt::PlatformKind::win8, 0, false, {}, false, true},
    {"uwp_touch", rt::PlatformKind::uwp, 0, true, {"Point#and#Click", "Joystick"}, false, true},
};

// MenuRooms is already a gtest Test, so the parameter comes in through WithParamInterface rather
// than a second Test base.
class SettingsSystems : public MenuRooms, public ::testing::WithParamInterface<SystemCase> {};

TEST_P(SettingsSystems, ButtonsWallsAndTitlesFollowTheSystem) {
  const SystemCase& c = GetParam();
  // The platform has to be set after SetUp, which resets it, and before enter, because the room
  // picks its buttons as it is built.
  rt::platform().kind = c.kind;
  rt::platform().version = c.version;
  rt::platform().touch = c.touch;
  android_.has_touch = c.touch;
  enter(rm_settings);

  std::set<std::string> want = with_volumes(c.pair);
  // These two appear on every system; the bonus is locked because the profile in the fresh folder
  // has nothing completed.
  want.insert({"Watch#Promo#Trailer", "???#locked#???"});
  if (c.backup) want.insert({"Import", "Export"});
  EXPECT_EQ(labels(), want);
  EXPECT_EQ(all<obj_save_file_export>().size(), c.backup ? 1u : 0u);

  // The walls follow the groups present: a pair is framed by two hedges, a
  // missing pair's place is filled by one; the same for the backup.
  int pair_walls = 0, no_pair_walls = 0, android_walls = 0, not_android_walls = 0;
  // A wall is recognised by its exact position in the table, and each comparison adds 1 or 0 to
  // its group's count. Walls that belong to no group match nothing and are ignored.
  for (obj_wall* w : all<obj_wall>())
    for (const SettingsWall& s : settings_platform_walls)
      if (w->x == s.x && w->y == s.y) {
        pair_walls += s.group == settings_wall_pair;
        no_pair_walls += s.group == settings_wall_no_pair;
        android_walls += s.group == settings_wall_android;
        not_android_walls += s.group == settings_wall_not_android;
      }
  // For example, Linux gives 2, 0, 0, 1 for the four counts, Android with touch 2, 0, 2, 0, and
  // Android without touch 0, 1, 2, 0.
  EXPECT_EQ(pair_walls, c.pair.empty() ? 0 : 2);
  EXPECT_EQ(no_pair_walls, c.pair.empty() ? 1 : 0);
  EXPECT_EQ(android_walls, c.backup ? 2 : 0);
  EXPECT_EQ(not_android_walls, c.backup ? 0 : 1);

  auto* text = rt::instance_find<obj_settings_text>(0);
  ASSERT_NE(text, nullptr);
  const std::vector<std::string> t = drawn();
  // Comparing two booleans also checks absence: a title drawn for a group the system lacks fails
  // as well.
  EXPECT_EQ(has(t, "Fullscreen or Windowed"), c.pair.count("Fullscreen") == 1);
  EXPECT_EQ(has(t, "Touchscreen Controls"), c.pair.count("Joystick") == 1);
  EXPECT_EQ(has(t, "Backup Save File"), c.backup);
  EXPECT_TRUE(has(t, "Sound Effects"));
  EXPECT_TRUE(has(t, "Music"));
  EXPECT_TRUE(has(t, "Game Settings"));
  const std::string location = "Save File Location:#" + dir_.string();
  EXPECT_EQ(has(t, location), c.location);
  if (c.location) {
    EXPECT_EQ(text->save_location, location);
    EXPECT_GT(text->save_location_width, 0);
  } else {
    // A size of -1 marks that there is no location text to measure or draw.
    EXPECT_EQ(text->save_location_width, -1);
    EXPECT_EQ(text->save_location_height, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, SettingsSystems, ::testing::ValuesIn(system_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- settings: markers from the stored settings ------------------------------

TEST_F(MenuRooms, AProfileWithoutSettingsMarksTheDefaults) {
  enter(rm_settings);
  // The defaults are the 0.75 step for both volumes, and fullscreen.
  for (const char* l : {"FX#Medium", "Music#Medium", "Fullscreen"}) EXPECT_EQ(marker(l), 1) << l;
  for (const char* l :
       {"FX#Mute", "FX#Low", "FX#High", "Music#Mute", "Music#Low", "Music#High", "Windowed"})
    EXPECT_EQ(marker(l), 0) << l;
  // Here -1 shows that the button exists without a marker; a missing one would give -99.
  EXPECT_EQ(marker("Watch#Promo#Trailer"), -1);
  EXPECT_EQ(marker("???#locked#???"), -1);
  EXPECT_EQ(button("FX#Mute")->volume, 0);
  EXPECT_EQ(button("FX#Low")->volume, 0.5);
  EXPECT_EQ(button("Music#Medium")->volume, 0.75);
  EXPECT_EQ(button("Music#High")->volume, 1);
}

TEST_F(MenuRooms, StoredVolumesCompareExactlyWithTheSteps) {
  // 0.6 lies between Low at 0.5 and Medium at 0.75. The nearest step is not chosen, so the whole
  // effects group stays unchecked. The steps themselves are exact in binary, so comparing with
  // equality works for them.
  put_setting("FX", 0.6);  // between two steps
  put_setting("Music", 0);
  put_setting("Fullscreen", 0);
  enter(rm_settings);
  for (const char* l : {"FX#Mute", "FX#Low", "FX#Medium", "FX#High"}) EXPECT_EQ(marker(l), 0) << l;
  EXPECT_EQ(marker("Music#Mute"), 1);
  EXPECT_EQ(marker("Music#Medium"), 0);
  EXPECT_EQ(marker("Fullscreen"), 0);
  EXPECT_EQ(marker("Windowed"), 1);
}

TEST_F(MenuRooms, TouchSchemeMarkersFromTheStoredChoice) {
  rt::platform().kind = rt::PlatformKind::ios;
  enter(rm_settings);
  EXPECT_EQ(marker("Joystick"), 1) << "the joystick is the default";
  EXPECT_EQ(marker("Point#and#Click"), 0);
  // The running game is ended before the stored value changes, as enter begins a new one that
  // reads it afresh.
  rt::game_shutdown();
  // 0.4 has to count as off. A plain C++ conversion to bool would make it true and leave Joystick
  // checked.
  put_setting("Touch_Joystick", 0.4);  // read as a flag
  enter(rm_settings);
  EXPECT_EQ(marker("Joystick"), 0);
  EXPECT_EQ(marker("Point#and#Click"), 1);
}

// ---- settings: the bonus button ----------------------------------------------

TEST_F(MenuRooms, BonusOpensOnlyAtFullCompletion) {
  // One coin short, 1359 of 1360, with everything else complete: the gate must not round up.
  complete_profile(1);  // 99.9 %
  enter(rm_settings);
  EXPECT_EQ(button("Bonus"), nullptr);
  dog_on("???#locked#???", 2);
  EXPECT_EQ(rt::room(), rm_settings);
  // Also rules out a room change that was asked for but has not happened yet.
  EXPECT_EQ(rt::room_pending(), -1);

  rt::game_shutdown();
  // Writes the same keys again in the same folder, this time with all 1360 coins.
  complete_profile(0);
  enter(rm_settings);
  EXPECT_EQ(button("???#locked#???"), nullptr);
  obj_button* bonus = button("Bonus");
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->display_label, "Bonus");
  // The position is copied because the button is destroyed with its room, while the lambda below
  // keeps using it until the trailer's ending room is reached.
  const double x = bonus->x, y = bonus->y;
  EXPECT_TRUE(run_until(
      [&] {
        if (rt::room() == rm_trailer_ending) return true;
        place_dog(x, y);
        return false;
      },
      3));
}

// ---- settings: actions -------------------------------------------------------

TEST_F(MenuRooms, VolumeButtonsWriteApplyAndMoveTheCheck) {
  enter(rm_settings);
  dog_on("FX#Low", 3);
  EXPECT_EQ(stored_setting("FX"), 0.5);
  // The live volume differs from the stored one: Low stores 0.5 but plays at 0.45.
  EXPECT_DOUBLE_EQ(global.audio_volume, 0.45);
  EXPECT_EQ(marker("FX#Low"), 1);
  EXPECT_EQ(marker("FX#Medium"), 0);
  EXPECT_EQ(marker("Music#Medium"), 1) << "the other group keeps its check";

  dog_on("Music#Mute", 2);
  EXPECT_EQ(stored_setting("Music"), 0);
  EXPECT_EQ(global.music_is_playing, 0);
  EXPECT_EQ(marker("Music#Mute"), 1);
  EXPECT_EQ(marker("Music#Medium"), 0);
  // Storing the music volume must leave the effects volume in the same section untouched.
  EXPECT_EQ(stored_setting("FX"), 0.5);
}

TEST_F(MenuRooms, WindowButtonsStoreAndSwitchTheWindow) {
  enter(rm_settings);
  // Fullscreen is the default, so starting with Windowed makes both presses a real change.
  dog_on("Windowed", 2);
  EXPECT_EQ(stored_setting("Fullscreen"), 0);
  EXPECT_FALSE(scr_window_fullscreen());
  EXPECT_EQ(marker("Windowed"), 1);
  EXPECT_EQ(marker("Fullscreen"), 0);
  dog_on("Fullscreen", 2);
  EXPECT_EQ(stored_setting("Fullscreen"), 1);
  EXPECT_TRUE(scr_window_fullscreen());
  EXPECT_EQ(marker("Fullscreen"), 1);
  EXPECT_EQ(marker("Windowed"), 0);
}

TEST_F(MenuRooms, TheTrailerButtonStartsTheTrailerAndBackReturnsHere) {
  enter(rm_settings);
  obj_button* b = button("Watch#Promo#Trailer");
  ASSERT_NE(b, nullptr);
  // Copied for the same reason as in the bonus test: leaving the room destroys the button.
  const double x = b->x, y = b->y;
  ASSERT_TRUE(run_until(
      [&] {
        if (rt::room() != rm_settings) return true;
        place_dog(x, y);
        return false;
      },
      3));
  EXPECT_EQ(global.trailer, 1);
  // The trailer begins with the first room of the controller's list.
  EXPECT_EQ(rt::room(), static_cast<int>(controller()->trailer_rooms[0]));
  scr_go_back(0);
  ASSERT_TRUE(run_until([] { return rt::room() == rm_settings; }, 3));
  // Going back ends the trailer mode as well as changing the room; a flag left at 1 would still
  // mark the trailer as running.
  EXPECT_EQ(global.trailer, 0);
}

TEST_F(MenuRooms, SaveTransferSetsTheDogDownOffEveryButton) {
  rt::platform().kind = rt::PlatformKind::android;
  enter(rm_settings);
  obj_button* exp = button("Export");
  ASSERT_NE(exp, nullptr);
  dog_to(exp->x, exp->y);
  obj_player* p = rt::instance_find<obj_player>(0);
  // The dog's box as it would lie at the landing spot, used below to show that it touches no
  // button there. The dog itself is left out of that search.
  const rt::OrientedBox me = p->shape_at(872, 624);
  EXPECT_NEAR(rt::phys::world().x(p->body), 872, 1e-3);
  EXPECT_NEAR(rt::phys::world().y(p->body), 624, 1e-3);
  EXPECT_FALSE(rt::world().any_overlap_shape(me, &rt::type_of<obj_button>(), p));
  // Standing there acts on nothing: the dog stays put and the room stays.
  for (int i = 0; i < 3; ++i) rt::game_step();
  EXPECT_EQ(rt::room(), rm_settings);
  // The setting is still missing from the file, so no effects volume button was pressed on the
  // way.
  EXPECT_EQ(stored_setting("FX"), -12345);
}

TEST_F(MenuRooms, ATouchScreenComingOrGoingRebuildsTheRoom) {
  rt::platform().kind = rt::PlatformKind::android;
  android_.has_touch = false;
  enter(rm_settings);
  EXPECT_EQ(button("Joystick"), nullptr);
  // Nothing tells the room about the change; the game has to notice the new answer by itself
  // within six steps. The buttons are looked up again afterwards because the rebuild replaces
  // them.
  android_.has_touch = true;
  ASSERT_TRUE(run_until([&] { return button("Joystick") != nullptr; }, 6));
  EXPECT_EQ(rt::room(), rm_settings);
  EXPECT_NE(button("Point#and#Click"), nullptr);
}

// ---- the way back and the room's resources -----------------------------------

// The ways in: the profile select's about button and the level select's
// settings button.
TEST_F(MenuRooms, TheButtonsThatLeadIn) {
  enter(rm_profile_select);
  // One step on the button is enough to ask for the room; the change itself may take up to three
  // more.
  dog_on("About &#Credits");
  ASSERT_TRUE(run_until([] { return rt::room() == rm_about; }, 3));
  ASSERT_NE(rt::instance_find<obj_about_text>(0), nullptr);
  room_goto_2(rm_level_select);
  ASSERT_TRUE(run_until([] { return rt::room() == rm_level_select; }, 3));
  dog_on("Settings");
  ASSERT_TRUE(run_until([] { return rt::room() == rm_settings; }, 3));
  EXPECT_NE(button("FX#Medium"), nullptr);
}

// The floor is one textured fan on both kinds of model storage.
TEST_F(MenuRooms, TheFloorIsOneTexturedFanOnBufferAndLegacyPlatforms) {
  // Linux stands for buffer storage and win8 for the legacy kind.
  for (rt::PlatformKind kind : {rt::PlatformKind::linux_desktop, rt::PlatformKind::win8}) {
    SCOPED_TRACE(rt::platform_kind_name(kind));
    // Each round needs a new game, because the storage kind is taken from the platform when the
    // room builds its floor.
    rt::game_shutdown();
    rt::platform().kind = kind;
    enter(rm_settings);
    auto* s = rt::instance_find<obj_settings>(0);
    ASSERT_NE(s, nullptr);
    const rt::render::Mesh* m = rt::render::mesh_get(s->mod_room_floor);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->prims.size(), 1u);
    EXPECT_EQ(m->legacy, kind == rt::PlatformKind::win8);
    if (m->legacy)
      EXPECT_EQ(m->prims[0].kind, rt::render::kTriangleFan);
    else
      EXPECT_TRUE(m->format.texcoord);
    // Four corners drawn as a fan make the two triangles of one rectangle.
    ASSERT_EQ(m->prims[0].vertices.size(), 4u);
    // A u beyond 1 runs past the edge of the texture, so the floor repeats its pattern instead of
    // stretching it once.
    EXPECT_FLOAT_EQ(m->prims[0].vertices[0].u, 9.375f);
    EXPECT_TRUE(m->prims[0].vertices[0].has_texcoord);
  }
}

TEST_F(MenuRooms, BackLeadsFromSettingsToTheLevelSelectAndFromAboutToTheProfileSelect) {
  enter(rm_settings);
  // hadge is 1 in the settings room and must be back at 0 once the level select is showing.
  EXPECT_EQ(global.hadge, 1);
  EXPECT_EQ(global.last_world, 0);
  scr_go_back(0);
  ASSERT_TRUE(run_until([] { return rt::room() == rm_level_select; }, 3));
  EXPECT_EQ(global.hadge, 0);

  room_goto_2(rm_about);
  ASSERT_TRUE(run_until([] { return rt::room() == rm_about; }, 3));
  scr_go_back(0);
  ASSERT_TRUE(run_until([] { return rt::room() == rm_profile_select; }, 3));
}

TEST_F(MenuRooms, AboutKeepsTheScreenAwakeAndFreesItsModelsOnLeaving) {
  rt::platform().kind = rt::PlatformKind::android;
  enter(rm_about);
  auto* about = rt::instance_find<obj_about>(0);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->built.size(), 10) << "nine models and the floor";
  // The request to stay awake belongs to this room: it is on here and must be off again in the
  // profile select.
  EXPECT_TRUE(android_.screen_on);
  // A model handle of 0 or more is a built model; -1 means there is none.
  EXPECT_GE(global.mod_barn, 0);
  EXPECT_GE(global.mod_simple_pine_tree_dark, 0);
  scr_go_back(0);
  ASSERT_TRUE(run_until([] { return rt::room() == rm_profile_select; }, 3));
  EXPECT_FALSE(android_.screen_on);
  // The profile select builds neither.
  EXPECT_EQ(global.mod_barn, -1);
  EXPECT_EQ(global.mod_simple_pine_tree_dark, -1);
}

// ---- the about room's texts --------------------------------------------------

TEST_F(MenuRooms, AboutTextsInEnglish) {
  enter(rm_about);
  auto* t = rt::instance_find<obj_about_text>(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->title, "About & Credits");
  EXPECT_EQ(t->developer_heading, "Game Developer");
  EXPECT_EQ(t->music_heading, "Music");
  EXPECT_EQ(t->testers_heading, "Additional Testing");
  EXPECT_EQ(t->version, "Version 1.1.0");
  // The # on both sides shows that the licence stands on a line of its own within the block.
  EXPECT_NE(t->music_block.find("#Licensed under Creative Commons: By Attribution 4.0#"),
            std::string::npos);
  EXPECT_NE(t->testers_block.find(", & "), std::string::npos);
  const std::vector<std::string> d = drawn();
  // The blocks must reach the screen exactly as stored, each as a single text.
  for (const std::string* s :
       {&t->title, &t->version, &t->developer_block, &t->music_block, &t->testers_block})
    EXPECT_TRUE(has(d, *s)) << *s;
}

TEST_F(MenuRooms, TheVersionPlateWidensForTheMacRuntimeMark) {
  enter(rm_about);
  // Copied as a number, since the shutdown below destroys the instance it comes from.
  const double plain = rt::instance_find<obj_about_text>(0)->vers_width;
  rt::game_shutdown();
  rt::platform().kind = rt::PlatformKind::macos;
  rt::platform().version = mac_10_14;
  enter(rm_about);
  auto* t = rt::instance_find<obj_about_text>(0);
  EXPECT_EQ(t->version, "Version 1.1.0 64-BIT");
  EXPECT_GT(t->vers_width, plain);
}

// ---- Spanish -----------------------------------------------------------------

TEST_F(MenuRooms, SpanishTexts) {
  // Replaces the English that SetUp stored, and must come before enter starts the game.
  put(shared_file, "Misc", "lang", lang_spanish);
  enter(rm_about);
  auto* a = rt::instance_find<obj_about_text>(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->title, "Sobre y créditos");
  EXPECT_EQ(a->developer_heading, "Desarrollador del juego");
  EXPECT_EQ(a->music_heading, "Música");
  EXPECT_EQ(a->testers_heading, "Probadores adicionales");
  // Finding the word at position 0 means the text starts with it; the number after it is left
  // open.
  EXPECT_EQ(a->version.rfind("Versión ", 0), 0u);
  EXPECT_NE(a->music_block.find("Licenciado bajo Creative Commons"), std::string::npos);
  EXPECT_NE(a->music_block.find("\" y \""), std::string::npos);
  EXPECT_NE(a->testers_block.find(" y "), std::string::npos);
  EXPECT_NE(a->developer_block.find("# © 2020"), std::string::npos)
      << "the Spanish rights line begins with a space";

  // The language has to carry over into a second room without restarting the game.
  room_goto_2(rm_settings);
  ASSERT_TRUE(run_until([] { return rt::room() == rm_settings; }, 3));
  auto* s = rt::instance_find<obj_settings_text>(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ttl_room, "Ajustes");
  EXPECT_EQ(s->ttl_window, "Pantalla completa o ventana");
  EXPECT_EQ(s->ttl_fx, "Volumen de efectos");
  EXPECT_EQ(s->ttl_music, "Volumen de música");
  EXPECT_EQ(s->save_location, "Ubicación del archivo guardado:#" + dir_.string());
  // The buttons are still found by their English labels; just the text shown is translated.
  EXPECT_EQ(button("FX#Medium")->display_label, "Efectos#medio");
  EXPECT_EQ(button("Music#Mute")->display_label, "Música#silenciada");
  EXPECT_EQ(button("Fullscreen")->display_label, "Pantalla#completa");
  EXPECT_EQ(button("Watch#Promo#Trailer")->display_label, "Ver#tráiler#promocional");
  EXPECT_EQ(button("???#locked#???")->display_label, "???#Bloqueado#???");
}

}  // namespace
