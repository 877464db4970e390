// The tutorial played as a player would: from the level start card right
// along the course over the lever, through the gate, the coins, the foods,
// the scroll's fact card and the vases, past the bomb pile to the couch;
// then level 0 in the save file. And the signs in both languages.
#include "frontend/tutorial.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "presentation/hud.hpp"
#include "runtime/files/files.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/script.hpp"
#include "runtime/loop.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/font.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "world/bombs.hpp"
#include "world/breakables.hpp"
#include "world/coin.hpp"
#include "world/collectable.hpp"
#include "world/couch.hpp"
#include "world/fire.hpp"
#include "world/gate.hpp"
#include "world/scroll.hpp"
#include "world/switch.hpp"

namespace fs = std::filesystem;
namespace r = rt::render;

namespace {

constexpr int key_enter = 13;
constexpr int key_pause = 80;

class Tutorial : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pobbel-tutorial-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    rt::files::set_save_dir(dir_);
    rt::game_shutdown();
    rt::rooms_reset();
    rt::platform_reset();
    rt::install_services();
    ASSERT_TRUE(rt::input::init());
    rt::input::reset();
    global = Global{};
    rt::run_game_setup();
  }
  void TearDown() override {
    if (save_document_open()) scr_close_savefile(0);
    rt::game_shutdown();
    rt::rooms_reset();
    rt::input::reset();
    rt::platform_reset();
    global = Global{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  void input(const std::string& lines) {
    std::vector<rt::input::ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(rt::input::parse_script(lines, events, error)) << error;
    for (const auto& e : events) rt::input::apply_script_event(e);
  }
  void press(int key) {
    input("0 key_down " + std::to_string(key) + "\n");
    rt::game_step();
    input("0 key_up " + std::to_string(key) + "\n");
    rt::game_step();
  }
  bool until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      rt::game_step();
    }
    return done();
  }
  double stored(const std::string& section, const std::string& key, double def = -12345) {
    scr_open_savefile(save_profile_file_name(global.user));
    double v = ini_read_real(section, key, def);
    scr_close_savefile(0);
    return v;
  }
  void enter_tutorial(double spanish = 0) {
    rt::game_begin();
    ASSERT_NE(controller(), nullptr);
    global.user = 1;
    global.show_intro = 0;
    global.is_spanish = spanish;
    rt::room_goto(rm_tutorial);
    rt::apply_pending();
    ASSERT_EQ(rt::room(), rm_tutorial);
  }
  obj_tutorial* signs() { return rt::instance_find<obj_tutorial>(0); }
  fs::path dir_;
};

TEST_F(Tutorial, TheCourseFromTheStartToTheCouch) {
  enter_tutorial();
  EXPECT_EQ(global.coins_level_total, 20);
  EXPECT_EQ(rt::instance_number<obj_coin>(), 20);
  std::vector<double> foods;
  rt::with<obj_collectable>([&](obj_collectable& c) { foods.push_back(c.food); });
  EXPECT_EQ(foods, (std::vector<double>{1, 0, 2, 3}));
  ASSERT_NE(rt::instance_find<obj_couch>(0), nullptr);
  EXPECT_EQ(rt::instance_find<obj_couch>(0)->level, 0);
  EXPECT_EQ(rt::instance_find<obj_scroll>(0)->number, 1);
  EXPECT_EQ(rt::instance_find<obj_bomb_pile>(0)->point, 45);
  ASSERT_EQ(rt::instance_number<obj_fire_pipe>(), 1);
  EXPECT_EQ(rt::instance_find<obj_fire_pipe>(0)->turn, 2);
  EXPECT_EQ(rt::instance_find<obj_fire_pipe>(0)->may_hide_walls, 0);

  // The start card hides the signs; Start shows them.
  ASSERT_TRUE(until([&] { return global.pause == 1; }, 10));
  ASSERT_NE(signs(), nullptr);
  EXPECT_FALSE(signs()->visible);
  press(key_enter);
  ASSERT_TRUE(until([&] { return global.pause == 0; }, 30));
  EXPECT_TRUE(signs()->visible);

  // Over the lever: the gate sinks away; on through the coins and foods to
  // the scroll's fact card.
  input("0 key_down 39\n");
  ASSERT_TRUE(until([&] { return global.pause == 1; }, 600));
  EXPECT_EQ(controller()->pause_type, pause_message);
  EXPECT_EQ(global.display_fact, 1);
  EXPECT_FALSE(signs()->visible) << "the signs hide under a card";
  rt::with<obj_switch>([](obj_switch& s) { EXPECT_EQ(s.activated, 1); });
  EXPECT_EQ(rt::instance_number<obj_gate>(), 0);
  EXPECT_EQ(global.coins_level, 20);
  obj_player* dog = rt::instance_find<obj_player>(0);
  ASSERT_NE(dog, nullptr);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(dog->food[f], 1) << f;
  input("0 key_up 39\n");
  press(key_enter);
  ASSERT_TRUE(until([&] { return global.pause == 0; }, 30));
  EXPECT_TRUE(signs()->visible);

  // Through the vases and past the bomb pile to the couch.
  input("0 key_down 39\n");
  ASSERT_TRUE(until([&] { return global.pause == 1; }, 600));
  EXPECT_EQ(controller()->pause_type, pause_level_finished);
  EXPECT_EQ(rt::instance_number<obj_vase>(), 0) << "every vase broke on the way";
  input("0 key_up 39\n");

  EXPECT_EQ(stored("LevelsComplete", level_key(0)), 1);
  EXPECT_EQ(stored("Coins", level_key(0)), 20);
  EXPECT_EQ(stored("Facts", "1"), 1);
}

