// Steering in a running room: keys in eight directions, the gamepad stick's
// dead zone and its 32 directions, the lower pad first, the macOS right
// stick, the touch joystick's zones, the pointer target and its drop rules,
// the pause button's area, and the turn of the heading.
#include <cmath>

#include "engine/save_store.hpp"
#include "runtime/device.hpp"
#include "scenario/dog_test_room.hpp"

namespace dogtest {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The velocity one full impulse gives from rest (ground damping 0.5).
constexpr double kOneImpulse = 2 * 60.0 / 61.0;

class Steering : public DogRoom {
 protected:
  // Direction of the dog's velocity, degrees counter-clockwise with y down.
  double heading_of_velocity() {
    double d = std::atan2(-dog().phy_vy(), dog().phy_vx()) * 180 / kPi;
    return d < 0 ? d + 360 : d;
  }
  void stop_dog() { dog().set_phy_velocity(0, 0); }
};

TEST(SteeringTurn, TurnsByAnEighthAtLeastTenDegreesAndNeverPasses) {
  EXPECT_DOUBLE_EQ(steering_turn(100, 90), 90);  // 10: not above 10
  EXPECT_DOUBLE_EQ(steering_turn(101, 90), 91);
  EXPECT_DOUBLE_EQ(steering_turn(250, 90), 230);
  EXPECT_DOUBLE_EQ(steering_turn(230, 90), 212.5);
  EXPECT_DOUBLE_EQ(steering_turn(80, 90), 90);
  // Across 0: 350 to 20 is 30 degrees the short way.
  EXPECT_DOUBLE_EQ(steering_turn(350, 20), 0);
  EXPECT_DOUBLE_EQ(steering_turn(5, 300), 355);
  double h = 250;
  for (int i = 0; i < 40; ++i) h = steering_turn(h, 90);
  EXPECT_DOUBLE_EQ(h, 90);
}

struct KeyCase {
  const char* keys;  // codes held
  double direction;  // -1: no steering
};

TEST_F(Steering, KeysGiveEightDirectionsAtFullImpulseAndOppositesCancel) {
  const KeyCase cases[] = {
      {"39", 0},      {"38", 90},      {"37", 180},      {"40", 270},   {"68 87", 45},
      {"65 83", 225}, {"102 98", 315}, {"100 104", 135}, {"37 39", -1}, {"38 40 39", 0},
  };
  begin();
  for (const KeyCase& kc : cases) {
    stop_dog();
    std::string down, up;
    for (const char* p = kc.keys; *p;) {
      int code = std::atoi(p);
      down += "0 key_down " + std::to_string(code) + "\n";
      up += "0 key_up " + std::to_string(code) + "\n";
      while (*p && *p != ' ') ++p;
      while (*p == ' ') ++p;
    }
    step(down);
    if (kc.direction < 0) {
      EXPECT_EQ(c().movement, 0) << kc.keys;
      EXPECT_EQ(dog().phy_speed(), 0) << kc.keys;
    } else {
      EXPECT_EQ(c().movement, 1) << kc.keys;
      EXPECT_DOUBLE_EQ(c().control_direction, kc.direction) << kc.keys;
      EXPECT_NEAR(dog().phy_speed(), kOneImpulse, 1e-4) << kc.keys;
      EXPECT_NEAR(heading_of_velocity(), kc.direction, 1e-3) << kc.keys;
      EXPECT_EQ(global.gp, gp_keyboard);
    }
    step(up);
  }
}

// The same keys on Android, by the codes the game tests there: the arrows
// keep the desktop codes, letters and the keypad have Android's own.
TEST_F(Steering, AndroidKeysSteerByTheirAndroidCodes) {
  const KeyCase cases[] = {
      {"39", 0},      {"38", 90},      {"37", 180},      {"40", 270},   {"32 51", 45},
      {"29 47", 225}, {"150 146", 315}, {"148 152", 135}, {"37 39", -1},
  };
  rt::platform().kind = rt::PlatformKind::android;
  begin();
  for (const KeyCase& kc : cases) {
    stop_dog();
    std::string down, up;
    for (const char* p = kc.keys; *p;) {
      int code = std::atoi(p);
      down += "0 key_down " + std::to_string(code) + "\n";
      up += "0 key_up " + std::to_string(code) + "\n";
      while (*p && *p != ' ') ++p;
      while (*p == ' ') ++p;
    }
    step(down);
    if (kc.direction < 0) {
      EXPECT_EQ(c().movement, 0) << kc.keys;
    } else {
      EXPECT_EQ(c().movement, 1) << kc.keys;
      EXPECT_DOUBLE_EQ(c().control_direction, kc.direction) << kc.keys;
    }
    step(up);
  }
}

TEST_F(Steering, StickDeadZoneAndThirtyTwoDirections) {
  begin();
  step("0 pad_connect 0 \"Test Pad\" 15 6\n");
  // 0.3 does not steer; 0.31 steers at full impulse.
  step("0 pad_axis 0 0 0.3\n");
  EXPECT_EQ(c().movement, 0);
  EXPECT_EQ(dog().phy_speed(), 0);
  step("0 pad_axis 0 0 0.31\n");
  EXPECT_EQ(c().movement, 1);
  EXPECT_EQ(global.gp, 0);
  EXPECT_NEAR(dog().phy_speed(), kOneImpulse, 1e-4);
  EXPECT_DOUBLE_EQ(c().control_direction, 0);
  // A stick at 10 degrees (y down: up is negative) steers at 11.25.
  const double a = 10 * kPi / 180;
  step("0 pad_axis 0 0 " + std::to_string(0.8 * std::cos(a)) + "\n0 pad_axis 0 1 " +
       std::to_string(-0.8 * std::sin(a)) + "\n");
  EXPECT_DOUBLE_EQ(c().control_direction, 11.25);
  // Straight down-left.
  step("0 pad_axis 0 0 -0.6\n0 pad_axis 0 1 0.6\n");
  EXPECT_DOUBLE_EQ(c().control_direction, 225);
}

TEST_F(Steering, LowerPadWinsAndTheDpadSteersWithoutAStick) {
  begin();
  step("0 pad_connect 0 \"Pad A\" 15 6\n0 pad_connect 1 \"Pad B\" 15 6\n");
  // Only slot 1 gives input.
  step("0 pad_axis 1 1 -0.9\n");
  EXPECT_EQ(global.gp, 1);
  EXPECT_DOUBLE_EQ(c().control_direction, 90);
  // Both give input: slot 0 takes the step.
  step("0 pad_axis 0 0 -0.9\n");
  EXPECT_EQ(global.gp, 0);
  EXPECT_DOUBLE_EQ(c().control_direction, 180);
  // Sticks at rest, d-pad right and down on slot 1 (standard ids).
  step("0 pad_axis 0 0 0\n0 pad_axis 1 1 0\n0 pad_button 1 14 1\n0 pad_button 1 12 1\n");
  EXPECT_EQ(global.gp, 1);
  EXPECT_DOUBLE_EQ(c().control_direction, 315);
}

TEST_F(Steering, OnMacosAFurtherRightStickSteersAxisByAxis) {
  rt::platform().kind = rt::PlatformKind::macos;
  gamepad_force_macos_layout_probe(0);
  begin();
  step("0 pad_connect 0 \"Mac Pad\" 15 6\n");
  // Left x 0.5 right; right stick x -0.8 is further: it replaces x. Left y
  // stays, the right y (0.2) being inside the dead zone.
  step("0 pad_axis 0 0 0.5\n0 pad_axis 0 2 -0.8\n0 pad_axis 0 3 0.2\n");
  EXPECT_DOUBLE_EQ(c().control_direction, 180);
  gamepad_force_macos_layout_probe(-1);
}

TEST_F(Steering, ThePointerTargetWinsOverKeysUntilItIsDropped) {
  begin();
  c().mouse_released = 1;
  // Press to the right of the screen centre; the target lies right of the dog.
  step("0 mouse_move 900 384\n0 mouse_down left\n");
  EXPECT_EQ(global.gp, gp_pointer);
  EXPECT_EQ(global.show_pause_button, 1);
  EXPECT_GT(c().mouse_x_in_room, dog().x);
  EXPECT_NEAR(c().control_direction, 0, 1e-6);
  step("0 mouse_up left\n0 key_down 38\n");
  // Up is held but the pending target still steers.
  EXPECT_NEAR(c().control_direction, 0, 1.0);
  EXPECT_EQ(global.gp, gp_pointer);
  // Running on, the dog reaches the target; then the keys take over.
  int guard = 0;
  while (c().move_mouse_x != target_none && guard++ < 120) step();
  ASSERT_LT(guard, 120);
  step();
  EXPECT_EQ(global.gp, gp_keyboard);
  EXPECT_DOUBLE_EQ(c().control_direction, 90);
  // The keys turned pointer mode off and stored that.
  EXPECT_EQ(global.show_pause_button, 0);
  scr_open_savefile("Pobbel_the_Mottlepuff_Temp");
  EXPECT_EQ(ini_read_real("Misc", "show_pause_button", -1), 0);
  scr_close_savefile(0);
}

// A wall of the test: a static box 32 wide and 400 high.
const rt::phys::BodyDesc kTestWall = rt::phys::wall_body(16, 200);
struct obj_wall_dogtest : rt::Entity {};
const bool wall_registered = rt::register_type<obj_wall_dogtest, rt::Entity>(
    "obj_wall_dogtest", {.mask = rt::Mask::sized(32, 400, 16, 200), .body = &kTestWall});

TEST_F(Steering, ADogAgainstAWallKeepsItsTargetTwentyStepsAndDropsItOnTheNext) {
  rt::Placement wall;
  wall.type = "obj_wall_dogtest";
  wall.x = dog_x + 60;
  wall.y = dog_y;
  extra = {wall};
  begin();
  c().mouse_released = 1;
  step("0 mouse_move 1000 384\n0 mouse_down left\n");
  step("0 mouse_up left\n");
  std::vector<double> timers;
  for (int i = 0; i < 120 && c().move_mouse_x != target_none; ++i) {
    timers.push_back(c().move_mouse_timer);
    step();
  }
  ASSERT_EQ(c().move_mouse_x, target_none);
  EXPECT_LT(dog().x, dog_x + 60 - 16 - 11);  // stopped by the wall, not arrived
  // The last tests before the drop counted the stall down from 20 to 0.
  ASSERT_GE(timers.size(), 21u);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(timers[timers.size() - 1 - i], i) << i;
}

TEST_F(Steering, PauseButtonAreaClearsAFactAndDoesNotSteer) {
  begin();
  c().mouse_released = 1;
  global.display_fact = 3;
  // Inside the button (x strictly between 0 and 120, y below 77).
  step("0 mouse_move 60 30\n0 mouse_down left\n");
  EXPECT_EQ(global.display_fact, 0);
  EXPECT_EQ(dog().phy_speed(), 0);
  step("0 mouse_up left\n");
  c().move_mouse_x = c().move_mouse_y = c().mouse_x_in_room = target_none;
  stop_dog();
  global.display_fact = 3;
  // Just right of it: a target, not the button.
  step("0 mouse_move 121 30\n0 mouse_down left\n");
  EXPECT_EQ(global.display_fact, 3);
  EXPECT_EQ(c().movement, 1);
  EXPECT_GT(dog().phy_speed(), 0);
}

TEST_F(Steering, InTrailerModeOnlyTheTrailersTargetSteers) {
  begin();
  global.trailer = 1;
  step("0 key_down 40\n0 pad_connect 0 \"Pad\" 15 6\n0 pad_axis 0 1 0.9\n");
  EXPECT_EQ(c().movement, 0);  // no keys, no pads, no pointer taking
  // The trailer's path point: steered to without the drop rule.
  c().move_mouse_x = c().move_mouse_y = 1;
  c().mouse_x_in_room = dog().x + 5;
  c().mouse_y_in_room = dog().y;
  c().move_mouse_timer = 0;
  step();
  EXPECT_EQ(c().movement, 1);
  EXPECT_DOUBLE_EQ(c().control_direction, 0);
  EXPECT_NE(c().move_mouse_x, target_none);
  EXPECT_EQ(global.gp, gp_pointer);
  EXPECT_EQ(global.show_pause_button, 0);  // pointer mode stays as it was
}

TEST_F(Steering, APauseDropsTheTargetAndHoldsTheDog) {
  begin();
  c().mouse_released = 1;
  step("0 mouse_move 900 384\n0 mouse_down left\n");
  ASSERT_NE(c().move_mouse_x, target_none);
  global.pause = 1;
  stop_dog();
  step("0 mouse_up left\n0 key_down 39\n");
  EXPECT_EQ(c().move_mouse_x, target_none);
  EXPECT_EQ(c().mouse_released, 0);
  EXPECT_EQ(c().movement, 0);
  EXPECT_EQ(dog().phy_speed(), 0);
  // Back in play the keys steer at once; a press from before the pause
  // counts only after both buttons were seen up.
  global.pause = 0;
  step();
  EXPECT_EQ(c().movement, 1);
  EXPECT_EQ(c().mouse_released, 1);
}

TEST(TouchStick, SizeFactorFollowsTheDisplayWidth) {
  EXPECT_DOUBLE_EQ(touch_stick_size_factor(3), 1);
  EXPECT_DOUBLE_EQ(touch_stick_size_factor(5), 1);
  EXPECT_NEAR(touch_stick_size_factor(6), 0.93, 1e-12);
  EXPECT_NEAR(touch_stick_size_factor(10), 0.65, 1e-12);
  EXPECT_DOUBLE_EQ(touch_stick_size_factor(20), 0.65);
}

TEST_F(Steering, TouchJoystickZonesFromTheFingersOrigin) {
  global.use_touch_joystick = 1;
  global.touch_joystick_setting = 1;
  begin();
  double dpi = rt::device::display_dpi();
  double k = dpi > 0 ? touch_stick_size_factor(rt::device::display_width() / dpi) : 1;
  struct Zone {
    double distance;  // in units of s * k
    double strength;  // -1: dead zone
  };
  const Zone zones[] = {{19, -1}, {21, 21.0 / 60}, {45, 0.75}, {60, 1}, {150, 1}};
  for (const Zone& z : zones) {
    stop_dog();
    double d = z.distance * k;
    step("0 touch_down 0 300 300\n");
    EXPECT_EQ(global.current_mouse, 0);
    stop_dog();
    step("0 touch_move 0 " + std::to_string(300 + d) + " 300\n");
    EXPECT_DOUBLE_EQ(global.mx, 300);
    EXPECT_NEAR(global.ms, std::min(d, 96 * k), 1e-3) << z.distance;
    if (z.strength < 0) {
      EXPECT_EQ(c().movement, 0) << z.distance;
      EXPECT_EQ(dog().phy_speed(), 0);
    } else {
      EXPECT_EQ(c().movement, 1) << z.distance;
      EXPECT_NEAR(dog().phy_speed(), kOneImpulse * z.strength, 1e-3) << z.distance;
    }
    step("0 touch_up 0\n");
    EXPECT_EQ(global.current_mouse, -1);  // released by the next step
  }
}

TEST_F(Steering, ALiftedFingerHandsTheStickToOneAlreadyDown) {
  global.use_touch_joystick = 1;
  global.touch_joystick_setting = 1;
  begin();
  step("0 touch_down 0 200 200\n0 touch_down 1 600 500\n");
  EXPECT_EQ(global.current_mouse, 1);  // the highest-numbered finger wins
  step("0 touch_up 1\n0 touch_move 0 210 220\n");
  EXPECT_EQ(global.current_mouse, 0);
  EXPECT_DOUBLE_EQ(global.mx, 210);
  EXPECT_DOUBLE_EQ(global.my, 220);
}

TEST_F(Steering, NothingSteersWhileTheMoveBlockRunsOrTheDogIsBelowGround) {
  begin();
  // The block counts down before the test: 3 holds two steps.
  dog().dont_move_timer = 3;
  step("0 key_down 39\n");
  EXPECT_EQ(c().movement, 0);
  step();
  EXPECT_EQ(c().movement, 0);
  step();
  EXPECT_EQ(c().movement, 1);
  dog().z = -1;
  dog().falling_in_hole = 0;
  c().movement = 0;
  stop_dog();
  step();
  EXPECT_EQ(dog().z, 0);  // the begin step raises it before the steering
  // skip_keys: the source chooses but nothing pushes.
  c().skip_keys = 1;
  stop_dog();
  c().control_direction = 45;
  step();
  EXPECT_EQ(c().movement, 1);
  EXPECT_EQ(c().control_direction, 45);
  EXPECT_EQ(dog().phy_speed(), 0);
  step("0 key_up 39\n");
  EXPECT_EQ(c().skip_keys, 0);  // first step without input clears it
}

}  // namespace
}  // namespace dogtest
