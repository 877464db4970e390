// The save export and import of the settings room on Android, on the real
// game loop with real save files in a temporary folder, a scripted Android
// extension and the message boxes caught by a dialog handler.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/android_extension.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "engine/save_store.hpp"
#include "frontend/menu_objects.hpp"
#include "frontend/save_export.hpp"
#include "runtime/device.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/platform.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// Runs the settings room's export and import on the real game loop, with a fake Android extension
// in place of the file picker. A test stores the language, may write a profile, starts the game
// and walks it into the settings room. It then presses a button or raises the import event, and
// steps the loop so that the picker's reply is handled. Messages and questions land in two lists,
// and the profile file is compared as raw text to see whether it changed.
constexpr const char* shared_file = "Pobbel_the_Mottlepuff_Temp";

// The id is what ties an answer to its question, so it is kept beside the text.
struct Question {
  int id;
  std::string text;
};

class SaveTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::make_temp_dir("pobbel-export");
    ASSERT_FALSE(dir_.empty());
    rt::files::set_save_dir(dir_);
    rt::game_shutdown();
    rt::platform_reset();
    global = Global{};
    rt::rooms_reset();
    rt::run_game_setup();
    rt::install_services();
    rt::platform().kind = rt::PlatformKind::android;
    // The extension and the dialog handler both refer to this fixture, so TearDown has to detach
    // them before it is destroyed. The platform is set to Android after the reset, which would
    // otherwise undo it.
    android_set_extension(&android_);
    rt::device::set_dialog_handler({[this](const std::string& m) { messages_.push_back(m); },
                                    [this](int id, const std::string& q) {
                                      questions_.push_back({id, q});
                                    }});
  }
  void TearDown() override {
    if (save_document_open()) scr_close_savefile(0);
    rt::game_shutdown();
    rt::rooms_reset();
    rt::platform_reset();
    android_set_extension(nullptr);
    rt::device::set_dialog_handler({});
    global = Global{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  // Written to the shared file rather than to global, so that the game's own start reads it. Call
  // it before enter_settings.
  void language(double lang) {
    scr_open_savefile(shared_file);
    ini_write_real2("Misc", "lang", lang);
    scr_close_savefile(1);
  }
  // Tests the condition before each step and once more after the last, so with a limit of 3 a
  // change made by the third step still counts.
  template <class F>
  bool run_until(F&& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      rt::game_step();
    }
    return done();
  }
  void enter_settings() {
    rt::game_begin();
    ASSERT_TRUE(run_until([] { return rt::room() == rm_profile_select; }, 20));
    // The user is set before the settings room is entered, because the exporter builds its display
    // name, with the profile number and completion, on entry.
    global.user = 1;
    room_goto_2(rm_settings);
    ASSERT_TRUE(run_until([] { return rt::room() == rm_settings; }, 3));
    // The pointer is good for as long as the settings room lasts; an accepted import restarts the
    // game and removes the object.
    exporter_ = rt::instance_find<obj_save_file_export>(0);
    ASSERT_NE(exporter_, nullptr);
  }
  // The dog runs onto a button; the outcome is read two steps later.
  void press(const std::string& label) {
    obj_button* b = nullptr;
    rt::with<obj_button>([&](obj_button& o) {
      if (o.label == label) b = &o;
    });
    ASSERT_NE(b, nullptr) << label;
    obj_player* p = rt::instance_find<obj_player>(0);
    ASSERT_NE(p, nullptr);
    // The body is what gets moved here, and the following steps bring the dog's own position and
    // the button code into line with it.
    rt::phys::world().set_position(p->body, b->x, b->y);
    for (int i = 0; i < 3; ++i) rt::game_step();
  }
  // Gives the encoded text as it lies on disk, so that comparisons are byte for byte and not by
  // value.
  std::string profile_text() { return rt::files::read_text(save_profile_file_name(1)); }
  // A save file as the game writes it, with its mark unless told otherwise.
  static std::string save_text(const std::string& ini) { return rt::files::base64_encode(ini); }
  // The input must end in a line break, or the section header would be joined to its last line.
  // For "[Coins]\nTotal=5\n" the result has the mark as a second section after the coins.
  std::string marked(const std::string& ini) {
    return ini + "[Other]\n" + global.str_valid_check + "=1\n";
  }

  fs::path dir_;
  FakeAndroidExtension android_;
  obj_save_file_export* exporter_ = nullptr;
  std::vector<std::string> messages_;
  // Nothing clears this list within a test, so its indexes keep counting through several imports.
  std::vector<Question> questions_;
};

