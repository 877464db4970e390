// Start-up through pobbel-sim: the shared file decides between the language
// card and a straight move to the profile select; stored values are clamped.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/files/files.hpp"
#include "runtime/options.hpp"
#include "runtime/room.hpp"
#include "runtime/sim.hpp"
#include "runtime/world.hpp"
#include "support/temp_dir.hpp"

namespace {

// Plays the simulated game against a fresh temporary save directory and checks what it leaves in
// the globals, the current room and the controller. A test writes the INI files it needs, then
// calls run, which turns its arguments into command-line options and plays a number of steps. The
// files have to be written before run, because start-up is when they are read. Runs within one
// test share the directory, so a file written for one is still there for the next.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::make_test_temp_dir("pobbel");
    ASSERT_FALSE(dir_.empty());
    rt::set_save_dir_override(dir_.string());
  }
  void TearDown() override {
    rt::set_save_dir_override("");
    std::filesystem::remove_all(dir_);
  }
  // A save file as the game stores it: the INI text, base64-wrapped.
  void write_save(const std::string& name, const std::string& ini) {
    ASSERT_TRUE(rt::files::write_text(name, rt::files::base64_encode(ini)));
  }
  // Leaves `--room` out unless `extra` brings it, so by default the game takes its own way through
  // start-up. A bad option is reported with EXPECT_TRUE, since gtest's fatal ASSERT forms need a
  // function that returns void. The error text goes to err_, which a caller can stream into its
  // ASSERT: the message is built after run has returned.
  int run(long steps, const std::string& script = "", std::vector<std::string> extra = {}) {
    rt::SimOptions o;
    std::string error;
    std::vector<std::string> args = {"--save-dir", dir_.string(), "--steps", std::to_string(steps)};
    args.insert(args.end(), extra.begin(), extra.end());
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

TEST_F(StartupTest, FirstStartWithNoFilesAsksForTheLanguage) {
  ASSERT_EQ(run(1), 0) << err_;
  // Up from the first step, over room 0 and on into the profile select.
  EXPECT_EQ(global.pause, 1);
  obj_controller* c = controller();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->pause_type, pause_language_prompt);
  // Nothing is highlighted yet, so Enter has no button to choose; the next test therefore taps it
  // twice.
  EXPECT_EQ(c->selected_btn, pause_btn_none);
  EXPECT_EQ(global.message_text, "Text Language/Idioma de texto");
  EXPECT_EQ(global.message_title, "");
  EXPECT_EQ(global.message_button, "English");
  // The two escapes are the UTF-8 bytes of the n with a tilde. The second one ends before "ol"
  // because "o" is not a hex digit.
  EXPECT_EQ(c->message_button_2, "Espa\xc3\xb1ol");
  EXPECT_EQ(global.is_spanish, lang_unset);
  EXPECT_EQ(rt::room(), rm_profile_select);
  EXPECT_EQ(global.pause, 1);
  // Nothing is written during start-up.
  EXPECT_FALSE(rt::files::file_exists(save_shared_file));
}

TEST_F(StartupTest, ChoosingEnglishStoresTheLanguageAndRestartsTheRoom) {
  // The card is ready ten end-steps after it rose, then waits two more steps.
  const std::string script =
      "20 key_down 13\n21 key_up 13\n"   // highlights English
      "24 key_down 13\n25 key_up 13\n";  // chooses it
  ASSERT_EQ(run(30, script), 0) << err_;
  EXPECT_EQ(global.is_spanish, lang_english);
  EXPECT_EQ(global.pause, 0);
  EXPECT_EQ(rt::room(), rm_profile_select);
  // The write comes with the choice: one step into a fresh start the file is still absent, as the
  // test above checks.
  EXPECT_TRUE(rt::files::file_exists(save_shared_file));
}

TEST_F(StartupTest, StoredLanguageGoesStraightToTheProfileSelect) {
  write_save(std::string(save_shared_file), "[Misc]\nlang=1\nshow_pause_button=0.5\n");
  ASSERT_EQ(run(2), 0) << err_;
  EXPECT_EQ(global.pause, 0);
  EXPECT_EQ(global.is_spanish, lang_spanish);
  // The stored 0.5 must arrive as a whole 1, not as the fraction.
  EXPECT_EQ(global.show_pause_button, 1);
  EXPECT_EQ(rt::room(), rm_profile_select);
}

TEST_F(StartupTest, AskingForRoomZeroIsAPlainStartWithOneController) {
  write_save(std::string(save_shared_file), "[Misc]\nlang=0\n");
  ASSERT_EQ(run(30, "", {"--room", "0"}), 0) << err_;
  EXPECT_EQ(rt::room(), rm_profile_select);
  // A plain start passes through room 0 anyway, so naming it must not add a second controller to
  // the one that start-up makes.
  EXPECT_EQ(rt::instance_number<obj_controller>(), 1);
}

