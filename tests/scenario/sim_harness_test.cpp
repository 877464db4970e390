// pobbel-sim's harness: options, the way to --room N through start-up,
// step counting from the first step in that room, and the prints.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/device.hpp"
#include "runtime/input/input.hpp"
#include "runtime/loop.hpp"
#include "runtime/options.hpp"
#include "runtime/printables.hpp"
#include "runtime/room.hpp"
#include "runtime/sim.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace {

// Start-up as the game does it: a few steps in room 0, then on to the room
// the harness asked for (or the profile select).
struct obj_startup_sim_test : rt::Entity {
  // The alarm goes off in the third step, so a run of two steps still ends in room 0 and a run of
  // three has moved on.
  void create() override { alarm[1] = 3; }
  void alarm_1() override {
    // run_start_hook() returns false when no room was asked for, and start-up then takes its
    // normal way to room 1.
    if (!rt::run_start_hook([](int room, int) { rt::room_goto(room); })) rt::room_goto(1);
  }
};
// Registers the type under its name, which is how the placements below, holding only a string,
// find it.
RT_TYPE(obj_startup_sim_test, rt::Entity);

// Its step count shows how many steps ran in the room, and the quotes in the label test the
// escaping in the printed line.
struct obj_counter_sim_test : rt::Entity {
  int steps = 0;
  double level = 0;
  std::string label = "a \"b\"";
  void step() override { ++steps; }
};
// Printed lines show the fields listed here, in this order, after the built-in values; the depth
// of -5 is there to be seen in the output.
RT_TYPE(obj_counter_sim_test, rt::Entity,
        {.fields = {rt::field("steps", &obj_counter_sim_test::steps),
                    rt::field("level", &obj_counter_sim_test::level),
                    rt::field("label", &obj_counter_sim_test::label)},
         .depth = -5});
struct obj_counter_child_sim_test : obj_counter_sim_test {
  bool dark = true;
};
// Lists only its own field: the parent's fields are printed before it without being repeated, but
// the parent's depth is not taken over.
RT_TYPE(obj_counter_child_sim_test, obj_counter_sim_test,
        {.fields = {rt::field("dark", &obj_counter_child_sim_test::dark)}});

// Notes the steps (counted in its room) at which the left arrow was pressed.
struct obj_keys_sim_test : rt::Entity {
  int steps = 0;
  std::string pressed_at;
  void step() override {
    // Checked before the count goes up, so the number noted is that of the current step, counted
    // from 0.
    if (rt::input::key_pressed(37)) pressed_at += std::to_string(steps) + ";";
    ++steps;
  }
};
RT_TYPE(obj_keys_sim_test, rt::Entity,
        {.fields = {rt::field("pressed_at", &obj_keys_sim_test::pressed_at)}});

// Records the global releases and a question's answer with their steps.
struct obj_events_sim_test : rt::Entity {
  int steps = 0;
  std::string seen;
  void create() override { question = rt::device::ask_question("Import?"); }
  void step() override { ++steps; }
  void global_left_released() override { seen += "left@" + std::to_string(steps) + ";"; }
  void global_right_released() override { seen += "right@" + std::to_string(steps) + ";"; }
  void async_dialog(int id, bool yes) override {
    // Every instance is told of every answer, so comparing the id with its own question is the
    // only way to tell them apart.
    seen += (id == question ? "answer " : "other ") + std::string(yes ? "yes" : "no") + "@" +
            std::to_string(steps) + ";";
  }
  int question = -1;
};
RT_TYPE(obj_events_sim_test, rt::Entity,
        {.fields = {rt::field("seen", &obj_events_sim_test::seen)}});