TEST_F(SaveTransfer, ExportWritesAProfileNeverSavedAndHandsOverItsText) {
  language(lang_english);
  // The fake gives this reply to an export as well. A cancelled picker is silent, which is why no
  // message is expected below.
  android_.imported = "canceled";
  enter_settings();
  // Shows that the file found after the press comes from the export and not from entering the
  // room.
  EXPECT_FALSE(fs::exists(dir_ / save_profile_file_name(1)));
  press("Export");
  ASSERT_TRUE(fs::exists(dir_ / save_profile_file_name(1)));
  EXPECT_EQ(android_.exported_text, profile_text());
  scr_open_savefile(save_profile_file_name(1));
  EXPECT_EQ(ini_read_real("Other", global.str_valid_check, -99), 1);
  scr_close_savefile(0);
  ASSERT_FALSE(android_.calls.empty());
  bool titled = false;
  // The calls are searched for the title instead of compared in full, since the extension may be
  // called for other things too.
  for (const auto& c : android_.calls)
    titled |= c == "export_file Pobbel the Mottlepuff Save File 1 (0%) 0";
  EXPECT_TRUE(titled);
  EXPECT_TRUE(messages_.empty()) << "only a missing picker is told";
}

TEST_F(SaveTransfer, ExportWithoutAPickerSaysSoInSpanishWithTheCompletionOfTheEntry) {
  language(lang_spanish);
  // One level of 50 is one of six equal parts of the completion: 1/50 / 6 = 0.33 %, shown as 0,3%
  // in Spanish. It must be saved before the room is entered, where the exporter reads it.
  scr_open_savefile(save_profile_file_name(1));
  ini_write_real2("LevelsComplete", "1", 1);  // 0.3 %
  scr_close_savefile(1);
  android_.imported = "noSAF";
  enter_settings();
  EXPECT_EQ(exporter_->str_display_save_name, "Pobbel the Mottlepuff Archivo Guardado 1 (0,3%)");
  press("Export");
  ASSERT_EQ(messages_.size(), 1u);
  // rfind with position 0 can match only at the start, so a result of 0 means the message begins
  // with this text.
  EXPECT_EQ(messages_[0].rfind("La función de exportación / importación no es compatible", 0), 0u);
  // "#" breaks the box's lines: the blank line before the reason.
  EXPECT_NE(messages_[0].find("dispositivo.\n\n"), std::string::npos) << messages_[0];
  EXPECT_EQ(messages_[0].find('#'), std::string::npos) << messages_[0];
}

TEST(MessageBox, SharpsBreakLinesAndAnEscapedOneStays) {
  std::vector<std::string> shown;
  rt::device::set_dialog_handler({[&](const std::string& m) { shown.push_back(m); }, nullptr});
  show_message_async_2("One.##Two#Three \\#4");
  // The handler refers to the local list, so it is removed before that list goes out of scope.
  rt::device::set_dialog_handler({});
  ASSERT_EQ(shown.size(), 1u);
  // Each plain sharp becomes one line break, so two in a row leave a blank line. The backslash
  // before the last one is dropped and the sharp is kept.
  EXPECT_EQ(shown[0], "One.\n\nTwo\nThree #4");
}

