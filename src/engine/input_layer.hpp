#pragma once
// The game's own doors to keys, pads, pointers and the device: wrappers that
// forward one platform query each, and device questions folded by platform
// so no caller tests the platform for them.
#include <string>

// Keyboard id is ignored (callers pass -1): there is one keyboard.
bool keyboard_check_2(double keyboard_id, int key);
bool keyboard_check_pressed_2(double keyboard_id, int key);
bool keyboard_check_released_2(double keyboard_id, int key);

// The steering keys, which double as the cards' selection keys: arrows,
// letters and keypad, with Android's own codes there.
struct KeySet {
  int desktop[3];
  int android[3];
};
inline constexpr KeySet keys_left = {{37, 65, 100}, {37, 29, 148}};
inline constexpr KeySet keys_right = {{39, 68, 102}, {39, 32, 150}};
inline constexpr KeySet keys_up = {{38, 87, 104}, {38, 51, 152}};
inline constexpr KeySet keys_down = {{40, 83, 98}, {40, 47, 146}};
// Whether any key of the set for this platform is held, pressed or released.
bool keys_held(const KeySet& k);
bool keys_pressed(const KeySet& k);
bool keys_released(const KeySet& k);

// Pointer 0, with the right mouse button standing in for it.
bool pointer0_held();
bool pointer0_pressed();
bool pointer0_released();

bool gamepad_is_supported_2();
int gamepad_get_device_count_2();
bool gamepad_is_connected_2(int slot);
int gamepad_button_count_2(int slot);
// Control ids: standard (32769 ..), raw (0 ..) or -1 (never fires, reads 0).
bool gamepad_button_check_2(int slot, int control);
bool gamepad_button_check_released_2(int slot, int control);
double gamepad_axis_value_2(int slot, int control);
// Also offered for the layouts and the intro: the pad's own facts.
std::string gamepad_get_description_2(int slot);
int gamepad_axis_count_2(int slot);
bool gamepad_button_check_pressed_2(int slot, int control);
void gamepad_set_button_threshold_2(int slot, double threshold);

double device_mouse_x_to_gui_2(int pointer);
double device_mouse_y_to_gui_2(int pointer);
void show_message_async_2(const std::string& text);

bool device_can_quit_game();
bool scr_is_windowed_os();
bool device_has_touchscreen();
void window_set_show_cursor(bool show);
bool bool_2(double value);
void keep_screen_on(bool on);

// `android_has_touch` of the controller: the controller stores the
// extension's answer here, and device_has_touchscreen reads it on Android.
void device_store_android_has_touch(double flag);
double device_android_has_touch();
