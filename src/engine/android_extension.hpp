#pragma once
// The game's Android extension: what the runtime does not tell the game on
// Android (input devices present and used, the system cursor, the display's
// sleep, the system language, pads the system already maps, and the save
// export and import through the document picker). The game calls it on
// Android only. Here it is an interface: the null extension answers "none"
// to everything, and tests put in a fake they script.
#include <string>
#include <vector>

inline constexpr int pointer_kind_none = 0;
inline constexpr int pointer_kind_touch = 1;
inline constexpr int pointer_kind_mouse = 2;

class AndroidExtension {
 public:
  virtual ~AndroidExtension() = default;
  virtual bool touch_screen() = 0;
  virtual bool keyboard() = 0;
  virtual bool mouse() = 0;
  virtual int touch_or_mouse() = 0;
  virtual bool mouse_was_moved() = 0;
  virtual bool can_change_cursor() = 0;
  virtual void set_cursor(int code) = 0;
  virtual void set_keep_screen_on(bool on) = 0;
  virtual void set_language(double language) = 0;
  virtual bool gamepad_is_mapped(const std::string& description) = 0;
  virtual void export_file(const std::string& text, const std::string& title, double spanish) = 0;
  virtual void import_file(const std::string& name, double spanish) = 0;
  virtual std::string get_imported_string() = 0;
};

// Answers as a device without any of it: no touch screen, no keyboard, no
// mouse, no cursor control, no mapped pads, no picker ("noSAF").
class NullAndroidExtension : public AndroidExtension {
 public:
  bool touch_screen() override { return false; }
  bool keyboard() override { return false; }
  bool mouse() override { return false; }
  int touch_or_mouse() override { return pointer_kind_none; }
  bool mouse_was_moved() override { return false; }
  bool can_change_cursor() override { return false; }
  void set_cursor(int) override {}
  void set_keep_screen_on(bool) override {}
  void set_language(double) override {}
  bool gamepad_is_mapped(const std::string&) override { return false; }
  void export_file(const std::string&, const std::string&, double) override {}
  void import_file(const std::string&, double) override {}
  std::string get_imported_string() override { return "noSAF"; }
};

// A fake whose answers tests set and whose calls it logs, one line a call
// ("set_cursor 2", "export_file TITLE 0", ...).
class FakeAndroidExtension : public AndroidExtension {
 public:
  bool has_touch = true;
  bool has_keyboard = false;
  bool has_mouse = false;
  int pointer_kind = pointer_kind_none;
  bool moved = false;
  bool cursor_control = true;
  std::vector<std::string> mapped_pads;
  std::string imported = "canceled";
  // What the calls did.
  std::vector<std::string> calls;
  int cursor = 0;
  bool screen_on = false;
  double language = -1;
  std::string exported_text;

  bool touch_screen() override { return log("touch_screen"), has_touch; }
  bool keyboard() override { return log("keyboard"), has_keyboard; }
  bool mouse() override { return log("mouse"), has_mouse; }
  int touch_or_mouse() override { return log("touch_or_mouse"), pointer_kind; }
  bool mouse_was_moved() override { return log("mouse_was_moved"), moved; }
  bool can_change_cursor() override { return log("can_change_cursor"), cursor_control; }
  void set_cursor(int code) override;
  void set_keep_screen_on(bool on) override;
  void set_language(double value) override;
  bool gamepad_is_mapped(const std::string& description) override;
  void export_file(const std::string& text, const std::string& title, double spanish) override;
  void import_file(const std::string& name, double spanish) override;
  std::string get_imported_string() override { return log("get_imported_string"), imported; }

 private:
  void log(const std::string& line) { calls.push_back(line); }
};

// The extension in force (the null one unless replaced); nullptr restores it.
AndroidExtension& android_extension();
void android_set_extension(AndroidExtension* ext);

// The game's calls, by their names.
bool android_touch_screen();
bool android_keyboard();
bool android_mouse();
int android_touch_or_mouse();
bool android_mouse_was_moved();
bool android_can_change_cursor();
void android_set_cursor(int code);
void android_set_keep_screen_on(bool on);
void android_set_language(double language);
bool android_gamepad_is_mapped(const std::string& description);
void export_file(const std::string& text, const std::string& title, double spanish);
void import_file(const std::string& name, double spanish);
std::string get_imported_string();
