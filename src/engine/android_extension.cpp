/*
 * Passes the game's Android calls to whichever extension is installed, through one pointer that
 * starts at a static null object and is never null, so the forwarding functions need no check. The
 * fake's methods here log the call first, then store or look up what a test works with.
 */
#include "engine/android_extension.hpp"

#include <algorithm>

namespace {
NullAndroidExtension g_null;
AndroidExtension* g_ext = &g_null;

// Shortens the six decimals of to_string for the log: 0.5 gives "0.5", and 1 goes from "1.000000"
// through "1." to "1". The point stops the erasing, so 10 keeps its zero.
std::string num(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

void FakeAndroidExtension::set_cursor(int code) {
  log("set_cursor " + std::to_string(code));
  cursor = code;
}
void FakeAndroidExtension::set_keep_screen_on(bool on) {
  log(std::string("set_keep_screen_on ") + (on ? "1" : "0"));
  screen_on = on;
}
void FakeAndroidExtension::set_language(double value) {
  log("set_language " + num(value));
  language = value;
}
// The description must equal an entry of mapped_pads exactly.
bool FakeAndroidExtension::gamepad_is_mapped(const std::string& description) {
  log("gamepad_is_mapped " + description);
  return std::find(mapped_pads.begin(), mapped_pads.end(), description) != mapped_pads.end();
}
// The text is left out of the log line and kept in exported_text.
void FakeAndroidExtension::export_file(const std::string& text, const std::string& title,
                                       double spanish) {
  log("export_file " + title + " " + num(spanish));
  exported_text = text;
}
// Only logs; the scripted answer comes from get_imported_string.
void FakeAndroidExtension::import_file(const std::string& name, double spanish) {
  log("import_file " + name + " " + num(spanish));
}

AndroidExtension& android_extension() {
  return *g_ext;
}
// The pointer is not owned: ext must outlive its use here, or be replaced first.
void android_set_extension(AndroidExtension* ext) {
  g_ext = ext ? ext : &g_null;
}

bool android_touch_screen() {
  return g_ext->touch_screen();
}
bool android_keyboard() {
  return g_ext->keyboard();
}
bool android_mouse() {
  return g_ext->mouse();
}
int android_touch_or_mouse() {
  return g_ext->touch_or_mouse();
}
bool android_mouse_was_moved() {
  return g_ext->mouse_was_moved();
}
bool android_can_change_cursor() {
  return g_ext->can_change_cursor();
}
void android_set_cursor(int code) {
  g_ext->set_cursor(code);
}
void android_set_keep_screen_on(bool on) {
  g_ext->set_keep_screen_on(on);
}
void android_set_language(double language) {
  g_ext->set_language(language);
}
bool android_gamepad_is_mapped(const std::string& d) {
  return g_ext->gamepad_is_mapped(d);
}
void export_file(const std::string& text, const std::string& title, double spanish) {
  g_ext->export_file(text, title, spanish);
}
void import_file(const std::string& name, double spanish) {
  g_ext->import_file(name, spanish);
}
std::string get_imported_string() {
  return g_ext->get_imported_string();
}
