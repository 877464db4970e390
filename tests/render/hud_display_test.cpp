// The head-up display drawn through the real GL backend: in a level and in
// the level select, against reference pictures and the texts it wrote.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "engine/render_state.hpp"
#include "presentation/hud.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "world/coin.hpp"
#include "world/couch.hpp"

namespace fs = std::filesystem;
namespace rr = rt::render;

namespace {

// Draws the HUD into an off-screen target and checks three results: the texts it logged, the pause
// button range it wrote to global, and the picture against a reference. The fixture rebuilds
// global, the rooms and the save directory around each test, because the HUD reads and writes that
// shared state. A test enters a room, creates its instances, calls room_start on the HUD and then
// draws. The draw log must be read before the next draw, which clears it.
constexpr int kW = 320, kH = 240;

// A fatal failure in SetUp skips the test body but still runs TearDown, so target_ can still be -1
// there.
class HudPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl());
    std::string tmpl = (fs::temp_directory_path() / "pobbel-hudpic-XXXXXX").string();
    // mkdtemp writes the generated name over the X's in place, so the path is copied to dir_ only
    // afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    rt::files::set_save_dir(dir_);
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
    global.user = 1;
    global.width = kW;
    global.height = kH;
    // 320 / 1024 gives a scale of 0.3125.
    global.s = kW / 1024.0;
    global.show_pause_button = 1;
    for (const char* s :
         {"scr_mod_coin_hud", "scr_mod_apple", "scr_mod_hot_dog", "scr_mod_sandwich",
          "scr_mod_french_fries", "scr_mod_stop_watch", "scr_mod_trophy", "scr_mod_scroll"}) {
      const ModelScriptInfo* info = find_model_script(s);
      ASSERT_NE(info, nullptr) << s;
      const model m = info->run(info->default_args);
      // Scripts that return their model leave the handle to the caller.
      model* handle = global_model_by_name(std::string(s).substr(4));
      ASSERT_NE(handle, nullptr) << s;
      // The handle is looked up without "scr_", so scr_mod_apple fills mod_apple. A handle the
      // script has already set is not negative and is kept.
      if (*handle < 0) *handle = m;
    }
    for (const char* t :
         {"txt_coin", "txt_white", "txt_drk_gray", "txt_french_fries", "txt_scroll"})
      *global_texture_by_name(t) =
          rr::texture_load(std::string(POBBEL_SOURCE_ROOT) + "/assets/textures/" + t + ".png");
    target_ = rr::target_create(kW, kH);
  }
  void TearDown() override {
    rr::target_reset();
    rr::target_free(target_);
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  void enter(int room) {
    rt::room_goto(room);
    rt::apply_pending();
  }
  // One draw of the HUD over a mid-grey picture, as the game's draw pass
  // leaves it: lit, culling and depth on.
  Picture draw(obj_hud& hud) {
    rr::target_set(target_);
    rr::clear(0x505050, 1);
    rr::set_depth_test(true);
    rr::set_culling(true);
    rr::set_alpha_test(true);
    rr::light_define_direction(0, -1, -1, -2, 0xFFFFFF);
    rr::light_enable(0, true);
    rr::light_enable(1, false);
    rr::set_lighting(true);
    rr::set_ambient(0x404040);
    rr::set_draw_colour(0xFFFFFF);
    rr::set_draw_alpha(1);
    // Cleared just before the HUD draws, so texts() reports this draw alone.
    rr::draw_log_clear();
    hud.draw();
    Picture p;
    // The picture is read while the target is still bound. ASSERT cannot be used here, as it
    // returns nothing from a function that must return a Picture.
    EXPECT_TRUE(grab_picture(p));
    rr::target_reset();
    return p;
  }
  static std::vector<std::string> texts() {
    std::vector<std::string> t;
    for (const auto& d : rr::draw_log().texts) t.push_back(d.text);
    return t;
  }
  // Matches a whole text, so "13/12" would not pass for "3/12".
  static bool has(const std::vector<std::string>& t, const std::string& s) {
    return std::find(t.begin(), t.end(), s) != t.end();
  }
  fs::path dir_;
  int target_ = -1;
};

