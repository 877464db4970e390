// pobbel-sim's input script reaching the game through the input backends:
// what an entity sees step by step, and a recording of the run that gives
// the same script back.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/input/input.hpp"
#include "runtime/input/script.hpp"
#include "runtime/loop.hpp"
#include "runtime/options.hpp"
#include "runtime/room.hpp"
#include "runtime/sim.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace {

namespace in = rt::input;

// Global because the runtime creates the probe from its type name, leaving the test no object to
// ask. SetUp empties it for each run.
std::vector<std::string> g_seen;

// Writes down, each step, what the game would read.
struct obj_input_probe_test : rt::Entity {
  void step() override {
    std::ostringstream s;
    s.precision(3);
    // The groups, in order: key 32 held, pressed, released; left mouse pressed, pointers 0 and 2
    // held; place of pointer 2; pad 1 connected, its first face button held, raw button 0
    // released; left stick; description.
    s << in::key_held(32) << in::key_pressed(32) << in::key_released(32) << ' '
      << in::mouse_pressed(in::mb_left) << in::pointer_held(0) << in::pointer_held(2) << ' '
      << in::pointer_gui_x(2) << ',' << in::pointer_gui_y(2) << ' ' << in::pad_connected(1)
      << in::pad_button_held(1, in::std_face1) << in::pad_button_released(1, 0) << ' '
      << in::pad_axis(1, in::std_axislh) << ' ' << in::pad_description(1);
    g_seen.push_back(s.str());
  }
};
RT_TYPE(obj_input_probe_test, rt::Entity);

class InputSim : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::game_shutdown();
    rt::rooms_reset();
    rt::Placement probe;
    // Must match the name given to RT_TYPE, as the room finds the type by this string.
    probe.type = "obj_input_probe_test";
    rt::rooms()[0].placements = {probe};
    g_seen.clear();
  }
  void TearDown() override {
    rt::game_shutdown();
    in::reset();
  }
  int run(const std::string& script, long steps) {
    rt::SimOptions o;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT can only return from a void function.
    EXPECT_TRUE(
        rt::sim_parse_args({"--steps", std::to_string(steps), "--size", "800x600"}, o, error))
        << error;
    o.input_text = script;
    o.game_setup = false;
    std::ostringstream out, err;
    int rc = rt::sim_run(o, out, err);
    EXPECT_EQ(rc, 0) << err.str();
    return rc;
  }
};

const char* kScript = R"(# one of each kind
0 key_down 32
1 mouse_move 10 10
1 mouse_down left
2 key_up 32
2 touch_down 2 400 300
2 pad_connect 1 "Sim Pad  " 8 2
3 pad_button 1 0 1
3 pad_axis 1 0 -0.5
4 pad_button 1 0 0
4 touch_up 2
5 pad_disconnect 1
)";

TEST_F(InputSim, ScriptedEventsArriveAtTheirSteps) {
  run(kScript, 7);
  // Fatal, since the lines below index into the list.
  ASSERT_GE(g_seen.size(), 7u);
  // The probe's first step is the game's first; the script counts from it.
  EXPECT_EQ(g_seen[0], "110 000 0,0 000 0 ");
  EXPECT_EQ(g_seen[1], "100 110 0,0 000 0 ");
  // The space key is released, the mouse still holds pointer 0, finger 2 is down, and the pad is
  // there with nothing pressed.
  EXPECT_EQ(g_seen[2], "001 011 400,300 100 0 Sim Pad  ");
  EXPECT_EQ(g_seen[3], "000 011 400,300 110 -0.5 Sim Pad  ");
  // The lifted finger leaves its last place behind, and the axis keeps -0.5 until the pad goes.
  EXPECT_EQ(g_seen[4], "000 010 400,300 101 -0.5 Sim Pad  ");
  EXPECT_EQ(g_seen[5], "000 010 400,300 000 0 ");
}

TEST_F(InputSim, RecordingARunGivesItsScriptBack) {
  // Started outside the run, so the recording has to survive sim_run's own start and end.
  in::record_start();
  run(kScript, 7);
  std::string recorded = in::record_stop();
  std::vector<in::ScriptEvent> want, got;
  std::string error;
  ASSERT_TRUE(in::parse_script(kScript, want, error)) << error;
  ASSERT_TRUE(in::parse_script(recorded, got, error)) << error << "\n" << recorded;
  // Puts an event back into one line of text, leaving out comments and differences in spacing.
  auto line = [](const in::ScriptEvent& e) {
    std::string s = std::to_string(e.step) + " " + e.kind;
    for (const auto& a : e.args) s += " " + a;
    return s;
  };
  std::vector<std::string> a, b;
  for (const auto& e : want) a.push_back(line(e));
  for (const auto& e : got) b.push_back(line(e));
  // Within a step, devices may come in another order.
  std::sort(a.begin(), a.end());
  // The step number leads each line, so sorting hides a changed order within a step but not an
  // event that moved to another step.
  std::sort(b.begin(), b.end());
  EXPECT_EQ(b, a) << recorded;
}

}  // namespace
