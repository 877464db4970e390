// What the cards draw: titles, bodies and buttons in both languages, and
// which buttons each card shows, read from the renderer's record of the
// last frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "presentation/cards_draw.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/options.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/sim.hpp"

namespace {

// A folder of this process's own: other runs of the suite may share /tmp.
std::filesystem::path unique_test_dir() {
  // current_test_info is null when no test is running, so this works from SetUp but not from
  // SetUpTestSuite. The title test, for example, gets pobbel_CardText_TitlesByCardAndLevel_
  // followed by the process id.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::temp_directory_path() /
         ("pobbel_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
          std::to_string(::getpid()));
}

// The titles below count seven levels to a world: (10 - 1) / 7 + 1 = 2 and (10 - 1) % 7 + 1 = 3.
// Level 49 likewise gives world 7, level 7.
constexpr int kLevelRoom = 21;  // level 10: world 2, third level

// Swaps the room's own contents for a couch that carries the level number and a dog. No hazard is
// placed, which the expected hazard count of 0 rests on.
void place_level_10() {
  rt::RoomRecord& r = rt::rooms()[kLevelRoom];
  r.placements.clear();
  r.hook = nullptr;
  rt::Placement couch;
  couch.type = "obj_couch";
  couch.x = 300;
  couch.y = 100;
  couch.settings.push_back({"level", 10});
  rt::Placement dog;
  dog.type = "obj_player";
  dog.x = 200;
  dog.y = 300;
  r.placements = {couch, dog};
}

class CardText : public ::testing::Test {
 protected:
  // Added once for the whole suite; in SetUp it would be added again before each test.
  static void SetUpTestSuite() { rt::add_game_setup(place_level_10); }
  void SetUp() override {
    dir_ = unique_test_dir();
    // A process id can come round again, so a folder left by a broken-off run is emptied first. A
    // language stored in it would spoil the first-start test.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    rt::set_save_dir_override(dir_.string());
  }
  void TearDown() override {
    rt::set_save_dir_override("");
    std::filesystem::remove_all(dir_);
  }
  // Must come before texts_after, whose run takes the language from the save folder. A failed
  // ASSERT here leaves only this helper, and the calling test goes on.
  void store_language(int lang) {
    ASSERT_TRUE(rt::files::write_text(
        save_shared_file, rt::files::base64_encode("[Misc]\nlang=" + std::to_string(lang) + "\n")));
  }
  // The texts of the last frame drawn after `steps` steps in `room`.
  std::vector<std::string> texts_after(int room, long steps) {
    rt::SimOptions o;
    std::string error;
    std::vector<std::string> args = {"--save-dir", dir_.string(), "--steps", std::to_string(steps)};
    // A negative room leaves --room out, so the run takes the game's own start.
    if (room >= 0) {
      args.push_back("--room");
      args.push_back(std::to_string(room));
    }
    EXPECT_TRUE(rt::sim_parse_args(args, o, error)) << error;
    std::ostringstream out, err;
    EXPECT_EQ(rt::sim_run(o, out, err), 0) << err.str();
    std::vector<std::string> t;
    for (const auto& d : rt::render::draw_log().texts) t.push_back(d.text);
    return t;
  }
  // Compares whole strings, so the title "W2:L3 Start" does not pass for the button "Start".
  static bool has(const std::vector<std::string>& t, const std::string& s) {
    return std::find(t.begin(), t.end(), s) != t.end();
  }
  std::filesystem::path dir_;
};

TEST_F(CardText, LanguageCardAtFirstStart) {
  auto t = texts_after(-1, 3);
  EXPECT_TRUE(has(t, "Text Language/Idioma de texto"));
  EXPECT_TRUE(has(t, "English"));
  EXPECT_TRUE(has(t, "Espa\xc3\xb1ol"));
  EXPECT_EQ(global.display_resume, 1);
  EXPECT_EQ(global.display_restart, 1);
  EXPECT_EQ(global.display_exit, 0);
}

TEST_F(CardText, LevelStartCardInBothLanguages) {
  struct Case {
    int lang;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {0, {"W2:L3 Start", "Hazard Count: 0", "Start", "Exit Level"}},
      {1, {"Nivel: M2:N3", "Peligros: 0", "Empezar", "Salir"}},
  };
  for (const Case& k : cases) {
    store_language(k.lang);
    auto t = texts_after(kLevelRoom, 5);
    for (const std::string& s : k.texts) EXPECT_TRUE(has(t, s)) << s;
    // With four different strings found, a count of four rules out an extra text or one drawn
    // twice.
    EXPECT_EQ(t.size(), k.texts.size());
    // Start takes the middle place, Exit Level the bottom; no middle button.
    EXPECT_EQ(global.display_resume, 1);
    EXPECT_EQ(global.display_restart, 0);
    EXPECT_EQ(global.display_exit, 1);
  }
}

TEST_F(CardText, TitlesByCardAndLevel) {
  // card_title is called directly on a local controller, so the titles are checked without running
  // a room or drawing a frame.
  obj_controller c;
  struct Case {
    double type, level, lang;
    const char* title;
  };
  const Case cases[] = {
      {pause_menu, 10, 0, "Game Paused"},
      {pause_menu, 10, 1, "Pausa"},
      {pause_game_over, 10, 0, "Game Over"},
      {pause_game_over, 10, 1, "Juego terminado"},
      {pause_level_finished, 10, 0, "W2:L3 Finished"},
      {pause_level_finished, 10, 1, "M2:N3 Acabado"},
      {pause_level_finished, 0, 0, "Finished"},
      {pause_level_finished, 0, 1, "Nivel acabado"},
      {pause_level_start, 0, 1, "Tutorial"},
      {pause_level_start, level_bonus_area, 0, "Bonus Area"},
      {pause_level_start, level_bonus_area, 1, "\xc3\x81rea de extras"},
      {pause_level_start, 49, 0, "W7:L7 Start"},
  };
  // The language flag is global and outlives the test. The loop uses EXPECT, so a wrong title
  // still reaches the line that puts the flag back.
  const double saved = global.is_spanish;
  for (const Case& k : cases) {
    c.pause_type = k.type;
    c.level = k.level;
    global.is_spanish = k.lang;
    EXPECT_EQ(card_title(c), k.title) << k.type << " " << k.level;
  }
  global.is_spanish = saved;
}

}  // namespace
