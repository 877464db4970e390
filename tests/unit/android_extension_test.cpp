// The Android extension's interface: the null extension a desktop build
// uses and the scripted fake the tests put in its place.
#include "engine/android_extension.hpp"

#include <gtest/gtest.h>

namespace {

// Queries answer false or none, and the commands only have to return without failing. The import
// request leaves "noSAF" as the string to fetch, which is how a caller sees that no import took
// place.
TEST(AndroidExtension, NullAnswersNoneAndDoesNothing) {
  android_set_extension(nullptr);
  EXPECT_FALSE(android_touch_screen());
  EXPECT_FALSE(android_keyboard());
  EXPECT_FALSE(android_mouse());
  EXPECT_EQ(android_touch_or_mouse(), pointer_kind_none);
  EXPECT_FALSE(android_mouse_was_moved());
  EXPECT_FALSE(android_can_change_cursor());
  EXPECT_FALSE(android_gamepad_is_mapped("Xbox Wireless Controller"));
  android_set_cursor(2);
  android_set_keep_screen_on(true);
  android_set_language(-1);
  export_file("text", "Profile 1", 0);
  import_file("Profile 1", 1);
  EXPECT_EQ(get_imported_string(), "noSAF");
}

TEST(AndroidExtension, FakeAnswersAsScriptedAndLogsEveryCall) {
  FakeAndroidExtension fake;
  fake.has_keyboard = true;
  fake.pointer_kind = pointer_kind_mouse;
  fake.mapped_pads = {"usb gamepad           "};
  fake.imported = "empty";
  android_set_extension(&fake);
  EXPECT_TRUE(android_keyboard());
  EXPECT_EQ(android_touch_or_mouse(), pointer_kind_mouse);
  // Descriptions match exactly, blanks and case included.
  EXPECT_TRUE(android_gamepad_is_mapped("usb gamepad           "));
  EXPECT_FALSE(android_gamepad_is_mapped("usb gamepad"));
  EXPECT_FALSE(android_gamepad_is_mapped("USB GAMEPAD           "));
  android_set_language(1);
  EXPECT_EQ(fake.language, 1);
  export_file("QUJD", "Profile 2 (50%)", 1);
  EXPECT_EQ(fake.exported_text, "QUJD");
  EXPECT_EQ(get_imported_string(), "empty");
  EXPECT_EQ(fake.calls.front(), "keyboard");
  // The log holds one entry per call in order: keyboard is 0, the pointer question 1, the three
  // gamepad questions 2 to 4, so set_language is 5 and the export 6. A call added above shifts
  // these indexes.
  EXPECT_EQ(fake.calls[5], "set_language 1");
  EXPECT_EQ(fake.calls[6], "export_file Profile 2 (50%) 1");
  // The fake is a local object, so it must be taken out before the test returns, or the extension
  // pointer would dangle.
  android_set_extension(nullptr);
  EXPECT_EQ(&android_extension() == &fake, false);
}

}  // namespace
