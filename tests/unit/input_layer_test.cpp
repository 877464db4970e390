// The game's input wrappers and device questions, by platform, over the real
// input backends (SDL virtual pads) and a scripted Android extension.
#include "engine/input_layer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android_extension.hpp"
#include "runtime/device.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/script.hpp"
#include "runtime/platform.hpp"

using rt::PlatformKind;

namespace {

// Sets the platform by hand in each test and looks at what the wrappers answer, or at what they
// ask of the fake extension.
class InputLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::platform_reset();
    rt::input::init();
    rt::input::reset();
    rt::input::pump_events();
    // The engine keeps a pointer to a member of this fixture, so TearDown has to take it back
    // before the fixture is destroyed.
    android_set_extension(&fake);
  }
  void TearDown() override {
    android_set_extension(nullptr);
    rt::input::reset();
    rt::platform_reset();
    // The stored touch answer is separate from the platform record, and platform_reset is not
    // relied on to clear it.
    device_store_android_has_touch(0);
  }
  void step(const std::string& lines) {
    std::vector<rt::input::ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(rt::input::parse_script(lines, events, error)) << error;
    for (const auto& e : events) rt::input::apply_script_event(e);
    rt::input::pump_events();
  }
  FakeAndroidExtension fake;
};

// The limit is 0.5 and counts as true. This is not a test for non-zero: -1 and 0.4999 are both
// false.
TEST_F(InputLayer, BoolOfAStoredNumber) {
  for (double v : {0.5, 1.0, 2.0, 99999.0}) EXPECT_TRUE(bool_2(v)) << v;
  for (double v : {0.4999, 0.0, -1.0, -99.0}) EXPECT_FALSE(bool_2(v)) << v;
}

TEST_F(InputLayer, WindowedAndQuittingByPlatform) {
  struct Case {
    PlatformKind kind;
    double version;
    bool windowed, can_quit;
  };
  // On macOS the version decides: 167796745 is the first value here that counts as windowed, one
  // less does not, and neither does 0. Quitting does not depend on it.
  const Case cases[] = {
      {PlatformKind::windows, 0, true, true},        {PlatformKind::linux_desktop, 0, true, true},
      {PlatformKind::macos, 167796744, false, true}, {PlatformKind::macos, 167796745, true, true},
      {PlatformKind::macos, 0, false, true},         {PlatformKind::android, 0, false, true},
      {PlatformKind::ios, 0, false, false},          {PlatformKind::win8, 0, false, false},
      {PlatformKind::uwp, 0, false, false},          {PlatformKind::winphone, 0, false, true},
      {PlatformKind::tizen, 0, false, true},
  };
  for (const Case& c : cases) {
    rt::platform().kind = c.kind;
    // Written for each case, so the version of an earlier row cannot leak into the next.
    rt::platform().version = c.version;
    EXPECT_EQ(scr_is_windowed_os(), c.windowed) << rt::platform_kind_name(c.kind) << c.version;
    EXPECT_EQ(device_can_quit_game(), c.can_quit) << rt::platform_kind_name(c.kind);
  }
}

TEST_F(InputLayer, TouchScreenByPlatform) {
  for (PlatformKind k : {PlatformKind::winphone, PlatformKind::tizen, PlatformKind::ios}) {
    rt::platform().kind = k;
    EXPECT_TRUE(device_has_touchscreen());
  }
  rt::platform().touch = true;  // the desktop never says so
  for (PlatformKind k : {PlatformKind::windows, PlatformKind::macos, PlatformKind::linux_desktop}) {
    rt::platform().kind = k;
    EXPECT_FALSE(device_has_touchscreen());
  }
  // Windows 8 and UWP ask at every call.
  rt::platform().kind = PlatformKind::win8;
  // Only the flag changes between the two questions, so a cached first answer would fail the
  // second.
  rt::platform().touch = false;
  EXPECT_FALSE(device_has_touchscreen());
  rt::platform().touch = true;
  EXPECT_TRUE(device_has_touchscreen());
  // Android answers what the controller stored, not the extension directly.
  rt::platform().kind = PlatformKind::android;
  fake.has_touch = true;
  // The extension already says yes, but nothing has stored its answer yet. The two calls are
  // separate: android_touch_screen asks, and device_store_android_has_touch keeps the result.
  EXPECT_FALSE(device_has_touchscreen());
  device_store_android_has_touch(android_touch_screen());
  EXPECT_TRUE(device_has_touchscreen());
}