// Returns -1 when the options do not parse, which keeps that apart from the codes of sim_run(): 0
// for a good run and 2 for one it refuses. The script is passed as text, in place of an input
// file.
int run(const std::vector<std::string>& args, std::string& out, std::string& err,
        const std::string& script = "", bool setup = false) {
  rt::SimOptions o;
  std::string error;
  if (!rt::sim_parse_args(args, o, error)) {
    err = error;
    return -1;
  }
  o.input_text = script;
  o.game_setup = setup;  // off: these rooms are the test's own
  std::ostringstream so, se;
  int rc = rt::sim_run(o, so, se);
  out = so.str();
  err = se.str();
  return rc;
}

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Game and room table outlive a test, so both are emptied before the fixture's own rooms are
    // filled in.
    rt::game_shutdown();
    rt::rooms_reset();
    rt::Placement startup;
    startup.type = "obj_startup_sim_test";
    rt::rooms()[0].placements = {startup};
    rt::Placement counter;
    counter.type = "obj_counter_sim_test";
    counter.x = 64;
    counter.y = 32.5;
    counter.settings = {{"level", 12.0}};
    // A copy of the first placement with another type and x, so y 32.5 and level 12 carry over to
    // the child.
    rt::Placement child = counter;
    child.type = "obj_counter_child_sim_test";
    child.x = 0;
    rt::rooms()[14].placements = {counter, child};
  }
  void TearDown() override { rt::game_shutdown(); }
};

TEST_F(SimTest, RoomOptionRunsStartUpThenCountsStepsFromTheRoom) {
  std::string out, err;
  ASSERT_EQ(
      run({"--room", "14", "--steps", "5", "--print", "room", "--print", "instances"}, out, err), 0)
      << err;
  // Ids: the start-up entity took 100001; room 14's start at 100002.
  EXPECT_EQ(out,
            "14\n"
            "obj_counter_sim_test 100002 64 32.5 -5 1 steps=5 level=12 label=\"a \\\"b\\\"\"\n"
            // A child type has its own record: its depth is its own (0).
            "obj_counter_child_sim_test 100003 0 32.5 0 1 steps=5 level=12 "
            "label=\"a \\\"b\\\"\" dark=1\n");
  // The filter takes the exact type: the parent's instance in the same room is left out, and the
  // output is a single line.
  ASSERT_EQ(run({"--room", "14", "--steps", "2", "--print", "instances=obj_counter_child_sim_test"},
                out, err),
            0);
  EXPECT_EQ(out.rfind("obj_counter_child_sim_test 100003 ", 0), 0u) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
  // Without --room the game starts in room 0 and start-up goes on to room 1.
  ASSERT_EQ(run({"--steps", "2", "--print", "room"}, out, err), 0);
  EXPECT_EQ(out, "0\n");
  ASSERT_EQ(run({"--steps", "3", "--print", "room"}, out, err), 0);
  EXPECT_EQ(out, "1\n");
}

// Events are applied in order of step, whatever their order in the script, and before the step
// handlers run. A key held over several steps counts as pressed only in the first.
TEST_F(SimTest, InputEventsArriveAtTheirStepsCountedFromTheRoom) {
  rt::Placement keys;
  keys.type = "obj_keys_sim_test";
  rt::rooms()[20].placements = {keys};
  const std::string script =
      "# presses of the left arrow\n"
      "4 key_down 37\n"
      "1 key_down 37   # out of order in the file is fine\n"
      "2 key_up 37\n"
      "5 key_up 37\n"
      "40 key_down 37\n";  // after the last step: never applied
  std::string out, err;
  ASSERT_EQ(run({"--room", "20", "--steps", "8", "--print", "instances=obj_keys_sim_test"}, out,
                err, script),
            0)
      << err;
  EXPECT_NE(out.find("pressed_at=\"1;4;\""), std::string::npos) << out;
}

TEST_F(SimTest, GameSetUpRunsBeforeEachRun) {
  // Static, so the lambda needs no capture and the counter is still there if the setup is called
  // after this test has returned.
  static int runs = 0;
  rt::add_game_setup([] {
    ++runs;
    rt::Placement p;
    p.type = "obj_counter_sim_test";
    p.x = 7;
    rt::rooms()[30].placements = {p};
  });
  std::string out, err;
  for (int i = 1; i <= 2; ++i) {
    ASSERT_EQ(run({"--room", "30", "--steps", "1", "--print", "instances=obj_counter_sim_test"},
                  out, err, "", true),
              0);
    EXPECT_EQ(runs, i);
    // The id is 100002 in both runs, so numbering starts again with each run; 100001 went to the
    // start-up entity.
    EXPECT_EQ(out.rfind("obj_counter_sim_test 100002 7 0 ", 0), 0u) << out;
  }
}