TEST_F(SaveTransfer, ImportOutcomesThatChangeNothing) {
  language(lang_english);
  // A valid, marked profile with 5 coins, so that any unwanted write shows up as a difference.
  const std::string before = save_text(marked("[Coins]\nTotal=5\n"));
  struct Case {
    const char* picked;
    const char* message;  // "" for none
  };
  const Case cases[] = {
      {"empty", ""},
      {"canceled", ""},
      {"error", "The file could not be loaded."},
      {"noSAF", "The export/import feature is not supported on your device."},
      {"not base64 at all", "The file is not a valid save file for this game! No changes made."},
  };
  ASSERT_TRUE(rt::files::write_text(save_profile_file_name(1), before));
  enter_settings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picked);
    messages_.clear();
    android_.imported = c.picked;
    // Raises the import request directly, which lets the cases follow each other without moving
    // the dog off the button and back.
    exporter_->event_user(1);
    for (int i = 0; i < 3; ++i) rt::game_step();
    if (*c.message) {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0].rfind(c.message, 0), 0u);
    } else {
      EXPECT_TRUE(messages_.empty());
    }
    // None of these replies may reach the question, since a yes to it would replace the profile.
    EXPECT_TRUE(questions_.empty());
    EXPECT_EQ(profile_text(), before);
  }
  // A file of ours, without the mark.
  messages_.clear();
  // Decodes properly and holds a real section, so only the missing mark can be the reason for the
  // refusal.
  android_.imported = save_text("[Coins]\nTotal=900\n");
  exporter_->event_user(1);
  for (int i = 0; i < 3; ++i) rt::game_step();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind("The file is not a valid save file", 0), 0u);
  EXPECT_EQ(profile_text(), before);
  // A file of ours, marked, but over the reader's line limit: written as it
  // stands it would read as no profile at all, so it is refused before the
  // question and the profile stays.
  messages_.clear();
  std::string huge = save_text(marked("[Coins]\nTotal=900\n"));
  // The breaks follow the encoded text and leave it intact, so the number of lines alone makes the
  // difference.
  huge.append(save_max_lines + 1, '\n');  // a million empty lines after it: one too many
  android_.imported = huge;
  exporter_->event_user(1);
  for (int i = 0; i < 3; ++i) rt::game_step();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind("The file is not a valid save file", 0), 0u);
  EXPECT_TRUE(questions_.empty());
  EXPECT_EQ(profile_text(), before);
}

TEST_F(SaveTransfer, ImportAsksWithTheFilesCompletionAndOnlyYesReplacesTheProfile) {
  language(lang_english);
  const std::string before = save_text(marked("[Coins]\nTotal=5\n"));
  ASSERT_TRUE(rt::files::write_text(save_profile_file_name(1), before));
  enter_settings();
  // 77 coins against the 5 of the current profile, so the two texts cannot be equal by chance.
  const std::string picked = save_text(marked("[Coins]\nTotal=77\n"));
  android_.imported = picked;
  press("Import");
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].text.rfind("The save file you selected has completed 0%. Importing", 0),
            0u);
  // The exporter remembers the id of the question it is waiting on and goes back to -1 once that
  // is answered.
  EXPECT_EQ(exporter_->dlgImport, questions_[0].id);
  rt::device::answer_question(questions_[0].id, false);
  // The answer is acted on in the loop, so a step has to run before its outcome can be read.
  rt::game_step();
  EXPECT_EQ(exporter_->dlgImport, -1);
  EXPECT_EQ(profile_text(), before);

  // Two requests in a row: only the second question's answer acts.
  exporter_->event_user(1);
  for (int i = 0; i < 3; ++i) rt::game_step();
  exporter_->event_user(1);
  for (int i = 0; i < 3; ++i) rt::game_step();
  ASSERT_EQ(questions_.size(), 3u);
  // Question 0 was answered with no, and question 1 was replaced by question 2 before any answer.
  // A yes to question 1 therefore matches no awaited id, and neither the profile nor the room
  // changes.
  rt::device::answer_question(questions_[1].id, true);
  rt::game_step();
  EXPECT_EQ(profile_text(), before);
  EXPECT_EQ(rt::room(), rm_settings);
  rt::device::answer_question(questions_[2].id, true);
  rt::game_step();
  EXPECT_EQ(profile_text(), picked) << "the picked text, byte for byte";
  // The whole game starts again from its first room.
  EXPECT_TRUE(run_until([] { return rt::room() == rm_profile_select; }, 20));
  EXPECT_EQ(rt::instance_find<obj_save_file_export>(0), nullptr);
}

TEST_F(SaveTransfer, TheQuestionInSpanishCarriesADecimalComma) {
  language(lang_spanish);
  enter_settings();
  android_.imported = save_text(marked("[LevelsComplete]\n1=1\n"));  // 0.3 %
  exporter_->event_user(1);
  for (int i = 0; i < 3; ++i) rt::game_step();
  ASSERT_EQ(questions_.size(), 1u);
  // No profile was saved in this test, so the 0,3% can come only from the picked file with its one
  // completed level.
  EXPECT_NE(questions_[0].text.find("completado el 0,3%."), std::string::npos);
}

}  // namespace
