// The main road through the game, on the real loop with an empty save
// folder: first start, the language card, the intro, profile 1 created, the
// level select, level 1 entered and finished, and its portal showing the
// new best time, coins and foods.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "frontend/intro.hpp"
#include "frontend/menu_objects.hpp"
#include "runtime/files/files.hpp"
#include "runtime/input/input.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "support/temp_dir.hpp"
#include "world/coin.hpp"
#include "world/collectable.hpp"
#include "world/couch.hpp"

namespace fs = std::filesystem;

namespace {

class MainRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::make_temp_dir("pobbel-mainroad");
    ASSERT_FALSE(dir_.empty());
    rt::files::set_save_dir(dir_);
    rt::game_shutdown();
    global = Global{};
    rt::rooms_reset();
    rt::run_game_setup();
    rt::install_services();
  }
  void TearDown() override {
    if (save_document_open()) scr_close_savefile(0);
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  // Steps until the condition holds; false after `limit` steps.
  template <class F>
  bool run_until(F&& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      rt::game_step();
    }
    return done();
  }
  void tap_key(int code) {
    rt::input::key_event(code, true);
    rt::game_step();
    rt::input::key_event(code, false);
    rt::game_step();
  }
  obj_player* dog() { return rt::instance_find<obj_player>(0); }
  // Puts the dog on a spot and lets one step act on it.
  void dog_to(double x, double y) {
    obj_player* p = dog();
    ASSERT_NE(p, nullptr);
    p->x = x;
    p->y = y;
    if (p->body >= 0) {
      rt::phys::world().set_position(p->body, x, y);
      rt::phys::world().set_velocity(p->body, 0, 0);
    }
    rt::game_step();
  }
  // Culling around the dog leaves far portals inactive, so look at them all.
  template <class T, class Pred>
  T* any(Pred pred) {
    for (rt::Entity* e : rt::world().instances())
      if (T* t = dynamic_cast<T*>(e); t && t->alive() && pred(*t)) return t;
    return nullptr;
  }
  fs::path dir_;
};

TEST_F(MainRoad, FromFirstStartToTheRecordOnTheLevelPortal) {
  rt::game_begin();
  ASSERT_TRUE(run_until([] { return rt::room() == rm_profile_select && global.pause == 1; }, 300));
  obj_controller* ctl = controller();
  ASSERT_NE(ctl, nullptr);
  EXPECT_EQ(ctl->pause_type, pause_language_prompt);
  EXPECT_EQ(global.is_spanish, lang_unset);
  ASSERT_NE(rt::instance_find<obj_intro>(0), nullptr);
  EXPECT_EQ(rt::instance_find<obj_intro>(0)->current_logo, logo_company);

  // English on the card; the room starts again with the intro from the top.
  ctl->selected_btn = 1;
  scr_go_back(1);
  ASSERT_TRUE(run_until([] { return global.pause == 0 && rt::instance_find<obj_intro>(0); }, 10));
  EXPECT_EQ(global.is_spanish, lang_english);

  ASSERT_TRUE(run_until(
      [] {
        obj_intro* i = rt::instance_find<obj_intro>(0);
        return i && i->current_logo == logo_title && i->image_alpha == 1;
      },
      400));
  tap_key(13);
  ASSERT_TRUE(run_until([] { return !rt::instance_find<obj_intro>(0); }, 40));
  EXPECT_EQ(global.zoom_out, 0);

  // Profile 1: made on entry, then the level select.
  obj_profile_port* p1 = any<obj_profile_port>([](auto& p) { return p.profile == 1; });
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->profile_is_created, 0);
  dog_to(p1->x, p1->y);
  ASSERT_TRUE(run_until([] { return rt::room() == rm_level_select; }, 5));
  EXPECT_EQ(global.user, 1);
  EXPECT_TRUE(fs::exists(dir_ / save_profile_file_name(1)));

  obj_level_port* port = any<obj_level_port>([](auto& p) { return p.number == 1; });
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->complete, 0);
  dog_to(port->x, port->y);
  ASSERT_TRUE(run_until([] { return rt::room() == 1 + level_room_offset; }, 5));

  // The level: close the start card, eat two foods, take three coins, sit.
  ASSERT_TRUE(run_until([] { return global.pause == 1; }, 10));
  controller()->selected_btn = pause_btn_resume;
  scr_go_back(1);
  ASSERT_TRUE(run_until([] { return global.pause == 0; }, 5));
  for (int food : {0, 2}) {
    obj_collectable* f = any<obj_collectable>([&](auto& c) { return c.food == food; });
    ASSERT_NE(f, nullptr);
    dog_to(f->x, f->y);
  }
  for (int i = 0; i < 3; ++i) {
    obj_coin* c = any<obj_coin>([](auto&) { return true; });
    ASSERT_NE(c, nullptr);
    dog_to(c->x, c->y);
  }
  for (int i = 0; i < 60; ++i) rt::game_step();
  obj_couch* couch = any<obj_couch>([](auto&) { return true; });
  ASSERT_NE(couch, nullptr);
  dog_to(couch->x, couch->y);
  ASSERT_TRUE(run_until(
      [] { return global.pause == 1 && controller()->pause_type == pause_level_finished; }, 10));
  const double time = global.seconds;
  EXPECT_GT(time, 2);
  controller()->selected_btn = pause_btn_exit;
  scr_go_back(1);
  ASSERT_TRUE(run_until([] { return rt::room() == rm_level_select; }, 5));

  port = any<obj_level_port>([](auto& p) { return p.number == 1; });
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->complete, 1);
  EXPECT_NEAR(port->best_time, time, 0.005) << "stored to the hundredth";
  EXPECT_EQ(port->coins, 3);
  EXPECT_EQ(port->foodx, (std::array<double, 4>{1, 0, 1, 0}));
}

}  // namespace
