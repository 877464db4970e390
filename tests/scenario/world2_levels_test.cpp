// Giza's levels on their real rooms and the real game loop: what their
// records promise that only a layout can show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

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
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "support/level_room.hpp"
#include "world/collectable.hpp"
#include "world/fire.hpp"
#include "world/scroll.hpp"

namespace {

constexpr int key_enter = 13;

class World2Levels : public testsupport::LevelRoomTest {};

// ---- level 11: the fact in the open shed ----

TEST_F(World2Levels, Level11ScrollInTheShedIsUnmarkedYetTakenAndRecordedOnce) {
  goto_level(11);
  start_playing();
  ASSERT_EQ(every<obj_scroll>().size(), 1u);
  obj_scroll& scroll = *every<obj_scroll>()[0];
  EXPECT_EQ(scroll.number, 11);
  EXPECT_FALSE(scroll.visible) << "nothing marks the spot";
  EXPECT_TRUE(scroll.dark) << "so it casts no blob either";
  // It lies inside the opened shed, which the dog runs through.
  bool in_shed = false;
  for (rt::Entity* e : rt::world().instances()) {
    if (!e || !e->alive() || std::string(e->type_name()) != "obj_small_shed") continue;
    in_shed = std::fabs(e->x - scroll.x) < 36 && std::fabs(e->y - scroll.y) < 36;
  }
  EXPECT_TRUE(in_shed);
  EXPECT_EQ(stored("Facts", "11"), -1);

  struct Visit {
    const char* what;
    double facts_after;
  };
  // The first visit finds it; a second one reads it again and writes no more.
  for (const Visit& v : {Visit{"first", 1}, Visit{"again", 1}}) {
    if (std::string(v.what) == "again") {
      goto_level(11);
      start_playing();
    }
    obj_player* dog = player();
    ASSERT_NE(dog, nullptr);
    ASSERT_EQ(every<obj_scroll>().size(), 1u) << v.what;
    const double sx = every<obj_scroll>()[0]->x, sy = every<obj_scroll>()[0]->y;
    dog->set_phy_position(sx, sy);
    ASSERT_TRUE(until([] { return global.pause == 1; }, 10)) << v.what;
    EXPECT_EQ(controller()->pause_type, pause_message) << v.what;
    EXPECT_TRUE(every<obj_scroll>().empty()) << v.what;
    EXPECT_EQ(stored("Facts", "11"), v.facts_after) << v.what;
    press(key_enter);
    ASSERT_TRUE(until([] { return global.pause == 0; }, 30)) << v.what;
  }
}

// ---- levels 10 and 13: which foods cast a blob ----

// Level 10's hot dog lies in the light: no blob, its usual look. Level 13
// sinks the sandwich and the apple into the tomb's shade: 13 units up
// instead of 16, the shaded texture and no blob. The others cast theirs.
TEST_F(World2Levels, FoodsInLightAndShadeCastNoBlobAndKeepTheirLook) {
  struct Food {
    int index;
    bool blob;
    double centre;  // the height its model is drawn at
    bool shaded;
  };
  struct Case {
    int level;
    std::vector<Food> foods;
  };
  const Case cases[] = {
      {10, {{1, false, 16, false}, {0, true, 16, false}, {2, true, 16, false}, {3, true, 16, false}}},
      {13, {{2, false, 13, true}, {0, false, 13, true}, {1, true, 16, false}, {3, true, 16, false}}},
  };
  for (const Case& c : cases) {
    goto_level(c.level);
    start_playing();
    rt::game_step();
    for (const Food& f : c.foods) {
      obj_collectable* e = food(f.index);
      ASSERT_NE(e, nullptr) << "level " << c.level << " food " << f.index;
      EXPECT_EQ(e->z + 16, f.centre) << "level " << c.level << " food " << f.index;
      const int usual = f.index == food_french_fries ? global.txt_french_fries : global.txt_white;
      const int shade = f.index == food_french_fries ? global.txt_drk_french_fries : global.txt_gray;
      EXPECT_EQ(e->my_texture, f.shaded ? shade : usual)
          << "level " << c.level << " food " << f.index;
      // Taking the food away takes its blob with it, if it had one.
      const int before = blob_draws();
      ASSERT_GE(before, 0);
      rt::instance_destroy(e);
      EXPECT_EQ(before - blob_draws(), f.blob ? 1 : 0)
          << "level " << c.level << " food " << f.index;
    }
  }
}

// ---- level 14: the fast blinking spouts ----

TEST_F(World2Levels, Level14FastSpoutsTurnOnceIn45StepsAndStillBlinkNinetyAndNinety) {
  goto_level(14);
  std::vector<obj_fire_pipe*> fast;
  for (obj_fire_pipe* p : every<obj_fire_pipe>())
    if (p->turn == 8) fast.push_back(p);
  ASSERT_EQ(fast.size(), 2u);
  start_playing();
  for (obj_fire_pipe* p : fast) {
    const double a = p->image_angle;
    for (int i = 0; i < 45; ++i) rt::game_step();
    EXPECT_NEAR(std::fmod(p->image_angle - a + 720, 360), 0, 1e-9) << "a whole turn";
    for (int i = 0; i < 22; ++i) rt::game_step();
    EXPECT_NEAR(std::fmod(p->image_angle - a + 720, 360), 176, 1e-9) << "half a turn, less a step";
  }
  // Both burn and rest together, 90 steps each.
  obj_fire_pipe& pipe = *fast[0];
  auto phase = [&](double state) {
    int n = 0;
    while (pipe.toggled == state && n < 400) {
      EXPECT_EQ(fast[1]->toggled, state);
      rt::game_step();
      ++n;
    }
    return n;
  };
  phase(pipe.toggled);  // whatever phase the turns above ended in
  const double first = pipe.toggled;
  EXPECT_EQ(phase(first), 90);
  EXPECT_EQ(phase(1 - first), 90);
  EXPECT_EQ(phase(first), 90);
}

}  // namespace
