// Level and profile portals and floor buttons drawn through the real GL
// backend: the readouts they write and the icons that light up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "frontend/level_select_loading.hpp"
#include "frontend/menu_objects.hpp"
#include "runtime/loop.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"

namespace rr = rt::render;

namespace {

class PortalPicture : public ::testing::Test {
 protected:
  static constexpr int kW = 128, kH = 128;
  int target = -1;
  // global is reset before the textures, marker scripts and food models are loaded, since the
  // handles they leave there would be lost otherwise. The target stays set for the whole test, so
  // shoot and grab_picture both work on it.
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl());
    rt::game_shutdown();
    global = Global{};
    load_texture_table();
    // The marker scripts set their own handles.
    for (const char* script : {"scr_mod_X", "scr_mod_CHECK", "scr_mod_O"})
      find_model_script(script)->run({});
    scr_load_food_level_select_models();
    target = rr::target_create(kW, kH);
    rr::target_set(target);
    rr::set_culling(true);
    rr::set_depth_test(true);
    rr::set_alpha_test(true);
    rr::set_alpha_test_ref(128);
    rr::texture_set_repeat(true);
  }
  void TearDown() override {
    rr::target_reset();
    rr::target_free(target);
    rt::game_shutdown();
    global = Global{};
  }
  // The room camera straight above (x, y), narrow enough for one portal.
  void shoot(rt::Entity& e, double fov = 6) {
    // Clearing the log here makes texts() report the latest shot alone. From 512 units up, 6
    // degrees take in about 54 units and the 24 used for the button about 218.
    rr::clear(0x000000, 1);
    rr::set_projection_perspective(e.x, e.y, 512, e.x, e.y - 0.001, 0, 0, -1, 0, fov, 1, 1, 520);
    rr::draw_log_clear();
    e.draw();
  }
  std::vector<std::string> texts() {
    std::vector<std::string> v;
    for (const auto& t : rr::draw_log().texts) v.push_back(t.text);
    return v;
  }
  // Sums red, green and blue over the picture and leaves alpha out. The figure only has meaning
  // next to another picture of the same size.
  static double brightness(const Picture& p) {
    double sum = 0;
    for (int i = 0; i < p.w * p.h; ++i)
      sum += p.rgba[i * 4] + p.rgba[i * 4 + 1] + p.rgba[i * 4 + 2];
    return sum;
  }
  // A negative best time stands for an unfinished level: complete is then false and the coins are
  // 0 instead of 13. The number 5 is also the index the tests use in time_challenges.
  obj_level_port* level_port(double best, std::array<double, 4> foods) {
    auto* p = rt::instance_create<obj_level_port>(400, 300);
    p->number = 5;
    p->total_coins = 34;
    p->label = "Level 5";
    p->complete = best >= 0;
    p->best_time = best;
    p->coins = best >= 0 ? 13 : 0;
    p->foodx = foods;
    return p;
  }
};

TEST_F(PortalPicture, FinishedLevelShowsItsRecord) {
  global.time_challenges[5] = 20;
  // 65.9 is cut to 65 whole seconds and shown as 01:05; rounding would give 01:06.
  obj_level_port* p = level_port(65.9, {1, 0, 1, 1});
  shoot(*p);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Level 5", "13/34", "01:05"}));
}

TEST_F(PortalPicture, UnfinishedLevelShowsDashes) {
  obj_level_port* p = level_port(-1, {0, 0, 0, 0});
  shoot(*p);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Level 5", "0/34", "--:--"}));
}

TEST_F(PortalPicture, IconsLightWithFoodsAndTheTrophyTime) {
  global.time_challenges[5] = 20;
  // Whole seconds count: 20.9 meets a 20-second time, 21.0 does not.
  obj_level_port* p = level_port(20.9, {0, 0, 0, 0});
  shoot(*p);
  Picture trophy;
  ASSERT_TRUE(grab_picture(trophy));
  p->best_time = 21.0;
  shoot(*p);
  Picture no_trophy;
  ASSERT_TRUE(grab_picture(no_trophy));
  // best_time is still 21.0, so this picture differs from no_trophy by the foods alone.
  p->foodx = {1, 1, 1, 1};
  shoot(*p);
  Picture foods;
  ASSERT_TRUE(grab_picture(foods));
  EXPECT_GT(brightness(trophy), brightness(no_trophy) * 1.01);
  EXPECT_GT(brightness(foods), brightness(no_trophy) * 1.01);
}

TEST_F(PortalPicture, ButtonMarkersFollowEnabled) {
  auto* b = rt::instance_create<obj_button>(400, 300);
  b->label = "English";
  b->display_label = "English";
  // No room is started in this test, so the handler is called by hand once the labels are set.
  b->room_start();
  std::vector<double> lit;
  for (double enabled : {-1.0, 0.0, 1.0, 2.0}) {
    b->enabled = enabled;
    shoot(*b, 24);
    Picture pic;
    ASSERT_TRUE(grab_picture(pic));
    lit.push_back(brightness(pic));
  }
  EXPECT_NE(lit[0], lit[1]) << "ring and cross differ";
  EXPECT_NE(lit[1], lit[2]) << "cross and check differ";
  // Exact equality holds because 1 and 2 should draw the very same picture.
  EXPECT_EQ(lit[2], lit[3]) << "any value but -1 and 0 is the check";
  EXPECT_EQ(texts(), (std::vector<std::string>{"English"}));

  b->activated = 1;
  // enabled is still 2 from the loop, so activated alone has to keep the label from being drawn.
  // The narrow default view does not matter, as only the text log is read.
  shoot(*b);
  EXPECT_TRUE(texts().empty()) << "a bought button is not drawn";
}

}  // namespace
