/*
 * Drives the real game for level tests: it starts the game once, enters rooms, gets past the start
 * card and feeds input one step at a time. Entering a level runs begin() first, so a test can
 * start with goto_level or play. The other helpers act on whichever room is current.
 */
#include "support/level_room.hpp"

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "levels/level_records.hpp"
#include "presentation/shadows.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/script.hpp"
#include "runtime/loop.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "world/collectable.hpp"

namespace testsupport {

void LevelRoomTest::SetUp() {
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  ASSERT_TRUE(game_.start(std::string("pobbel-") + (t ? t->test_suite_name() : "levels")));
}

void LevelRoomTest::begin() {
  if (begun_) return;
  rt::game_begin();
  begun_ = true;
  ASSERT_NE(controller(), nullptr);
  global.user = 1;
  global.show_intro = 0;
}

void LevelRoomTest::goto_level(int n, bool trailer) {
  begin();
  global.user = 1;
  global.show_intro = 0;
  // Set before the room change, so that the room is built with the right variants.
  global.trailer = trailer ? 1 : 0;
  rt::room_goto(n + levels::level_room_offset);
  // Carries out the requested room change at once, without running a game step.
  rt::apply_pending();
  ASSERT_EQ(rt::room(), n + levels::level_room_offset);
}

void LevelRoomTest::play(int n) {
  goto_level(n);
  for (int i = 0; i < 10 && global.pause != 1; ++i) rt::game_step();
  ASSERT_EQ(global.pause, 1);
  // Closes the card through the controller, with no key press or extra step, unlike start_playing.
  controller()->selected_btn = pause_btn_resume;
  scr_go_back(1);
  ASSERT_EQ(global.pause, 0);
}

void LevelRoomTest::start_playing() {
  constexpr int key_enter = 13;
  ASSERT_TRUE(until([] { return global.pause == 1; }, 10));
  press(key_enter);
  ASSERT_TRUE(until([] { return global.pause == 0; }, 30));
}

void LevelRoomTest::input(const std::string& lines) {
  std::vector<rt::input::ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(rt::input::parse_script(lines, events, error)) << error;
  // Events are applied at once and in order; their step numbers are not waited for.
  for (const auto& e : events) rt::input::apply_script_event(e);
}

void LevelRoomTest::press(int key) {
  // Down and up each get a step of their own, so the game sees both changes.
  input("0 key_down " + std::to_string(key) + "\n");
  rt::game_step();
  input("0 key_up " + std::to_string(key) + "\n");
  rt::game_step();
}

// Tests before each step and once after the last: a limit of 10 means at most 10 steps and 11
// tests, and none are run if the condition already holds.
bool LevelRoomTest::until(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    rt::game_step();
  }
  return done();
}

void LevelRoomTest::hold_dog(double x, double y, double vx, double vy) {
  player()->set_phy_position(x, y);
  player()->set_phy_velocity(vx, vy);
}

obj_collectable* LevelRoomTest::food(int index) {
  for (obj_collectable* f : every<obj_collectable>())
    if (f->food == index) return f;
  return nullptr;
}

int LevelRoomTest::blob_draws() {
  obj_shadows* sh = rt::instance_find<obj_shadows>(0);
  if (!sh) return -1;
  // Cleared first so that the count covers this pass alone; -1 above means the room has no shadow
  // object.
  rt::render::draw_log_clear();
  scr_draw_shadows(*sh);
  return rt::render::draw_log().model_draws;
}

double LevelRoomTest::stored(const std::string& section, const std::string& key, double def) {
  // Reads go to the open save file, so it is opened and closed around each one.
  scr_open_savefile(save_profile_file_name(global.user));
  const double v = ini_read_real(section, key, def);
  scr_close_savefile(0);
  return v;
}

}  // namespace testsupport