TEST_F(SimTest, GlobalMouseReleasesAndDialogAnswersReachEveryInstance) {
  rt::Placement p;
  p.type = "obj_events_sim_test";
  rt::rooms()[21].placements = {p, p};
  // The player answers each question yes at once.
  rt::device::set_dialog_handler(
      {nullptr, [](int id, const std::string&) { rt::device::answer_question(id, true); }});
  const std::string script =
      "0 mouse_move 10 10\n"
      "1 mouse_down left\n"
      "3 mouse_up left\n"
      "4 mouse_down right\n"
      "5 mouse_up right\n";
  std::string out, err;
  ASSERT_EQ(run({"--room", "21", "--steps", "7", "--print", "instances=obj_events_sim_test"}, out,
                err, script),
            0)
      << err;
  // The handler is shared by the whole program, so it is taken out before it can answer questions
  // in other tests.
  rt::device::set_dialog_handler({});
  // Each sees its own answer and the other's at the start of the first
  // step; a release comes before the step handler of the step it happens in.
  EXPECT_NE(out.find("seen=\"answer yes@0;other yes@0;left@3;right@5;\""), std::string::npos)
      << out;
  EXPECT_NE(out.find("seen=\"other yes@0;answer yes@0;left@3;right@5;\""), std::string::npos)
      << out;
}

// Deactivates every other instance in its first step.
struct obj_culler_sim_test : rt::Entity {
  void step() override { rt::instance_deactivate_all(this); }
};
RT_TYPE(obj_culler_sim_test, rt::Entity);

TEST_F(SimTest, DeactivatedInstancesArePrintedMarked) {
  rt::Placement culler;
  culler.type = "obj_culler_sim_test";
  // Placed after the two counters, so both still get their first step before it acts. Their count
  // stays at 1 although three steps run, and the culler, which spares itself, is printed without
  // the mark.
  rt::rooms()[14].placements.push_back(culler);
  std::string out, err;
  ASSERT_EQ(run({"--room", "14", "--steps", "3", "--print", "instances"}, out, err), 0);
  EXPECT_NE(out.find("obj_counter_sim_test 100002 64 32.5 -5 1 steps=1 level=12 "
                     "label=\"a \\\"b\\\"\" deactivated=1\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("obj_culler_sim_test 100004 0 0 0 1\n"), std::string::npos) << out;
}

TEST_F(SimTest, RoomWithoutStartUpContentIsEnteredDirectly) {
  // With no start-up entity nothing takes 100001, so the room's first instance has that id.
  rt::rooms()[0].placements.clear();
  std::string out, err;
  ASSERT_EQ(run({"--room", "14", "--steps", "1", "--print", "instances"}, out, err), 0);
  EXPECT_NE(out.find("obj_counter_sim_test 100001 64 32.5 -5 1 steps=1"), std::string::npos) << out;
}

TEST_F(SimTest, OptionsAreStoredForTheGame) {
  std::string out, err;
  // Zero steps are enough, since the options are stored by the run itself and not by a step.
  // Headless is set without being asked for.
  ASSERT_EQ(run({"--save-dir", "some/dir", "--profile", "3", "--size", "800x600", "--platform",
                 "android", "--seed", "77", "--steps", "0"},
                out, err),
            0);
  EXPECT_EQ(rt::save_dir_override(), "some/dir");
  EXPECT_EQ(rt::run_options().width, 800);
  EXPECT_EQ(rt::run_options().height, 600);
  EXPECT_TRUE(rt::run_options().headless);
  EXPECT_TRUE(rt::platform_is(rt::PlatformKind::android));
  // Platform and save directory are kept globally and would carry over into the tests after this
  // one.
  rt::platform_reset();
  rt::set_save_dir_override("");
}

TEST_F(SimTest, RoomAndProfileReachStartUpThroughTheStartHook) {
  int room = -1, profile = -1;
  const rt::EnterRoom note = [&](int r, int p) {
    room = r;
    profile = p;
  };
  std::string out, err;
  ASSERT_EQ(run({"--room", "14", "--profile", "3", "--steps", "0"}, out, err), 0) << err;
  // The room and profile from the command line are handed to whatever function the caller passes,
  // so the test can stand in for start-up.
  EXPECT_TRUE(rt::run_start_hook(note));
  EXPECT_EQ(room, 14);
  EXPECT_EQ(profile, 3);
  // Without a room past room 0, where every run starts, start-up goes on as
  // the game does; the hook of the run before is gone.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--profile", "3", "--steps", "0"},
        std::vector<std::string>{"--room", "0", "--profile", "2", "--steps", "0"}}) {
    // Cleared before each run, so that the 14 from the earlier call cannot pass for a new one.
    room = profile = -1;
    ASSERT_EQ(run(args, out, err), 0) << err;
    EXPECT_FALSE(rt::run_start_hook(note)) << args[0];
    EXPECT_EQ(room, -1);
  }
}