TEST_F(Tutorial, SignsInBothLanguagesMeasuredInTheirFont) {
  for (double spanish : {0.0, 1.0}) {
    SCOPED_TRACE(spanish);
    enter_tutorial(spanish);
    obj_tutorial* t = signs();
    ASSERT_NE(t, nullptr);
    for (int k = 0; k < tutorial_sign_count; ++k) {
      EXPECT_EQ(t->titles[k], tutorial_sign_text(k, spanish == 1)) << k;
      EXPECT_DOUBLE_EQ(t->titles_w[k], r::text_width(fnt_medium(), t->titles[k])) << k;
      EXPECT_DOUBLE_EQ(t->titles_h[k], r::text_height(fnt_medium(), t->titles[k]) + 8) << k;
    }
    const double line = r::font_line_height(fnt_medium());
    ASSERT_GT(line, 0);
    EXPECT_GT(t->titles_w[0], 0);
    if (spanish == 1) {
      EXPECT_EQ(t->titles[0], "Tire de la palanca#para abrir la puerta.");
      EXPECT_EQ(t->titles[7],
                "Ve al sof\xC3\xA1 para terminar.#Intenta superar el tiempo del#"
                "desaf\xC3\xADo para conseguir el trofeo.");
      EXPECT_NEAR(t->titles_h[0], 2 * line + 8, 0.5) << "two lines, a taller plate";
    } else {
      EXPECT_EQ(t->titles[0], "Pull the lever to open the gate.");
      EXPECT_EQ(t->titles[1], "Buy stuff with coins.");
      EXPECT_NEAR(t->titles_h[0], line + 8, 0.5);
      EXPECT_NEAR(t->titles_h[6], 5 * line + 8, 0.5) << "five lines in English";
    }
    rt::game_shutdown();
    rt::rooms_reset();
    rt::run_game_setup();
  }
  EXPECT_DOUBLE_EQ(tutorial_sign_x(6), 2192);
  EXPECT_DOUBLE_EQ(tutorial_sign_y(6), 48);
}

TEST_F(Tutorial, PausingHidesTheSignsUntilThePauseCardCloses) {
  enter_tutorial();
  ASSERT_TRUE(until([&] { return global.pause == 1; }, 10));
  press(key_enter);
  ASSERT_TRUE(until([&] { return global.pause == 0; }, 30));
  ASSERT_TRUE(signs()->visible);
  press(key_pause);
  ASSERT_TRUE(until([&] { return global.pause == 1; }, 30));
  EXPECT_EQ(controller()->pause_type, pause_menu);
  EXPECT_FALSE(signs()->visible);
  press(key_enter);
  ASSERT_TRUE(until([&] { return global.pause == 0; }, 30));
  EXPECT_TRUE(signs()->visible);
}

}  // namespace
