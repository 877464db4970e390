// Gamepad layouts per platform and description, and the slot scan.
#include "core/gamepad_layouts.hpp"

#include <gtest/gtest.h>

#include <map>

#include "engine/globals.hpp"
#include "runtime/platform.hpp"

namespace {

using namespace gamepad_ids;

// What one pretend pad reports. axis_values holds only axes that have reported something; any
// other axis reads -1.
struct FakePad {
  std::string description;
  int buttons = 0, axes = 0;
  std::map<int, double> axis_values;
};

// The pads the layouts see: slots with a pad, and what the system reports.
class Layouts : public ::testing::Test {
 protected:
  // The fake queries read these members at each call, so a test can plug, unplug or move a pad
  // simply by changing them.
  std::map<int, FakePad> pads;
  int slots = 4;
  bool android_mapped = false;

  void SetUp() override {
    // This is a reference to the shared query set, so the assignments below replace the functions
    // that the layout code itself calls.
    PadQuery& q = pad_query();
    q.supported = [] { return true; };
    q.slot_count = [this] { return slots; };
    q.attached = [this](int s) { return pads.count(s) > 0; };
    // The count check must come before pads[s], because indexing a map inserts a missing key and
    // would make an empty slot look attached.
    q.description = [this](int s) { return pads.count(s) ? pads[s].description : ""; };
    q.button_count = [this](int s) { return pads.count(s) ? pads[s].buttons : 0; };
    q.axis_count = [this](int s) { return pads.count(s) ? pads[s].axes : 0; };
    q.raw_axis = [this](int s, int a) {
      if (!pads.count(s) || !pads[s].axis_values.count(a)) return -1.0;
      return pads[s].axis_values[a];
    };
    q.android_mapped = [this](const std::string&) { return android_mapped; };
    gamepad_latch() = GamepadLatch{};
  }
  void TearDown() override {
    // The fakes hold a pointer to this fixture, so they must be replaced before it is destroyed.
    pad_query() = input_pad_query();
    rt::platform_reset();
    gamepad_force_macos_layout_probe(-1);
  }
  void remap(rt::PlatformKind kind) {
    rt::platform().kind = kind;
    // When nothing is reported, scr_gamepad_last gives -1 and the count becomes 0.
    global.gamepad_devices = scr_gamepad_last() + 1;
    scr_remap_gamepads();
  }
};

TEST_F(Layouts, SlotScanCountsEmptySlotsAndStopsAfter32) {
  EXPECT_EQ(scr_gamepad_last(), 0);  // slots reported, none attached: slot 0 is walked
  pads[0] = {"a", 10, 2};
  pads[5] = {"b", 10, 2};
  // The result is the highest slot in use, not the number of pads: slots 1 to 4 are empty and are
  // passed over.
  EXPECT_EQ(scr_gamepad_last(), 5);
  pads.clear();
  pads[40] = {"far", 10, 2};
  EXPECT_EQ(scr_gamepad_last(), 0);
  slots = 0;
  // No slots at all gives -1, which differs from the 0 given when slots are reported but none
  // holds a pad.
  EXPECT_EQ(scr_gamepad_last(), -1);
  pad_query().supported = [] { return false; };
  slots = 4;
  EXPECT_EQ(scr_gamepad_last(), -1);
}

TEST_F(Layouts, WindowsRowsApplyFromSlotFourByExactDescription) {
  slots = 8;  // the scan stops once it has seen as many pads as slots reported
  // Slots 3 and 4 hold the same pad, so only the slot number can explain why one keeps the
  // standard ids and the other takes the row.
  pads[3] = {"PS3 Controller", 13, 4};
  pads[4] = {"PS3 Controller", 13, 4};
  pads[5] = {"Wireless Controller", 18, 6};  // right name, wrong counts
  pads[6] = {"USB GamePad", 20, 4};
  pads[7] = {"usb gamepad", 20, 4};
  remap(rt::PlatformKind::windows);
  EXPECT_EQ(global.gp_face1_2[3], gp_std_face1);
  EXPECT_EQ(global.gp_face1_2[4], 11);
  EXPECT_EQ(global.gp_face2_2[4], 10);
  EXPECT_EQ(global.gp_start_2[4], 7);
  EXPECT_EQ(global.gp_select_2[4], 6);
  // A button that the row does not change keeps its standard id; gp_unmapped, as on slot 6 below,
  // is a different result.
  EXPECT_EQ(global.gp_padl_2[4], gp_std_padl);
  EXPECT_EQ(global.gp_face1_2[5], gp_std_face1);
  EXPECT_EQ(global.gp_select_2[6], gp_unmapped);
  EXPECT_EQ(global.gp_padl_2[6], 15);
  EXPECT_EQ(global.gp_padd_2[6], 14);
  EXPECT_EQ(global.gp_face1_2[7], gp_std_face1);  // case counts
}

TEST_F(Layouts, LinuxAndAndroidRules) {
  pads[0] = {"Any pad", 11, 6};
  remap(rt::PlatformKind::linux_desktop);
  // Select is raw 16 even though this pad reports only 11 buttons.
  EXPECT_EQ(global.gp_select_2[0], 16);
  EXPECT_EQ(global.gp_face1_2[0], gp_std_face1);

  pads[0] = {"usb gamepad           ", 12, 4};  // eleven trailing blanks
  pads[1] = {"usb gamepad ", 12, 4};
  pads[2] = {"HuiJia  USB GamePad", 12, 4};
  remap(rt::PlatformKind::android);
  EXPECT_EQ(global.gp_face1_2[0], 1);
  EXPECT_EQ(global.gp_start_2[0], 9);
  EXPECT_EQ(global.gp_face1_2[1], 2);  // too few blanks: the generic unmapped layout
  EXPECT_EQ(global.gp_face2_2[1], 1);
  EXPECT_EQ(global.gp_select_2[2], gp_unmapped);
  EXPECT_EQ(global.gp_axislh_2[2], gp_unmapped);
  EXPECT_EQ(global.gp_padl_2[2], gp_std_padl);

  // Once the system reports a mapping for the pad, the same description gets the standard ids
  // back, with 27 for select.
  android_mapped = true;
  remap(rt::PlatformKind::android);
  EXPECT_EQ(global.gp_select_2[2], 27);
  EXPECT_EQ(global.gp_face1_2[2], gp_std_face1);
  EXPECT_EQ(global.gp_axislh_2[2], gp_std_axislh);
}

TEST_F(Layouts, MacLatchesWaitForTheAxesToMove) {
  // With the probe at 0 the pad's own row is not used, although its description and counts match;
  // with 1 it is.
  gamepad_force_macos_layout_probe(0);
  pads[0] = {"USB Gamepad ", 11, 6};
  remap(rt::PlatformKind::macos);
  EXPECT_EQ(global.gp_select_2[0], 16);
  EXPECT_EQ(global.gp_face1_2[0], gp_std_face1);

  gamepad_force_macos_layout_probe(1);
  remap(rt::PlatformKind::macos);
  EXPECT_EQ(global.gp_face1_2[0], 1);
  EXPECT_EQ(global.gp_axislv_2[0], gp_std_axislv);  // axis 4 still reads -1
  // Resting at 0 is enough, since the latch waits only for the axis to stop reading -1.
  pads[0].axis_values[4] = 0.0;
  remap(rt::PlatformKind::macos);
  EXPECT_EQ(global.gp_axislv_2[0], 4);
  pads[0].axis_values[4] = -1.0;  // the latch holds while the pad stays
  remap(rt::PlatformKind::macos);
  EXPECT_EQ(global.gp_axislv_2[0], 4);
  pads.erase(0);  // unplugged: the latch clears
  // The latch is cleared by a remap that finds the slot empty, so this call has to come before the
  // new pad is put in.
  remap(rt::PlatformKind::macos);
  pads[0] = {"USB Gamepad ", 11, 6};
  remap(rt::PlatformKind::macos);
  EXPECT_EQ(global.gp_axislv_2[0], gp_std_axislv);

  // Axis 4 already reports but axis 5 still reads -1, and the right stick stays unmapped until
  // both do.
  pads[1] = {"Core (Plus) Wired Controller", 14, 6, {{4, 0.2}}};
  remap(rt::PlatformKind::macos);
  EXPECT_EQ(global.gp_axisrh_2[1], gp_unmapped);
  pads[1].axis_values[5] = 0.1;
  remap(rt::PlatformKind::macos);
  EXPECT_EQ(global.gp_axisrh_2[1], 4);
  EXPECT_EQ(global.gp_axisrv_2[1], 5);

  // Both axes report 0 from the start, so a single remap is enough to latch them.
  pads[2] = {"Wireless Controller", 16, 62, {{7, 0}, {8, 0}}};
  remap(rt::PlatformKind::macos);
  EXPECT_EQ(global.gp_axisrh_2[2], 7);
  EXPECT_EQ(global.gp_axisrv_2[2], 8);
}

}  // namespace