TEST_F(SimTest, GlobalsPrintSortedWithArrays) {
  double coins = 12;
  // The shared beginning of the names keeps them next to each other in the sorted output, so one
  // search can check them as a block. An array gives one line per element, counted from 0.
  rt::print_register_number("zz_sim_coins", [&] { return coins; });
  rt::print_register_array("zz_sim_food", [] { return std::vector<double>{1, 0, 0.5}; });
  rt::print_register_text("zz_sim_name", [] { return std::string("Pobbel"); });
  std::string out, err;
  ASSERT_EQ(run({"--steps", "1", "--print", "globals"}, out, err), 0);
  EXPECT_NE(out.find("global.zz_sim_coins=12\n"
                     "global.zz_sim_food[0]=1\n"
                     "global.zz_sim_food[1]=0\n"
                     "global.zz_sim_food[2]=0.5\n"
                     "global.zz_sim_name=\"Pobbel\"\n"),
            std::string::npos)
      << out;
}

// Two stages refuse input: wrong options fail in parsing, with -1 and the bare message, while a
// bad script, type or file is found by the run, with 2 and a message on the error stream.
TEST_F(SimTest, BadOptionsAndInputAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--room", "61"}, "bad room '61' (0 to 60)"},
      {{"--room"}, "--room needs a value"},
      {{"--steps", "-1"}, "bad step count '-1'"},
      {{"--platform", "amiga"}, "unknown platform 'amiga'"},
      {{"--size", "800"}, "bad size '800' (WxH)"},
      {{"--profile", "5"}, "bad profile '5' (1 to 4)"},
      {{"--print", "everything"},
       "unknown --print 'everything' (globals, instances, instances=TYPE, texts, room)"},
      {{"--screenshot", "5"}, "bad screenshot '5' (STEP:FILE.png)"},
      {{"--fast"}, "unknown option '--fast'"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(run(c.args, out, err), -1);
    EXPECT_EQ(err, c.message);
  }
  std::string out, err;
  EXPECT_EQ(run({"--steps", "3"}, out, err, "0 key_down 37\nbanana\n"), 2);
  // The message names the line of the script, here the second, and not the step.
  EXPECT_NE(err.find("input:2:"), std::string::npos) << err;
  // A step past any count a run can reach.
  EXPECT_EQ(run({"--steps", "3"}, out, err, "0 key_down 37\n4294967296 key_up 37\n"), 2);
  // 4294967296 is 2 to the power of 32, one more than 32 bits can hold; it has to be refused and
  // not wrap round to step 0.
  EXPECT_NE(err.find("input:2: bad step number"), std::string::npos) << err;
  // The name after instances= passes the option parser and is looked up only by the run, so the
  // code is 2 and not -1.
  EXPECT_EQ(run({"--print", "instances=obj_no_such_type"}, out, err), 2);
  EXPECT_EQ(err, "pobbel-sim: unknown type 'obj_no_such_type'\n");
  EXPECT_EQ(run({"--input", "no/such/file.txt"}, out, err), 2);
  EXPECT_EQ(err, "pobbel-sim: cannot read no/such/file.txt\n");
}

}  // namespace