TEST_F(HudPicture, InALevel) {
  enter(level_room_offset + 5);
  // These twelve coins are the total in "3/12"; coins_level gives the 3.
  for (int i = 0; i < 12; ++i) rt::instance_create<obj_coin>(40 * i, 600);
  // The level matches the room offset and the index into time_challenges, whose 25 seconds appear
  // as "00:25".
  rt::instance_create<obj_couch>(300, 300)->level = 5;
  auto* dog = rt::instance_create<obj_player>(500, 400);
  auto* hud = rt::instance_create<obj_hud>(0, 0);
  hud->room_start();
  global.time_challenges[5] = 25;
  global.coins_level = 3;
  // The half second must not round up: the clock reads "00:20".
  global.seconds = 20.5;
  dog->food = {1, 0, 1, 0};
  // A fixed angle keeps the picture comparable with its reference.
  hud->image_angle = 30;
  const Picture p = draw(*hud);
  const auto t = texts();
  EXPECT_TRUE(has(t, "3/12"));
  EXPECT_TRUE(has(t, "00:20"));
  EXPECT_TRUE(has(t, "00:25"));
  // The pause button's range follows the width of "3/12".
  EXPECT_GT(global.pause_button_left, 120);
  EXPECT_EQ(global.pause_button_right - global.pause_button_left, 100);
  EXPECT_EQ(global.shader_input_cur, -1);
  EXPECT_TRUE(matches_reference(p, "hud_level", {.channel = 8, .bad_fraction = 0.002}));
}

TEST_F(HudPicture, InTheLevelSelect) {
  enter(rm_level_select);
  // Thousands are shortened, so 1234 is expected as "1K".
  global.coins_collected = 1234;
  auto* hud = rt::instance_create<obj_hud>(0, 0);
  hud->room_start();
  hud->facts = 5;
  hud->image_angle = 30;
  const Picture p = draw(*hud);
  const auto t = texts();
  EXPECT_TRUE(has(t, "1K"));
  EXPECT_TRUE(has(t, "5/12"));
  EXPECT_FALSE(has(t, "00:00")) << "no clock in the level select";
  EXPECT_TRUE(matches_reference(p, "hud_level_select", {.channel = 8, .bad_fraction = 0.002}));
}

TEST_F(HudPicture, FlyInsRunOutAfterTwelveFrames) {
  enter(level_room_offset + 1);
  rt::instance_create<obj_couch>(300, 300)->level = 1;
  rt::instance_create<obj_player>(500, 400)->food[2] = 1;
  auto* hud = rt::instance_create<obj_hud>(0, 0);
  hud->room_start();
  hud->collected_scale[2] = 0.01;
  hud->collected_scale[5] = 0.01;
  // The fly-in advances per draw, with no game step run. The bounds fit a step of 0.09: 0.01 + 11
  // * 0.09 = 1.00, and the twelfth draw ends it by writing 0.
  for (int i = 0; i < 11; ++i) draw(*hud);
  EXPECT_GT(hud->collected_scale[2], 1 - 0.09);
  EXPECT_GT(hud->collected_scale[5], 1 - 0.09);
  draw(*hud);
  EXPECT_EQ(hud->collected_scale[2], 0);
  EXPECT_EQ(hud->collected_scale[5], 0);
}

TEST_F(HudPicture, BonusRoomsShowOnlyThePauseButton) {
  enter(rm_demo_menu);
  rt::instance_create<obj_couch>(300, 300)->level = level_bonus_area;
  auto* hud = rt::instance_create<obj_hud>(0, 0);
  hud->room_start();
  draw(*hud);
  // Empty strings may be logged, so the texts are checked one by one instead of expecting an empty
  // log.
  for (const auto& s : texts()) EXPECT_TRUE(s.empty()) << s;
  // Without a coin text to make room for, the range starts at 120 and keeps its width of 100.
  EXPECT_EQ(global.pause_button_left, 120);
  EXPECT_EQ(global.pause_button_right, 220);
  // Keys in use: no button, and the range keeps its last value.
  global.show_pause_button = 0;
  // 7 differs from the 120 just drawn, so a rewritten range would show.
  global.pause_button_left = 7;
  draw(*hud);
  EXPECT_EQ(global.pause_button_left, 7);
}

}  // namespace
