// The step loop: phase order, handler inheritance, ids, frame timers, user
// events, destroy and change during a step, and the drawing order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/loop.hpp"
#include "runtime/room.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace {

std::vector<std::string> g_log;
void note(const rt::Entity& e, const std::string& what) {
  g_log.push_back(std::string(e.type_name()) + ":" + what);
}

struct obj_par_test : rt::Entity {
  void begin_step() override { note(*this, "begin"); }
  void step() override { note(*this, "step"); }
  void end_step() override { note(*this, "end"); }
  void draw() override { note(*this, "draw"); }
  void overlay() override { note(*this, "overlay"); }
  void user_2() override { note(*this, "user2"); }
  void destroy() override { note(*this, "destroy"); }
};
struct obj_child_test : obj_par_test {
  // Overrides step only; every other handler is the parent's.
  void step() override { note(*this, "child_step"); }
};
struct obj_grandchild_test : obj_child_test {
  // Calls the parent's handler explicitly, as game code does where it needs to.
  void step() override {
    obj_child_test::step();
    note(*this, "grand_step");
  }
};
RT_TYPE(obj_par_test, rt::Entity);
RT_TYPE(obj_child_test, obj_par_test);
RT_TYPE(obj_grandchild_test, obj_child_test);

// Arms its timers from the phases named in the test and logs when they fire.
struct obj_timer_test : rt::Entity {
  int arm_in_begin = 0, arm_in_step = 0;
  void begin_step() override {
    if (arm_in_begin) alarm[3] = arm_in_begin, arm_in_begin = 0;
  }
  void step() override {
    if (arm_in_step) alarm[7] = arm_in_step, arm_in_step = 0;
  }
  void alarm_3() override { note(*this, "alarm3@" + std::to_string(rt::step_count())); }
  void alarm_7() override { note(*this, "alarm7@" + std::to_string(rt::step_count())); }
};
RT_TYPE(obj_timer_test, rt::Entity);

// A timer handler that arms a later timer of its own and a timer of
// another instance further on, as blinking pipes and bombs do.
struct obj_chain_test : rt::Entity {
  rt::Entity* other = nullptr;
  void alarm_1() override {
    note(*this, "alarm1@" + std::to_string(rt::step_count()));
    alarm[2] = 2;
    if (other) other->alarm[0] = 2;
  }
  void alarm_2() override { note(*this, "alarm2@" + std::to_string(rt::step_count())); }
  void alarm_0() override { note(*this, "alarm0@" + std::to_string(rt::step_count())); }
};
RT_TYPE(obj_chain_test, rt::Entity);

// Destroys every other par_test instance from its step handler.
struct obj_killer_test : rt::Entity {
  void step() override {
    rt::with<obj_par_test>([](obj_par_test& e) { rt::instance_destroy(&e); });
    seen_after = rt::instance_number<obj_par_test>();
  }
  int seen_after = -1;
};
RT_TYPE(obj_killer_test, rt::Entity);

struct obj_drawn_test : rt::Entity {
  void draw() override { note(*this, "d" + std::to_string(static_cast<int>(depth))); }
};
RT_TYPE(obj_drawn_test, rt::Entity);

class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::game_shutdown();
    rt::rooms_reset();
    rt::game_begin();
    g_log.clear();
  }
  void TearDown() override { rt::game_shutdown(); }
};

TEST_F(LoopTest, PhasesRunInOrderAndChildrenRunParentHandlers) {
  auto* p = rt::instance_create<obj_par_test>(0, 0);
  auto* c = rt::instance_create<obj_child_test>(0, 0);
  auto* g = rt::instance_create<obj_grandchild_test>(0, 0);
  EXPECT_EQ(p->id + 1, c->id);
  EXPECT_EQ(c->id + 1, g->id);
  rt::game_step();
  const std::vector<std::string> want = {
      "obj_par_test:begin",
      "obj_child_test:begin",
      "obj_grandchild_test:begin",
      "obj_par_test:step",
      "obj_child_test:child_step",
      "obj_grandchild_test:child_step",
      "obj_grandchild_test:grand_step",
      "obj_par_test:end",
      "obj_child_test:end",
      "obj_grandchild_test:end",
      "obj_par_test:draw",
      "obj_child_test:draw",
      "obj_grandchild_test:draw",
      "obj_par_test:overlay",
      "obj_child_test:overlay",
      "obj_grandchild_test:overlay",
  };
  EXPECT_EQ(g_log, want);
  g_log.clear();
  g->event_user(2);
  g->event_user(99);  // no such event: nothing
  EXPECT_EQ(g_log, std::vector<std::string>{"obj_grandchild_test:user2"});
}

TEST_F(LoopTest, IdsStartAt100001InCreationOrder) {
  rt::game_shutdown();
  rt::game_begin();
  auto* a = rt::instance_create<obj_par_test>(0, 0);
  auto* b = rt::instance_create<obj_child_test>(0, 0);
  EXPECT_EQ(a->id, 100001);
  EXPECT_EQ(b->id, 100002);
  rt::instance_destroy(a);
  auto* c = rt::instance_create<obj_par_test>(0, 0);
  EXPECT_EQ(c->id, 100003);  // never reused
}