TEST_F(InputLayer, CursorAndKeepAwakeGoToTheExtensionOnAndroidOnly) {
  rt::platform().kind = PlatformKind::linux_desktop;
  window_set_show_cursor(false);
  keep_screen_on(true);
  // The fake logs its calls, so an empty log shows that the desktop path does not reach it.
  EXPECT_TRUE(fake.calls.empty());
  rt::platform().kind = PlatformKind::android;
  window_set_show_cursor(false);
  // Hiding sends -1 and showing sends 2.
  EXPECT_EQ(fake.cursor, -1);
  window_set_show_cursor(true);
  EXPECT_EQ(fake.cursor, 2);
  fake.cursor_control = false;
  // 0 is neither of the two values the wrapper sends, so finding it unchanged proves that nothing
  // was sent without cursor control.
  fake.cursor = 0;
  window_set_show_cursor(false);
  EXPECT_EQ(fake.cursor, 0);
  keep_screen_on(true);
  EXPECT_TRUE(fake.screen_on);
  keep_screen_on(false);
  EXPECT_FALSE(fake.screen_on);
  EXPECT_EQ(fake.calls.back(), "set_keep_screen_on 0");
}

TEST_F(InputLayer, KeyboardIdIsIgnored) {
  step("0 key_down 13\n");
  // The id would pick a keyboard, but each of these values, -1 included, must give the same answer
  // for the same key.
  for (double id : {-1.0, 0.0, 3.0}) {
    EXPECT_TRUE(keyboard_check_2(id, 13));
    EXPECT_TRUE(keyboard_check_pressed_2(id, 13));
    EXPECT_FALSE(keyboard_check_released_2(id, 13));
  }
  step("0 key_up 13\n");
  EXPECT_TRUE(keyboard_check_released_2(-1, 13));
  EXPECT_FALSE(keyboard_check_2(-1, 13));
}

TEST_F(InputLayer, UnmappedControlsNeverFireAndEmptySlotsReadNothing) {
  ASSERT_TRUE(gamepad_is_supported_2());
  step("0 pad_connect 0 \"Pad\" 16 4\n");
  // Every button is held and every axis pushed to its end, so if id -1 fell through to any real
  // control, the checks below would see it.
  std::string lines;
  for (int b = 0; b < 16; ++b) lines += "0 pad_button 0 " + std::to_string(b) + " 1\n";
  for (int a = 0; a < 4; ++a) lines += "0 pad_axis 0 " + std::to_string(a) + " 1\n";
  step(lines);
  EXPECT_TRUE(gamepad_is_connected_2(0));
  EXPECT_EQ(gamepad_button_count_2(0), 16);
  EXPECT_TRUE(gamepad_button_check_2(0, 32769));
  EXPECT_FALSE(gamepad_button_check_2(0, -1));
  EXPECT_EQ(gamepad_axis_value_2(0, -1), 0);
  step("0 pad_button 0 0 0\n");
  // 32769 is the standard id that follows raw button 0, the one just let go.
  EXPECT_TRUE(gamepad_button_check_released_2(0, 32769));
  EXPECT_FALSE(gamepad_button_check_released_2(0, -1));
  // Slot 2 has no pad.
  EXPECT_FALSE(gamepad_is_connected_2(2));
  // An empty slot answers false or 0 to raw and standard ids alike, though slot 0 has everything
  // pressed except button 0.
  EXPECT_FALSE(gamepad_button_check_2(2, 32769));
  EXPECT_FALSE(gamepad_button_check_released_2(2, 3));
  EXPECT_EQ(gamepad_axis_value_2(2, 32785), 0);
  EXPECT_EQ(gamepad_button_count_2(2), 0);
  // Only a lower bound, as the count may include slots without a pad.
  EXPECT_GE(gamepad_get_device_count_2(), 1);
}

TEST_F(InputLayer, PointerInOverlayCoordinates) {
  // The overlay is half the window each way: the mouse at 640,360 reads 320,180, and a finger on
  // the right edge at 1280 reads 640.
  rt::input::set_window_size(1280, 720);
  rt::input::set_overlay_size(640, 360);
  step("0 mouse_move 640 360\n0 touch_down 1 1280 0\n");
  EXPECT_DOUBLE_EQ(device_mouse_x_to_gui_2(0), 320);
  EXPECT_DOUBLE_EQ(device_mouse_y_to_gui_2(0), 180);
  // The finger's place travels as a fraction of the window, so x gets a tolerance for rounding.
  EXPECT_NEAR(device_mouse_x_to_gui_2(1), 640, 0.01);
  EXPECT_DOUBLE_EQ(device_mouse_y_to_gui_2(1), 0);
}

TEST_F(InputLayer, MessageBoxDoesNotWait) {
  std::vector<std::string> shown;
  // The handler only notes the text and gives no answer back; the call has to return all the same.
  rt::device::set_dialog_handler({[&](const std::string& t) { shown.push_back(t); }, nullptr});
  show_message_async_2("Saved");
  // Drops the handler, which refers to the local list, before that list goes away.
  rt::device::reset();
  EXPECT_EQ(shown, std::vector<std::string>{"Saved"});
}

}  // namespace
