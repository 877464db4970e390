// The two hooks the autoplayer adds to the runtime: the physics world tells
// a body's solid shapes in room units, and pobbel-sim runs a script without
// --steps one step past its last event.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/room.hpp"
#include "runtime/sim.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace {

struct obj_counter_bot_test : rt::Entity {
  int steps = 0;
  void step() override { ++steps; }
};
RT_TYPE(obj_counter_bot_test, rt::Entity,
        {.fields = {rt::field("steps", &obj_counter_bot_test::steps)}});

TEST(BotHooks, ABodyTellsItsShapesInRoomUnits) {
  rt::phys::World w;
  w.setup(0, 0, 5, 30);
  rt::phys::BodyDesc d = rt::phys::wall_body(16, 8);
  d.shapes[0].off_x = 16;
  rt::phys::Shape sensor;
  sensor.kind = rt::phys::ShapeKind::circle;
  d.shapes.push_back(sensor);
  rt::phys::BodyDesc s = d;
  s.sensor = true;
  const rt::phys::Body b = w.create(d, 100, 50);
  auto shapes = w.shapes(b);
  ASSERT_EQ(shapes.size(), 2u);
  const rt::phys::Shape* box = nullptr;
  for (const auto& sh : shapes)
    if (sh.kind == rt::phys::ShapeKind::polygon) box = &sh;
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->points.size(), 8u);
  double l = 1e9, r = -1e9, t = 1e9, bo = -1e9;
  for (std::size_t i = 0; i < 8; i += 2) {
    l = std::min(l, box->points[i]), r = std::max(r, box->points[i]);
    t = std::min(t, box->points[i + 1]), bo = std::max(bo, box->points[i + 1]);
  }
  EXPECT_NEAR(l, 0, 1e-4);
  EXPECT_NEAR(r, 32, 1e-4);
  EXPECT_NEAR(t, -8, 1e-4);
  EXPECT_NEAR(bo, 8, 1e-4);
  // Sensors push nothing and are left out.
  EXPECT_TRUE(w.shapes(w.create(s, 0, 0)).empty());
  EXPECT_TRUE(w.shapes(-1).empty());
}

int steps_run(const std::vector<std::string>& args, const std::string& script) {
  rt::game_shutdown();
  rt::rooms_reset();
  rt::Placement counter;
  counter.type = "obj_counter_bot_test";
  rt::rooms()[0].placements = {counter};
  rt::SimOptions o;
  std::string error;
  EXPECT_TRUE(rt::sim_parse_args(args, o, error)) << error;
  o.input_text = script;
  o.game_setup = false;
  o.prints = {"instances=obj_counter_bot_test"};
  std::ostringstream out, err;
  EXPECT_EQ(rt::sim_run(o, out, err), 0) << err.str();
  rt::game_shutdown();
  const std::string s = out.str();
  const auto at = s.find("steps=");
  return at == std::string::npos ? -1 : std::stoi(s.substr(at + 6));
}

TEST(BotHooks, AScriptWithoutStepsRunsPastItsLastEvent) {
  // game_begin runs no step of its own; every step counted is the loop's.
  EXPECT_EQ(steps_run({}, "3 key_down 39\n9 key_up 39\n"), 10);
  EXPECT_EQ(steps_run({"--steps", "4"}, "9 key_up 39\n"), 4);
  EXPECT_EQ(steps_run({"--steps", "0"}, "9 key_up 39\n"), 0);
  EXPECT_EQ(steps_run({}, "# nothing\n"), 0);
}

}  // namespace
