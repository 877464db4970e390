// The test level played as a player would: from the level start card,
// right along the corridor through the coins, the foods, the fact card and
// the gate, to the couch and the level finished card; then the save file,
// key by key.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "presentation/hud.hpp"
#include "rooms/test_level.hpp"
#include "runtime/files/files.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/script.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/platform.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "support/game_session.hpp"
#include "world/coin.hpp"
#include "world/gate.hpp"
#include "world/switch.hpp"


namespace {

constexpr int kRoom = test_level::level + level_room_offset;
constexpr int key_right = 39;
constexpr int key_enter = 13;

class LevelPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.start("pobbel-level"));
    test_level::install(kRoom);
  }
  void TearDown() override { game_.stop(); }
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
  // Steps until `done` holds; false after `limit` steps.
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
  obj_controller& ctl() { return *controller(); }
  testsupport::GameSession game_;
};

TEST_F(LevelPlay, FromTheStartCardToTheFinishedCard) {
  rt::game_begin();
  ASSERT_NE(controller(), nullptr);
  global.user = 1;
  global.show_intro = 0;
  rt::room_goto(kRoom);
  rt::apply_pending();
  ASSERT_EQ(rt::room(), kRoom);
  obj_hud* hud = rt::instance_find<obj_hud>(0);
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(global.coins_level_total, test_level::coin_count);

  // The level start card.
  ASSERT_TRUE(until([&] { return global.pause == 1; }, 10));
  EXPECT_EQ(ctl().pause_type, pause_level_start);
  const double clock_at_card = global.seconds;
  for (int i = 0; i < 5; ++i) rt::game_step();
  EXPECT_EQ(global.seconds, clock_at_card) << "the clock stands behind the card";
  press(key_enter);
  ASSERT_TRUE(until([&] { return global.pause == 0; }, 30));

  // Run right: coins and foods on the way, then the fact card.
  input("0 key_down 39\n");
  ASSERT_TRUE(until([&] { return global.pause == 1; }, 200));
  EXPECT_EQ(ctl().pause_type, pause_message);
  EXPECT_EQ(global.display_fact, test_level::scroll_number);
  EXPECT_EQ(global.coins_level, 2);
  EXPECT_EQ(global.coins_collected, 2);
  obj_player* dog = rt::instance_find<obj_player>(0);
  ASSERT_NE(dog, nullptr);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(dog->food[f], 1) << f;
  input("0 key_up 39\n");
  press(key_enter);
  ASSERT_TRUE(until([&] { return global.pause == 0; }, 30));

  // On over the switch; the gate sinks away before the dog.
  input("0 key_down 39\n");
  ASSERT_TRUE(until([&] { return global.pause == 1; }, 300));
  EXPECT_EQ(ctl().pause_type, pause_level_finished);
  EXPECT_EQ(rt::instance_number<obj_gate>(), 0);
  rt::with<obj_switch>([](obj_switch& s) { EXPECT_EQ(s.activated, 1); });
  const double run_time = global.seconds;
  EXPECT_GT(run_time, 1);
  input("0 key_up 39\n");

  // The save file, key by key.
  const std::string L = level_key(test_level::level);
  EXPECT_EQ(stored("LevelsComplete", L), 1);
  // The store keeps times to the hundredth.
  EXPECT_NEAR(stored("BestTimes", L), run_time, 0.005);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(stored("Collectables", level_food_key(1, f)), 1) << f;
  EXPECT_EQ(stored("Coins", L), 2);
  EXPECT_EQ(stored("Coins", "Total"), 2);
  EXPECT_EQ(stored("Facts", "3"), 1);
  EXPECT_EQ(stored("Challenges", "1", 0), 1) << "every coin and food: a perfect level";
  EXPECT_EQ(stored("Challenges", "9", 0), 0);
  EXPECT_EQ(stored("Challenges", "7", 0), 1);
  EXPECT_GE(stored("Stats", "TimePlayed", 0), 1);
}

}  // namespace
