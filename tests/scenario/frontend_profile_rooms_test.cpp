// The profile select, the delete-profile room and the intro, over real save
// files in a temporary folder and the real step loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "frontend/front_rooms.hpp"
#include "frontend/intro.hpp"
#include "frontend/menu_frame.hpp"
#include "frontend/menu_objects.hpp"
#include "frontend/player_actions.hpp"
#include "frontend/profile_rooms.hpp"
#include "runtime/audio/audio.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/platform.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// Drives the front rooms through a fixture that gives each test a fresh save folder, a reset
// global state and newly built rooms. Most tests prepare files or globals first, then enter a
// room, put the dog on a button or portal and read the effects from files, globals and the pending
// room. Placing the dog runs only the button code, so a room change stays queued until it is
// applied. The intro tests add a second fixture that turns the intro on and advances it with whole
// game steps. Pointers to instances hold only for the room they were found in.
constexpr const char* shared_file = "Pobbel_the_Mottlepuff_Temp";

class ProfileRooms : public ::testing::Test {
 protected:
  // The save folder is set before anything can touch a file, and the globals are replaced before
  // the rooms are built. The intro is switched off here because it hides the buttons and portals
  // and holds the dog's body inactive; the Intro fixture turns it back on.
  void SetUp() override {
    dir_ = testsupport::make_temp_dir("pobbel-profiles");
    ASSERT_FALSE(dir_.empty());
    rt::files::set_save_dir(dir_);
    rt::game_shutdown();
    rt::platform_reset();
    global = Global{};
    global.audio_volume = 0;
    global.is_spanish = lang_english;
    global.show_intro = 0;
    rt::rooms_reset();
    scr_build_front_rooms();
  }
  // A test that stops halfway can leave a save document open, so it is closed first, while its
  // folder is still set. The folder is removed last, once the file layer no longer points to it.
  void TearDown() override {
    if (save_document_open()) scr_close_savefile(0);
    rt::game_shutdown();
    rt::rooms_reset();
    rt::platform_reset();
    global = Global{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  void put(const std::string& file, const std::string& section, const std::string& key, double v) {
    scr_open_savefile(file);
    ini_write_real2(section, key, v);
    scr_close_savefile(1);
  }
  // The odd default tells a missing key from a stored 0: a test that expects 0 fails with -12345
  // if the key was not written.
  double stored(const std::string& file, const std::string& section, const std::string& key) {
    scr_open_savefile(file);
    double v = ini_read_real(section, key, -12345);
    scr_close_savefile(0);
    return v;
  }
  bool exists(double profile) { return fs::exists(dir_ / save_profile_file_name(profile)); }
  // room_goto only queues the room and apply_pending performs the change, so the room is entered
  // without a game step having run. The dog is looked up again on each entry because it belongs to
  // the room just built.
  void enter(int room) {
    rt::game_begin();
    rt::room_goto(room);
    rt::apply_pending();
    ASSERT_EQ(rt::room(), room);
    dog_ = rt::instance_find<obj_player>(0);
    ASSERT_NE(dog_, nullptr);
  }
  // Moves the physics body along with the entity, since the body keeps a position of its own; a
  // negative index means there is no body. The button code is then called directly, so one call
  // stands for one step spent at that spot.
  void step_dog_at(double x, double y) {
    dog_->x = x;
    dog_->y = y;
    if (dog_->body >= 0) rt::phys::world().set_position(dog_->body, x, y);
    scr_player_buttons(*dog_);
  }
  // Returns the first match, or null when there is none, which the Quit test relies on.
  template <class T, class Pred>
  T* find(Pred pred) {
    T* found = nullptr;
    rt::with<T>([&](T& e) {
      if (!found && pred(e)) found = &e;
    });
    return found;
  }
  // Searches by the untranslated label, which stays the same in Spanish; the translated text is in
  // display_label.
  obj_button* button(const std::string& label) {
    return find<obj_button>([&](obj_button& b) { return b.label == label; });
  }
  obj_profile_port* port(double n) {
    return find<obj_profile_port>([&](obj_profile_port& p) { return p.profile == n; });
  }
  fs::path dir_;
  obj_player* dog_ = nullptr;
};

// The maker's jingle ends with the profile select, however far it got.
TEST_F(ProfileRooms, LeavingTheProfileSelectStopsTheMakersJingle) {
  rt::audio::init();
  enter(rm_profile_select);
  audio_play_sound_2(snd_company, 1, false);
  // Without this check the last expectation would also pass if the sound had never started.
  ASSERT_TRUE(audio_is_playing_2(snd_company));
  rt::room_goto(rm_level_select);
  rt::apply_pending();
  EXPECT_FALSE(audio_is_playing_2(snd_company));
  rt::audio::stop_all();
}

TEST_F(ProfileRooms, PortalsReadTheirFilesAndEmptyOnesShowEmpty) {
  put(save_profile_file_name(2), "LevelsComplete", "1", 1);
  // Three kinds of portal are covered: 2 has a file with an entry, 3 has a file of zero bytes, 1
  // and 4 have no file. A file that merely exists does not count as a created profile.
  std::ofstream(dir_ / save_profile_file_name(3)).close();  // there, but no line
  enter(rm_profile_select);
  EXPECT_EQ(rt::instance_number<obj_profile_port>(), 4);
  EXPECT_EQ(port(2)->profile_is_created, 1);
  EXPECT_FALSE(port(2)->completion_string.empty());
  EXPECT_EQ(port(2)->str_save_label, "Save File 2");
  for (double n : {1, 3, 4}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(port(n)->profile_is_created, 0);
    EXPECT_EQ(port(n)->str_empty, "EMPTY");
  }
}

TEST_F(ProfileRooms, SpanishTexts) {
  global.is_spanish = lang_spanish;
  enter(rm_profile_select);
  EXPECT_EQ(port(1)->str_save_label, "Archivo 1");
  EXPECT_EQ(port(1)->str_empty, "VACÍO");
  EXPECT_EQ(button("Delete a#Save File")->display_label, "Eliminar un#archivo#guardado");
  obj_profile_select_text* t = rt::instance_find<obj_profile_select_text>(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->title, "Seleccione un archivo guardado");
}

TEST_F(ProfileRooms, ChoosingAnEmptyProfileCreatesItAndOpensTheLevelSelect) {
  // Set to 0 before the choice, so that the new file can be seen to take over the setting in force
  // rather than lack the key.
  global.touch_joystick_setting = 0;
  enter(rm_profile_select);
  // Entering the room must not create the file by itself, or the later check would prove nothing
  // about the choice.
  EXPECT_FALSE(exists(4));
  obj_profile_port* p = port(4);
  step_dog_at(p->x, p->y);
  EXPECT_EQ(global.user, 4);
  EXPECT_EQ(stored(shared_file, "Misc", "LastProfile"), 4);
  EXPECT_TRUE(exists(4));
  EXPECT_EQ(stored(save_profile_file_name(4), "Settings", "Touch_Joystick"), 0);
  // Still pending, because no step has run since the dog was placed.
  EXPECT_EQ(rt::room_pending(), rm_level_select);
}

TEST_F(ProfileRooms, LanguageButtonsSwitchOnceAndRestartTheRoom) {
  enter(rm_profile_select);
  // For the language buttons, enabled is 1 on the language in use, 0 on the other and -1 on
  // Spanish while no language has been chosen.
  EXPECT_EQ(button("English")->enabled, 1);
  EXPECT_EQ(button("Español")->enabled, 0);
  obj_button* es = button("Español");
  // The position is copied because applying the room restart replaces the button, while the old
  // dog position is compared with it afterwards.
  const double x = es->x, y = es->y;
  step_dog_at(x, y);
  EXPECT_EQ(global.is_spanish, lang_spanish);
  EXPECT_EQ(stored(shared_file, "Misc", "lang"), 1);
  EXPECT_EQ(global.old_player_x, x);
  EXPECT_EQ(global.old_player_y, y);
  rt::apply_pending();
  ASSERT_EQ(rt::room(), rm_profile_select);
  // The restart built a new dog, so the pointer kept by the fixture has to be fetched again before
  // the next placement.
  dog_ = rt::instance_find<obj_player>(0);
  EXPECT_EQ(button("English")->enabled, 0);
  EXPECT_EQ(button("Español")->enabled, 1);
  // Standing on it again changes nothing more.
  put(shared_file, "Misc", "lang", 7);
  step_dog_at(button("Español")->x, button("Español")->y);
  // The 7 is a marker: a second switch to Spanish would have overwritten it with 1.
  EXPECT_EQ(stored(shared_file, "Misc", "lang"), 7);
}

TEST_F(ProfileRooms, UnsetLanguageShowsEnglishWithTheRingOnSpanish) {
  global.is_spanish = lang_unset;
  enter(rm_profile_select);
  EXPECT_EQ(button("English")->enabled, 1);
  EXPECT_EQ(button("Español")->enabled, -1);
  EXPECT_EQ(port(1)->str_empty, "EMPTY");
}

TEST_F(ProfileRooms, NoQuitButtonWhereTheGameCannotQuit) {
  rt::platform().kind = rt::PlatformKind::ios;
  enter(rm_profile_select);
  EXPECT_EQ(button("Quit"), nullptr);
  // The first game is ended before the platform is reset, since enter begins a new one and the
  // button must be judged on a freshly built room.
  rt::game_shutdown();
  rt::platform_reset();
  enter(rm_profile_select);
  EXPECT_NE(button("Quit"), nullptr);
}

TEST_F(ProfileRooms, DeleteRoomOffersOnlyExistingFilesAndDeletesAtOnce) {
  put(save_profile_file_name(1), "Coins", "Total", 5);
  put(save_profile_file_name(3), "Coins", "Total", 5);
  // The current profile is the one being deleted, the case in which global.user could be changed
  // along with the file.
  global.user = 3;
  enter(rm_delete_profile);
  std::set<std::string> labels;
  rt::with<obj_button>([&](obj_button& b) { labels.insert(b.label); });
  // Comparing the whole set also catches a button for profile 2 or 4, which have no file.
  EXPECT_EQ(labels, (std::set<std::string>{"Delete#Save File 1", "Delete#Save File 3", "Cancel"}));
  obj_button* del = button("Delete#Save File 3");
  step_dog_at(del->x, del->y);
  EXPECT_FALSE(exists(3));
  EXPECT_TRUE(exists(1));
  EXPECT_EQ(global.user, 3) << "the current profile stays until a portal is entered";
  EXPECT_EQ(rt::room_pending(), rm_profile_select);
}

TEST_F(ProfileRooms, DeleteRoomWithoutFilesHoldsOnlyCancel) {
  enter(rm_delete_profile);
  EXPECT_EQ(rt::instance_number<obj_button>(), 1);
  EXPECT_NE(button("Cancel"), nullptr);
}

// Buttons of the settings kind, set down in the profile select: the volume
// group stores its value every step and moves the check; the save transfer
// parks the dog off the buttons.
TEST_F(ProfileRooms, VolumeGroupAndSaveTransfer) {
  global.user = 2;
  enter(rm_profile_select);
  // The label is assigned after creation, so these buttons are told apart by the button code when
  // the dog stands on them, not by the room that made them.
  auto make = [](double x, const char* label, double volume, double enabled) {
    auto* b = rt::instance_create<obj_button>(x, 64);
    b->label = label;
    b->volume = volume;
    b->enabled = enabled;
    return b;
  };
  obj_button* mute = make(200, "FX#Mute", 0, 0);
  obj_button* low = make(300, "FX#Low", 0.5, 1);
  obj_button* music = make(400, "Music#High", 1, 1);
  step_dog_at(mute->x, mute->y);
  // The part before the sharp names the group and the settings key, so FX#Mute writes its volume 0
  // under FX in the file of user 2. The check moves from low to mute, within that group only.
  EXPECT_EQ(stored(save_profile_file_name(2), "Settings", "FX"), 0);
  EXPECT_EQ(mute->enabled, 1);
  EXPECT_EQ(low->enabled, 0);
  EXPECT_EQ(music->enabled, 1) << "the music group is another group";
  EXPECT_EQ(global.audio_volume, 0);

  // With -1 the button takes no part in the checks, unlike the 0 and 1 of the volume buttons.
  obj_button* out = make(600, "Export", 0, -1);
  step_dog_at(out->x, out->y);
  double x, y;
  // Reads the dog's position back after the button code has moved it from x 600 to the parking
  // place.
  ASSERT_TRUE(dog_position(x, y));
  EXPECT_NEAR(x, 872, 1e-3);
  EXPECT_NEAR(y, 624, 1e-3);
  EXPECT_EQ(dog_->dont_move_timer, 7);
}

TEST_F(ProfileRooms, CheatToggleActsOncePerVisit) {
  enter(rm_profile_select);
  auto* b = rt::instance_create<obj_button>(200, 64);
  b->label = "Ghost#Cheat#Disabled";
  step_dog_at(b->x, b->y);
  EXPECT_EQ(global.cheat_ghost, 1);
  EXPECT_EQ(b->label, "Ghost#Cheat#Enabled");
  EXPECT_EQ(b->display_label, "Ghost#Cheat#Enabled");
  EXPECT_EQ(b->safe, 0);
  // The dog has not left the button in between. Were it still armed, this second call would toggle
  // the cheat back to 0.
  step_dog_at(b->x, b->y);
  EXPECT_EQ(global.cheat_ghost, 1) << "disarmed until the dog has left every button";
}

// The intro runs with the room's own steps.
class Intro : public ProfileRooms {
 protected:
  // The base goes first, because it resets the globals and would clear the flag set here.
  void SetUp() override {
    ProfileRooms::SetUp();
    global.show_intro = 1;
  }
  obj_intro* intro() { return rt::instance_find<obj_intro>(0); }
  // True as soon as one portal or button is visible, so a false result proves that all of them are
  // hidden.
  bool choices_visible() {
    bool any = false;
    rt::with<obj_profile_port>([&](obj_profile_port& p) { any |= p.visible; });
    rt::with<obj_button>([&](obj_button& b) { any |= b.visible; });
    return any;
  }
};

TEST_F(Intro, LogosThenTheTitleWaitsAndASkipFadesItOut) {
  enter(rm_profile_select);
  ASSERT_NE(intro(), nullptr);
  EXPECT_EQ(global.zoom_out, 256);
  EXPECT_FALSE(choices_visible());
  if (dog_->body >= 0) EXPECT_FALSE(rt::phys::world().active(dog_->body));

  for (int i = 0; i < 119; ++i) rt::game_step();
  EXPECT_EQ(intro()->current_logo, logo_company);
  EXPECT_EQ(intro()->image_alpha, 1);
  rt::game_step();  // the maker's logo fades from its 120th step on
  EXPECT_NEAR(intro()->image_alpha, 0.92, 1e-9);
  // Starts at 1 for the fading step already run above. Each step takes 0.08 off: after 12 steps
  // 0.04 is left, and the 13th uses it up and brings on the title. The bound of 100 ends the loop
  // if the logo never changes.
  int fade_steps = 1;
  while (intro()->current_logo == logo_company && fade_steps < 100) {
    rt::game_step();
    ++fade_steps;
  }
  EXPECT_EQ(fade_steps, 13);
  for (int i = 0; i < 40; ++i) rt::game_step();
  EXPECT_EQ(intro()->current_logo, logo_title);
  EXPECT_EQ(intro()->image_alpha, 1) << "the title waits for a skip";
  EXPECT_EQ(global.show_intro, 1);

  // Stands for the release of a click or touch anywhere, which is what skips the waiting title.
  intro()->global_left_released();
  std::vector<double> lift;
  while (intro() && lift.size() < 100) {
    rt::game_step();
    lift.push_back(global.zoom_out);
  }
  ASSERT_EQ(lift.size(), 13u);
  // The zoom falls by 18 a step from 256: 238 after the first, 256 - 12 * 18 = 40 after the
  // twelfth. The thirteenth ends the intro and sets it to 0 instead of 22.
  EXPECT_EQ(lift.front(), 238);
  EXPECT_EQ(lift[11], 40);
  EXPECT_EQ(lift.back(), 0);
  EXPECT_EQ(global.show_intro, 0);
  EXPECT_TRUE(choices_visible());
  if (dog_->body >= 0) EXPECT_TRUE(rt::phys::world().active(dog_->body));
}

// On a wide screen the culling box is short: portals far from the dog sleep
// while the intro runs, and must still come out of it shown.
TEST_F(Intro, PortalsAndButtonsAsleepWhenItEndsAreShownToo) {
  global.ratio = 1280.0 / 720.0;
  enter(rm_profile_select);
  // The room corner farthest from every portal.
  const double w = rt::room_width(), h = rt::room_height();
  double best = -1, bx = 0, by = 0;
  for (auto [cx, cy] : {std::pair{48.0, 48.0}, {w - 48, 48.0}, {48.0, h - 48}, {w - 48, h - 48}}) {
    // The larger of the two axis distances is used because culling works with a box: a portal 100
    // across and 300 down counts as 300. For each corner the nearest portal decides, and the
    // corner with the greatest such distance wins.
    double nearest = 1e9;
    rt::with<obj_profile_port>([&](obj_profile_port& p) {
      nearest = std::min(nearest, std::max(std::abs(p.x - cx), std::abs(p.y - cy)));
    });
    if (nearest > best) best = nearest, bx = cx, by = cy;
  }
  dog_->x = bx;
  dog_->y = by;
  if (dog_->body >= 0) rt::phys::world().set_position(dog_->body, bx, by);

  // One counter bounds both loops, so a stuck intro fails the test instead of hanging it. The
  // release has to wait for the fully shown title.
  int guard = 0;
  while (!(intro()->current_logo == logo_title && intro()->image_alpha == 1) && ++guard < 400)
    rt::game_step();
  intro()->global_left_released();
  while (intro() && ++guard < 500) rt::game_step();
  ASSERT_EQ(intro(), nullptr);

  int asleep = 0, ports = 0, buttons = 0;
  // Walks the world's own instance list so that sleeping portals and buttons are counted and
  // checked too.
  for (rt::Entity* e : rt::world().instances()) {
    if (!e->alive()) continue;
    const bool port = dynamic_cast<obj_profile_port*>(e) != nullptr;
    if (!port && !dynamic_cast<obj_button*>(e)) continue;
    (port ? ports : buttons)++;
    if (!e->active()) ++asleep;
    EXPECT_TRUE(e->visible) << e->type_name() << " at " << e->x << "," << e->y;
  }
  EXPECT_EQ(ports, 4);
  EXPECT_GE(buttons, 4);
  EXPECT_GT(asleep, 0) << "the dog stood near every portal; the case is not tried";
}

TEST_F(Intro, StandsStillWhileNoLanguageIsChosen) {
  global.is_spanish = lang_unset;
  enter(rm_profile_select);
  // 200 steps are well past the 120th, where the logo would start to fade, and the 13 steps of
  // that fade.
  for (int i = 0; i < 200; ++i) rt::game_step();
  ASSERT_NE(intro(), nullptr);
  EXPECT_EQ(intro()->current_logo, logo_company);
  EXPECT_EQ(intro()->image_alpha, 1);
  EXPECT_EQ(global.zoom_out, 256);
}

TEST_F(Intro, OnlyOncePerLaunch) {
  global.show_intro = 0;
  enter(rm_profile_select);
  EXPECT_EQ(intro(), nullptr);
  EXPECT_TRUE(choices_visible());
  EXPECT_EQ(global.zoom_out, 0);
}

}  // namespace
