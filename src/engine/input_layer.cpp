/*
 * Answers the game's questions about keys, pointers, pads and the device by passing them to the
 * runtime. Most functions forward a single call; the rest choose by platform kind, so callers need
 * no platform test of their own. The one piece of state is the Android touch flag, which must be
 * stored before device_has_touchscreen can report true there.
 */
#include "engine/input_layer.hpp"

#include "engine/android_extension.hpp"
#include "runtime/compare.hpp"
#include "runtime/device.hpp"
#include "runtime/input/input.hpp"
#include "runtime/platform.hpp"

namespace {
using rt::PlatformKind;
double g_android_has_touch = 0;
bool is(PlatformKind k) {
  return rt::platform().kind == k;
}
}  // namespace

bool keyboard_check_2(double, int key) {
  return rt::input::key_held(key);
}
bool keyboard_check_pressed_2(double, int key) {
  return rt::input::key_pressed(key);
}
bool keyboard_check_released_2(double, int key) {
  return rt::input::key_released(key);
}

namespace {
// Tries the three codes in order and stops at the first that passes. For keys_left that means 37,
// 29 and 148 on Android, and 37, 65 and 100 elsewhere.
template <class Check>
bool any_key(const KeySet& k, Check check) {
  const int* codes = rt::platform_is(PlatformKind::android) ? k.android : k.desktop;
  for (int i = 0; i < 3; ++i)
    if (check(codes[i])) return true;
  return false;
}
}  // namespace

bool keys_held(const KeySet& k) {
  return any_key(k, rt::input::key_held);
}
bool keys_pressed(const KeySet& k) {
  return any_key(k, rt::input::key_pressed);
}
bool keys_released(const KeySet& k) {
  return any_key(k, rt::input::key_released);
}

bool pointer0_held() {
  return rt::input::pointer_held(0) || rt::input::mouse_held(rt::input::mb_right);
}
bool pointer0_pressed() {
  return rt::input::pointer_pressed(0) || rt::input::mouse_pressed(rt::input::mb_right);
}
// The two sources are tested separately, so letting go of the right button counts as a release
// even while pointer 0 is still down.
bool pointer0_released() {
  return rt::input::pointer_released(0) || rt::input::mouse_released(rt::input::mb_right);
}

bool gamepad_is_supported_2() {
  return rt::input::pad_supported();
}
int gamepad_get_device_count_2() {
  return rt::input::pad_slot_count();
}
bool gamepad_is_connected_2(int slot) {
  return rt::input::pad_connected(slot);
}
int gamepad_button_count_2(int slot) {
  return rt::input::pad_button_count(slot);
}
bool gamepad_button_check_2(int slot, int control) {
  return rt::input::pad_button_held(slot, control);
}
bool gamepad_button_check_released_2(int slot, int control) {
  return rt::input::pad_button_released(slot, control);
}
double gamepad_axis_value_2(int slot, int control) {
  return rt::input::pad_axis(slot, control);
}
std::string gamepad_get_description_2(int slot) {
  return rt::input::pad_description(slot);
}
int gamepad_axis_count_2(int slot) {
  return rt::input::pad_axis_count(slot);
}
bool gamepad_button_check_pressed_2(int slot, int control) {
  return rt::input::pad_button_pressed(slot, control);
}
void gamepad_set_button_threshold_2(int slot, double t) {
  rt::input::pad_set_threshold(slot, t);
}

double device_mouse_x_to_gui_2(int pointer) {
  return rt::input::pointer_gui_x(pointer);
}
double device_mouse_y_to_gui_2(int pointer) {
  return rt::input::pointer_gui_y(pointer);
}
// The box speaks the game's markup: "#" breaks the line, "\#" is a "#".
void show_message_async_2(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The length test keeps a backslash at the end of the text from reading past it. A backslash
    // not followed by "#" is shown as it stands.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
      shown += '#';
      // Skips the "#" just written, which would otherwise break the line as well: "a\#b#c" becomes
      // "a#b" and "c" on two lines.
      ++i;
    } else {
      shown += text[i] == '#' ? '\n' : text[i];
    }
  }
  rt::device::show_message(shown);
}

// Windows Phone, Tizen and Android count as able to quit, along with the desktops.
bool device_can_quit_game() {
  return !(is(PlatformKind::ios) || is(PlatformKind::win8) || is(PlatformKind::uwp));
}

bool scr_is_windowed_os() {
  // The desktops, but for old macOS: the version packs major * 2^24 +
  // minor * 2^12 + patch, and 10.6.8 and older are not windowed.
  if (!rt::platform_is_desktop()) return false;
  // 10 * 2^24 + 6 * 2^12 + 8 = 167796744, so the strict comparison leaves out 10.6.8 itself, while
  // 10.7.0 (167800832) passes.
  return !is(PlatformKind::macos) || rt::platform().version > 167796744;
}

bool device_has_touchscreen() {
  switch (rt::platform().kind) {
    case PlatformKind::android:
      return rt::num_flag(g_android_has_touch);
    case PlatformKind::win8:
    case PlatformKind::uwp:
      return rt::device::touch_available();
    case PlatformKind::winphone:
    case PlatformKind::tizen:
    case PlatformKind::ios:
      return true;
    case PlatformKind::windows:
    case PlatformKind::macos:
    case PlatformKind::linux_desktop:
      return false;
  }
  // Reached for a platform kind that no case names; it counts as having no touchscreen.
  return false;
}

void window_set_show_cursor(bool show) {
  if (!is(PlatformKind::android)) return;
  if (android_can_change_cursor()) android_set_cursor(show ? 2 : -1);
}

bool bool_2(double value) {
  return rt::num_flag(value);
}

void keep_screen_on(bool on) {
  if (is(PlatformKind::android)) android_set_keep_screen_on(on);
}

void device_store_android_has_touch(double flag) {
  g_android_has_touch = flag;
}
double device_android_has_touch() {
  return g_android_has_touch;
}
