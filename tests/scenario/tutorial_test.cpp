// The tutorial played as a player would: from the level start card along
// the course over the lever, through the gate, the coins, the hazards, the
// foods, the scroll's fact card and the vases, the bomb opening the fence,
// to the couch; then level 0 in the save file. And the signs in both
// languages.
#include "frontend/tutorial.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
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
  // Holds the arrow keys toward (x, y), as a player steers, until the dog is
  // within `near` of it or a card opens; false after `limit` steps.
  bool run_to(double x, double y, int limit = 300, double near = 20) {
    static constexpr int left = 37, up = 38, right = 39, down = 40;
    // Only the changes go in, as a keyboard sends them.
    auto hold = [&](int key, bool on) {
      if (held_.count(key) == static_cast<std::size_t>(on)) return;
      if (on)
        held_.insert(key);
      else
        held_.erase(key);
      input("0 " + std::string(on ? "key_down " : "key_up ") + std::to_string(key) + "\n");
    };
    bool reached = false;
    for (int i = 0; i < limit && global.pause == 0; ++i) {
      obj_player* dog = rt::instance_find<obj_player>(0);
      if (!dog) break;
      const double dx = x - dog->phy_x(), dy = y - dog->phy_y();
      if (std::abs(dx) < near && std::abs(dy) < near) {
        reached = true;
        break;
      }
      // Where the dog's speed carries it in a few steps, so it does not
      // circle the spot.
      const double ax = dx - 4 * dog->phy_vx(), ay = dy - 4 * dog->phy_vy();
      hold(right, ax > 4);
      hold(left, ax < -4);
      hold(down, ay > 4);
      hold(up, ay < -4);
      rt::game_step();
    }
    for (int key : {left, up, right, down}) hold(key, false);
    return reached;
  }
  std::set<int> held_;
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

  // Over the lever, through the gate as it sinks, along the coins, across
  // the spike ball's lane and the fire pipe's gap, round the foods and into
  // the scroll's nook: its fact card.
  for (auto [x, y] : {std::pair{208.0, 256.0}, {300, 256}})
    ASSERT_TRUE(run_to(x, y)) << x;
  ASSERT_TRUE(until([] { return rt::instance_number<obj_gate>() == 0; }, 60));
  rt::with<obj_switch>([](obj_switch& s) { EXPECT_EQ(s.activated, 1); });
  for (auto [x, y] : {std::pair{648.0, 256.0}, {880, 240}, {1040, 240}, {1088, 232}, {1216, 232},
                      {1376, 256}, {1456, 288}, {1536, 256}, {1600, 80}, {1660, 290}, {1760, 280},
                      {1760, 240}, {1760, 208}, {1760, 176}})
    ASSERT_TRUE(run_to(x, y)) << x << "," << y;
  run_to(1760, 144);
  ASSERT_TRUE(until([&] { return global.pause == 1; }, 30));
  EXPECT_EQ(controller()->pause_type, pause_message);
  EXPECT_EQ(global.display_fact, 1);
  EXPECT_FALSE(signs()->visible) << "the signs hide under a card";
  EXPECT_EQ(global.coins_level, 19);
  obj_player* dog = rt::instance_find<obj_player>(0);
  ASSERT_NE(dog, nullptr);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(dog->food[f], 1) << f;
  press(key_enter);
  ASSERT_TRUE(until([&] { return global.pause == 0; }, 30));
  EXPECT_TRUE(signs()->visible);

  // Out of the nook, through the vases at full speed; into the bomb pile,
  // whose bomb lies against the fence that closes the way east; back off
  // until the blast has opened it; on to the couch.
  for (auto [x, y] : {std::pair{1760.0, 290.0}, {1860, 320}, {2100, 320}})
    ASSERT_TRUE(run_to(x, y)) << x;
  EXPECT_EQ(rt::instance_number<obj_vase>(), 0) << "every vase broke on the way";
  EXPECT_EQ(global.coins_level, 20);
  const int posts = rt::instance_number<obj_fence_post>();
  ASSERT_GT(posts, 0);
  run_to(2300, 320, 60);
  ASSERT_TRUE(until([] { return rt::instance_number<obj_bomb>() > 0; }, 10)) << "no bomb put out";
  ASSERT_TRUE(run_to(2120, 300));
  ASSERT_TRUE(until([] { return rt::instance_number<obj_bomb>() == 0; }, 200));
  ASSERT_TRUE(until([&] { return rt::instance_number<obj_fence_post>() < posts; }, 30))
      << "the blast left the fence standing";
  for (int i = 0; i < 30; ++i) rt::game_step();
  EXPECT_EQ(global.pause, 0) << "the blast reached the dog";
  for (auto [x, y] : {std::pair{2200.0, 260.0}, {2360, 260}, {2400, 288}})
    ASSERT_TRUE(run_to(x, y)) << x;
  run_to(2480, 288, 60);
  ASSERT_TRUE(until([&] { return global.pause == 1; }, 30));
  EXPECT_EQ(controller()->pause_type, pause_level_finished);
  // Every coin, food and the fact, waiting out the bomb well away from it:
  // a perfect run, not the trophy's.
  EXPECT_LE(global.seconds, 60);

  EXPECT_EQ(stored("LevelsComplete", level_key(0)), 1);
  EXPECT_EQ(stored("Coins", level_key(0)), 20);
  EXPECT_EQ(stored("Facts", "1"), 1);
}

// The trophy run: the lever, the gate, straight along the way through the
// hazards and the vases into the pile, a step back while the bomb burns,
// through the opened fence to the couch, within the 20-second challenge.
TEST_F(Tutorial, TheDirectRunEarnsTheTrophy) {
  enter_tutorial();
  ASSERT_TRUE(until([&] { return global.pause == 1; }, 10));
  press(key_enter);
  ASSERT_TRUE(until([&] { return global.pause == 0; }, 30));
  for (auto [x, y] : {std::pair{208.0, 256.0}, {340, 256}, {880, 240}, {1040, 240}, {1216, 232},
                      {1860, 320}, {2190, 320}})
    ASSERT_TRUE(run_to(x, y)) << x << "," << y;
  run_to(2300, 320, 30);
  ASSERT_TRUE(until([] { return rt::instance_number<obj_bomb>() > 0; }, 10)) << "no bomb put out";
  ASSERT_TRUE(run_to(2150, 300));
  ASSERT_TRUE(until([] { return rt::instance_number<obj_bomb>() == 0; }, 200));
  for (auto [x, y] : {std::pair{2200.0, 260.0}, {2360, 260}}) ASSERT_TRUE(run_to(x, y)) << x;
  run_to(2480, 288, 60);
  ASSERT_TRUE(until([&] { return global.pause == 1; }, 30));
  EXPECT_EQ(controller()->pause_type, pause_level_finished);
  EXPECT_LE(std::floor(global.seconds), 20) << global.seconds;
  EXPECT_GE(global.seconds, 14) << "the course is shorter than its challenge asks";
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
