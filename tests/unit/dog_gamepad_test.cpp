// Gamepad layouts over the real input layer (SDL virtual joysticks) and the
// confirm keys of the cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gamepad_layouts.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/script.hpp"
#include "runtime/platform.hpp"

namespace {

using namespace gamepad_ids;

// Runs the layout code against the real input layer, with pads made by script lines. Platform,
// input state, query functions and latch are shared by the process, so SetUp renews each of them.
class PadWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::platform_reset();
    ASSERT_TRUE(rt::input::init());
    rt::input::reset();
    rt::input::pump_events();
    // The query functions can be replaced by fakes, so the ones backed by the input layer are put
    // in here explicitly.
    pad_query() = input_pad_query();
    gamepad_latch() = GamepadLatch{};
  }
  void TearDown() override {
    rt::input::reset();
    rt::platform_reset();
  }
  // Plays one frame: it parses the script lines, applies their events and pumps once. With no
  // lines it moves a frame on with nothing new, which is what ends a one-frame press or release.
  void step(const std::string& lines = "") {
    std::vector<rt::input::ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(rt::input::parse_script(lines, events, error)) << error;
    for (const auto& e : events) rt::input::apply_script_event(e);
    rt::input::pump_events();
  }
  // The platform and the device count must be set before the remap that works from them.
  // scr_gamepad_last gives the highest slot in use, so one more is the number of slots to walk.
  void remap(rt::PlatformKind kind) {
    rt::platform().kind = kind;
    global.gamepad_devices = scr_gamepad_last() + 1;
    scr_remap_gamepads();
  }
};

TEST_F(PadWiring, WindowsRowOfAVirtualPadDrivesItsButtons) {
  // Slots 0 to 3 keep the standard ids on Windows; the row applies from slot 4.
  step(
      "0 pad_connect 0 \"PS3 Controller\" 13 4\n"
      "0 pad_connect 4 \"PS3 Controller\" 13 4\n");
  remap(rt::PlatformKind::windows);
  // Two pads are connected, but the count runs up to the highest slot, 4, and includes the empty
  // slots 1 to 3.
  EXPECT_EQ(global.gamepad_devices, 5);
  EXPECT_EQ(global.gp_face1_2[0], gp_std_face1);
  EXPECT_EQ(global.gp_face1_2[4], 11);
  EXPECT_EQ(global.gp_face2_2[4], 10);
  EXPECT_EQ(global.gp_start_2[4], 7);
  EXPECT_EQ(global.gp_select_2[4], 6);
  // The raw index the row names is the pad's own button 11.
  step("0 pad_button 4 11 1\n");
  EXPECT_TRUE(gamepad_button_check_2(4, global.gp_face1_2[4]));
  EXPECT_FALSE(gamepad_button_check_2(4, global.gp_face2_2[4]));
  step("0 pad_button 4 11 0\n");
  // A release shows only in the step where the button goes up, so it is checked before another
  // step runs.
  EXPECT_TRUE(gamepad_button_check_released_2(4, global.gp_face1_2[4]));
}

TEST_F(PadWiring, MacRowLatchesOnceTheRawAxisMoves) {
  // The forced probe value outlives the fixture, so the end of the test sets it back to -1.
  gamepad_force_macos_layout_probe(1);
  step("0 pad_connect 0 \"USB Gamepad \" 11 6\n0 pad_axis 0 4 -1\n");
  remap(rt::PlatformKind::macos);
  EXPECT_EQ(global.gp_face1_2[0], 1);
  EXPECT_EQ(global.gp_axislv_2[0], gp_std_axislv);  // raw axis 4 still reads -1
  // Moving the axis changes nothing until the next remap looks at it. The value read back is
  // compared with a tolerance because SDL keeps axes as 16-bit integers, which cannot hold 0.25
  // exactly.
  step("0 pad_axis 0 4 0.25\n");
  remap(rt::PlatformKind::macos);
  EXPECT_EQ(global.gp_axislv_2[0], 4);
  EXPECT_NEAR(gamepad_axis_value_2(0, global.gp_axislv_2[0]), 0.25, 1e-3);
  // Unplugged: the latch goes; a new pad in the slot starts unlatched.
  step("0 pad_disconnect 0\n");
  // This remap runs while the slot is empty, so the layout code sees the pad gone before another
  // one takes its place.
  remap(rt::PlatformKind::macos);
  step("0 pad_connect 0 \"USB Gamepad \" 11 6\n0 pad_axis 0 4 -1\n");
  remap(rt::PlatformKind::macos);
  EXPECT_EQ(global.gp_axislv_2[0], gp_std_axislv);
  gamepad_force_macos_layout_probe(-1);
}

TEST_F(PadWiring, LinuxTakesSelectFromRaw16AndStandardIdsOtherwise) {
  // Seventeen buttons make raw index 16 the last one.
  step("0 pad_connect 0 \"Some Pad\" 17 4\n");
  remap(rt::PlatformKind::linux_desktop);
  EXPECT_EQ(global.gamepad_devices, 1);
  EXPECT_EQ(global.gp_select_2[0], 16);
  EXPECT_EQ(global.gp_face1_2[0], gp_std_face1);
  EXPECT_EQ(global.gp_axislh_2[0], gp_std_axislh);
}

// One key code on one platform, and whether letting it go confirms a card. Codes differ by
// platform: 13 confirms on Linux and Windows but not on Android, where 66 does.
struct ConfirmCase {
  rt::PlatformKind kind;
  int code;
  bool confirms;
};

TEST_F(PadWiring, ConfirmKeysActOnReleaseWithThePlatformsCodes) {
  const ConfirmCase cases[] = {
      {rt::PlatformKind::linux_desktop, 13, true}, {rt::PlatformKind::linux_desktop, 32, true},
      {rt::PlatformKind::linux_desktop, 90, true}, {rt::PlatformKind::linux_desktop, 66, false},
      {rt::PlatformKind::windows, 13, true},       {rt::PlatformKind::android, 66, true},
      {rt::PlatformKind::android, 62, true},       {rt::PlatformKind::android, 54, true},
      {rt::PlatformKind::android, 160, true},      {rt::PlatformKind::android, 13, false},
      {rt::PlatformKind::android, 32, false},      {rt::PlatformKind::android, 90, false},
  };
  // Each case goes through press, hold, release and one step after, and only the release step may
  // confirm. The last empty step also ends the release before the next key goes down.
  for (const ConfirmCase& c : cases) {
    rt::platform().kind = c.kind;
    std::string code = std::to_string(c.code);
    step("0 key_down " + code + "\n");
    EXPECT_FALSE(scr_check_menu_button_keys()) << c.code << " held";
    step();
    EXPECT_FALSE(scr_check_menu_button_keys()) << c.code << " still held";
    step("0 key_up " + code + "\n");
    EXPECT_EQ(scr_check_menu_button_keys(), c.confirms) << c.code;
    step();
    EXPECT_FALSE(scr_check_menu_button_keys()) << c.code << " a step later";
  }
}

}  // namespace