TEST_F(StartupTest, RoomAndProfileOptionsEnterTheRoomAsThatProfile) {
  write_save(std::string(save_shared_file), "[Misc]\nlang=0\n");
  struct Case {
    int room;
    const char* profile;
    double user, show_intro;
  };
  // Past the profile select the logo intro counts as seen; the profile
  // select itself still shows it.
  const Case cases[] = {{rm_profile_select, "2", 2, 1},
                        {rm_settings, "3", 3, 0},
                        {rm_level_select, "4", 4, 0},
                        {rm_about, nullptr, 0, 0}};
  for (const Case& k : cases) {
    std::vector<std::string> extra = {"--room", std::to_string(k.room)};
    // With a null profile the option is not passed at all, and the user is then expected to be 0.
    if (k.profile) extra.insert(extra.end(), {"--profile", k.profile});
    // Zero steps: the checks see the state as entering the room left it, before a step could lead
    // elsewhere.
    ASSERT_EQ(run(0, "", extra), 0) << err_;
    EXPECT_EQ(rt::room(), k.room);
    EXPECT_EQ(global.user, k.user) << "room " << k.room;
    EXPECT_EQ(global.show_intro, k.show_intro) << "room " << k.room;
  }
}

TEST_F(StartupTest, StoredValuesAreClampedOrDefaulted) {
  struct Case {
    const char* lang;
    double expected;
  };
  // Results stay within -1 to 1 and are whole: 0.3 drops to 0, 5 is cut to 1 and -7 is raised to
  // -1. Text that is no number gives -1, and so does 1e999, which is too large for a double.
  const Case cases[] = {{"0.3", 0}, {"5", 1}, {"-7", -1}, {"abc", -1}, {"", -1}, {"1e999", -1}};
  for (const Case& k : cases) {
    write_save(std::string(save_shared_file), std::string("[Misc]\nlang=") + k.lang + "\n");
    ASSERT_EQ(run(1), 0) << err_;
    EXPECT_EQ(global.is_spanish, k.expected) << "lang=" << k.lang;
    // A value that ends as unset brings the language card up just as a missing file does, while 5,
    // once cut to 1, counts as a choice and raises no card.
    EXPECT_EQ(global.pause, k.expected == lang_unset ? 1 : 0) << "lang=" << k.lang;
  }
}

TEST_F(StartupTest, LastProfileSettingsApplyInTheFirstStep) {
  // "LastProfile" 9 reads profile 4's file; its effects volume is off.
  write_save(std::string(save_shared_file), "[Misc]\nlang=0\nLastProfile=9\n");
  write_save(save_profile_file_name(4), "[Settings]\nFX=0\nMusic=0.5\n");
  ASSERT_EQ(run(1), 0) << err_;
  EXPECT_EQ(global.audio_volume, 0);
  // A missing "LastProfile" reads the profile-0 file: every default.
  write_save(std::string(save_shared_file), "[Misc]\nlang=0\n");
  ASSERT_EQ(run(1), 0) << err_;
  // Profile 4's file with FX=0 is still on disk, so a volume above zero shows that it was not read
  // this time and that the 0 of the first run did not linger.
  EXPECT_GT(global.audio_volume, 0);
  EXPECT_EQ(global.use_touch_joystick, 0);  // no touch screen here
}

TEST_F(StartupTest, TablesAreFilledBeforeTheFirstRoom) {
  ASSERT_EQ(run(1), 0) << err_;
  double sum = 0;
  for (double t : global.time_challenges) sum += t;
  // The sum catches a single wrong entry anywhere in the table; the three entries below catch a
  // shift in order, which would leave the sum as it is.
  EXPECT_EQ(sum, 1056);
  EXPECT_EQ(global.time_challenges[0], 20);
  EXPECT_EQ(global.time_challenges[36], 4);
  EXPECT_EQ(global.time_challenges[45], 87);
  EXPECT_GE(global.txt_stone, 0);
  EXPECT_GE(global.txt_wall, 0);
  EXPECT_GE(global.txt_water[16], 0);
  EXPECT_GE(global.txt_food[5], 0);
  EXPECT_GE(global.mod_pobbel_body, 0);
  EXPECT_GE(global.mod_arrow, 0);
  EXPECT_GE(global.mod_flat, 0);
  EXPECT_GE(global.mod_wind, 0);
  EXPECT_GE(global.mod_sdw_switch_activated, 0);
}

}  // namespace