TEST_F(LoopTest, FrameTimersFireInTheNthTimerPhaseAfterArming) {
  struct Case {
    int begin, step;
    std::vector<std::string> want;
  };
  // The first step of these runs is step 0: step_count() reads 0 in it.
  const Case cases[] = {
      {1, 0, {"obj_timer_test:alarm3@0"}},  // armed in begin-step: same step
      {3, 0, {"obj_timer_test:alarm3@2"}},
      {0, 1, {"obj_timer_test:alarm7@1"}},  // armed in step: next step
      {0, 2, {"obj_timer_test:alarm7@2"}},
      {-5, 0, {}},  // 0 or less is off
  };
  for (const Case& c : cases) {
    rt::game_shutdown();
    rt::game_begin();
    g_log.clear();
    auto* t = rt::instance_create<obj_timer_test>(0, 0);
    t->arm_in_begin = c.begin;
    t->arm_in_step = c.step;
    for (int i = 0; i < 5; ++i) rt::game_step();
    EXPECT_EQ(g_log, c.want) << "begin " << c.begin << " step " << c.step;
    EXPECT_EQ(t->alarm[3], c.begin < 0 ? c.begin : -1);  // fired timers read -1
    EXPECT_EQ(t->alarm[7], -1);
  }
}

// Armed during the timer pass, on a higher timer or on an instance the pass
// has yet to reach, a timer of N still fires N steps later.
TEST_F(LoopTest, ATimerArmedDuringThePassCountsFromTheNextStep) {
  auto* a = rt::instance_create<obj_chain_test>(0, 0);
  auto* b = rt::instance_create<obj_chain_test>(0, 0);
  a->other = b;
  a->alarm[1] = 1;
  for (int i = 0; i < 5; ++i) rt::game_step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"obj_chain_test:alarm1@0", "obj_chain_test:alarm2@2",
                                             "obj_chain_test:alarm0@2"}));
}

TEST_F(LoopTest, ParkedTimerKeepsItsValueAndResumes) {
  auto* t = rt::instance_create<obj_timer_test>(0, 0);
  t->alarm[3] = 4;
  rt::game_step();  // 3 left
  int parked = t->alarm[3];
  t->alarm[3] = -1;  // parked while paused
  for (int i = 0; i < 10; ++i) rt::game_step();
  EXPECT_TRUE(g_log.empty());
  t->alarm[3] = parked;
  rt::game_step();
  rt::game_step();
  EXPECT_TRUE(g_log.empty());
  rt::game_step();
  EXPECT_EQ(g_log, std::vector<std::string>{"obj_timer_test:alarm3@13"});
}

TEST_F(LoopTest, DestroyDuringIterationIsSafeAndImmediate) {
  auto* k = rt::instance_create<obj_killer_test>(0, 0);
  int ids[3];
  for (int& id : ids) id = rt::instance_create<obj_child_test>(0, 0)->id;
  rt::game_step();
  EXPECT_EQ(k->seen_after, 0);
  int destroys = 0, steps = 0;
  for (const auto& s : g_log)
    destroys += s == "obj_child_test:destroy", steps += s == "obj_child_test:child_step";
  EXPECT_EQ(destroys, 3);
  EXPECT_EQ(steps, 0);  // killed in the killer's step, before their own
  for (int id : ids) EXPECT_EQ(rt::find(id), nullptr);
  // Reclaimed between phases: the store holds only the killer now.
  EXPECT_EQ(rt::world().size(), 1);
  rt::instance_destroy(ids[0]);  // a gone id is harmless
  rt::instance_destroy(static_cast<rt::Entity*>(nullptr));
}

TEST_F(LoopTest, ChangeKeepsIdPlaceAndState) {
  auto* a = rt::instance_create<obj_par_test>(10, 20);
  auto* b = rt::instance_create<obj_par_test>(0, 0);
  a->alarm[5] = 9;
  a->depth = -3;
  int id = a->id;
  g_log.clear();
  auto* c = rt::instance_change<obj_child_test>(a, true);
  EXPECT_EQ(g_log, std::vector<std::string>{"obj_par_test:destroy"});
  EXPECT_EQ(c->id, id);
  EXPECT_EQ(c->x, 10);
  EXPECT_EQ(c->alarm[5], 9);
  EXPECT_EQ(c->depth, -3);
  EXPECT_EQ(rt::find<obj_child_test>(id), c);
  EXPECT_EQ(rt::instance_number<obj_par_test>(), 2);  // the child counts as a par_test
  EXPECT_TRUE(rt::is_a<obj_par_test>(*c));
  EXPECT_FALSE(rt::is_a<obj_child_test>(*b));
  EXPECT_STREQ(c->type_name(), "obj_child_test");
  EXPECT_EQ(rt::type_by_name("obj_child_test"), &rt::type_of<obj_child_test>());
  EXPECT_EQ(rt::instance_find<obj_par_test>(0), c);  // first in creation order still
  EXPECT_EQ(rt::instance_find<obj_par_test>(1), b);
}

TEST_F(LoopTest, DrawsByDepthGreaterFirstTiesByCreation) {
  for (double d : {5.0, -2.0, 5.0, 100.0, 0.0})
    rt::instance_create<obj_drawn_test>(0, 0)->depth = d;
  auto* hidden = rt::instance_create<obj_drawn_test>(0, 0);
  hidden->depth = 50;
  hidden->visible = false;
  rt::game_step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"obj_drawn_test:d100", "obj_drawn_test:d5",
                                             "obj_drawn_test:d5", "obj_drawn_test:d0",
                                             "obj_drawn_test:d-2"}));
}

TEST_F(LoopTest, MotionMovesBySpeedsAndKeepsPreviousPosition) {
  auto* e = rt::instance_create<obj_par_test>(10, 10);
  e->hspeed = 2;
  e->vspeed = -3;
  rt::game_step();
  EXPECT_EQ(e->x, 12);
  EXPECT_EQ(e->y, 7);
  EXPECT_EQ(e->xprevious, 10);
  EXPECT_EQ(e->yprevious, 10);
  EXPECT_NEAR(e->direction, 56.3099, 1e-3);  // up and right on screen
}

}  // namespace
