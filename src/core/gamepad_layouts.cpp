/*
 * Fills the per-slot gp_*_2 id arrays in global to suit the pad in each slot. scr_remap_gamepads
 * first writes the standard ids, then one platform step overrides some of them, on Windows and
 * macOS from a table row matched by button count, axis count and description. Facts about a pad
 * come through the replaceable callbacks of pad_query(). The macOS latch lives between calls, so
 * the same pad can get other ids on a later call. global.gamepad_devices must be set first, as it
 * bounds the slots visited.
 */
#include "core/gamepad_layouts.hpp"

#include <string_view>

#include "engine/android_extension.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "runtime/platform.hpp"

using namespace gamepad_ids;

namespace {

using rt::PlatformKind;

// One control's value in a table row: keep the standard id, or take this.
constexpr int S = -1000;  // std
// Unlike S, this value is written to the slot, so the control loses its standard id.
constexpr int U = gp_unmapped;

// Table rows fill these by position, so the field order must not change, and fields left off the
// end stay S. For example {3, 2, S, S, 15, 13, 12, 14} sets padl 15, padr 13, padu 12 and padd 14,
// and leaves start, select and the axes alone.
struct Controls {
  int face1 = S, face2 = S, start = S, select = S;
  int padl = S, padr = S, padu = S, padd = S;
  int axislh = S, axislv = S, axisrh = S, axisrv = S;
};

// Descriptions are compared exactly, so the trailing spaces in the tables are part of the match.
struct Row {
  int buttons, axes;
  const char* description;
  Controls c;
  // macOS latches: the axes that must read other than -1 before the
  // latched values apply, and the values used until then.
  enum Latch { none, a, b, c_wireless } latch = none;
  Controls before = {};
};

// Windows, slots 4 and up.
const Row kWindows[] = {
    {10, 5, "USB Gamepad ", {1, 2, S, S, S, S, S, S, S, 4}},
    {16, 4, "Mayflash Wiimote PC Adapter", {3, 2, S, S, 15, 13, 12, 14}},
    {20, 6, "GameCube Controller Adapter", {1, 2, S, S, 15, 13, 12, 14}},
    {20, 4, "Dual Box WII", {1, 2, S, S, 15, 13, 12, 14}},
    {20, 4, "USB GamePad", {1, 2, S, U, 15, 13, 12, 14}},
    {16, 4, "Gemini Industries Inc. ", {2, 3, 11, 10, 15, 13, 12, 14}},
    {13, 4, "PS3 Controller", {11, 10, 7, 6}},
    {17, 5, "NGS Phantom", {0, 3, S, 16}},
    {17, 4, "Mayflash WiiU Pro Game Controller Adapter (DInput)", {1, 0, S, 16}},
    {23, 2, "NEXT Classic USB Game Controller", {1, 17, S, 16}},
    {17, 4, "Piranha xtreme", {S, S, S, 16}},
    {18, 4, "Core (Plus) Wired Controller", {2, 1, S, S, 17, 15, 14, 16}},
    {20, 6, "Sony DualShock 4", {S, S, S, 19}},
    {17, 4, "GamePad Pro USB", {S, S, S, 16}},
    {17, 4, "PS1 USB", {S, S, S, 16}},
    {17, 5, "PS2 USB", {S, S, S, 16}},
    {22, 8, "NVIDIA Controller v01.04", {11, 10, 3, 13, 21, 19, 18, 20}},
    {19, 6, "Wireless Controller", {1, 2, S, S, 18, 16, 15, 17}},
    {17, 6, "OUYA Controller", {S, S, 5, 4}},
};

// macOS, every slot, while the layout probe holds. Row 18 ("Wireless
// Controller") takes two shapes and is matched in code below.
const Row kMac[] = {
    {15, 8, "Android Gamepad", {S, S, 11, 10}},
    {11,
     6,
     "USB Gamepad ",
     {1, 2, S, S, S, S, S, S, 3, 4, 3, 2},
     Row::a,
     {1, 2, S, S, S, S, S, S, 3, S, 3, 2}},
    {10, 2, "GamePad Pro USB ", {1, 2}},
    {48, 24, "Mayflash WiiU Pro Game Controller Adapter", {2, 1}},
    {310, 9, "Bluetooth Gamepad", {295, 296, 306, 305, S, S, S, S, 3, 4, 5, 6}},
    {11, 2, "usb gamepad           ", {1, 2}},
    {13, 7, "Generic   USB  Joystick  ", {2, 1, S, S, S, S, S, S, S, S, U, U}},
    {13, 7, "2In1 USB Joystick", {2, 1, S, S, S, S, S, S, 2, 3, 0, 1}},
    {26, 12, "Twin USB Joystick", {2, 1, S, S, S, S, S, S, 2, 3, 1, 0}},
    {64, 32, "GameCube Controller Adapter", {1, 2, S, S, 15, 13, 12, 14, S, S, 3, 2}},
    {17, 7, "Dual Box WII", {1, 2, S, S, 15, 13, 12, 14, 2, 3, 0, 1}},
    {34, 12, "USB GamePad", {1, 2, S, U, 15, 13, 12, 14}},
    {12, 6, "Gemini Industries Inc. ", {2, 3, 11, 10, S, S, S, S, S, S, 3, 2}},
    {13,
     7,
     "USB Gamepad ",
     {2, 1, S, S, S, S, S, S, 3, 4, 2, 1},
     Row::a,
     {2, 1, S, S, S, S, S, S, 3, S, 2, 1}},
    {293, 5, "VR BOX          ", {7, 0, 13, S, S, U, S, U}},
    {48, 24, "Mayflash Wiimote PC Adapter", {3, 2}},
    {14,
     6,
     "Core (Plus) Wired Controller",
     {2, 1, S, S, S, S, S, S, 2, 3, 4, 5},
     Row::b,
     {2, 1, S, S, S, S, S, S, 2, 3, U, U}},
    {0, 0, "Wireless Controller", {1, 2}, Row::c_wireless, {1, 2}},
    {18, 328, "NVIDIA Controller v01.04", {3, 4, 11, 16, U, U, U, U}},
    {19, 20, "OUYA Game Controller", {3, 6, 8, 7, 13, 14, 11, 12, U, U, U, U}},
    {16, 1190, "Joy-Con (R)", {1, 0, 9, U, U, U, U, U, 1184, 1185, U, U}},
    {16, 1190, "Joy-Con (L)", {1, 0, 8, U, U, U, U, U, 1184, 1185, U, U}},
};

// All twelve ids are written, so nothing is left from a pad that used the slot earlier, and S in a
// row can mean the standard id.
void set_defaults(int s) {
  global.gp_face1_2[s] = gp_std_face1;
  global.gp_face2_2[s] = gp_std_face2;
  global.gp_start_2[s] = gp_std_start;
  global.gp_select_2[s] = gp_std_select;
  global.gp_padu_2[s] = gp_std_padu;
  global.gp_padd_2[s] = gp_std_padd;
  global.gp_padl_2[s] = gp_std_padl;
  global.gp_padr_2[s] = gp_std_padr;
  global.gp_axislh_2[s] = gp_std_axislh;
  global.gp_axislv_2[s] = gp_std_axislv;
  global.gp_axisrh_2[s] = gp_std_axisrh;
  global.gp_axisrv_2[s] = gp_std_axisrv;
}

// Only fields other than S are written, so calls can be layered: a later one overrides just what
// it names.
void apply(int s, const Controls& c) {
  auto put = [](int& slot, int v) {
    if (v != S) slot = v;
  };
  put(global.gp_face1_2[s], c.face1);
  put(global.gp_face2_2[s], c.face2);
  put(global.gp_start_2[s], c.start);
  put(global.gp_select_2[s], c.select);
  put(global.gp_padl_2[s], c.padl);
  put(global.gp_padr_2[s], c.padr);
  put(global.gp_padu_2[s], c.padu);
  put(global.gp_padd_2[s], c.padd);
  put(global.gp_axislh_2[s], c.axislh);
  put(global.gp_axislv_2[s], c.axislv);
  put(global.gp_axisrh_2[s], c.axisrh);
  put(global.gp_axisrv_2[s], c.axisrv);
}

struct Pad {
  std::string description;
  int buttons, axes;
};

// A missing callback gives an empty description or a count of 0. No table row has an empty
// description, so such a pad keeps its standard ids.
Pad read_pad(int s) {
  PadQuery& q = pad_query();
  return {q.description ? q.description(s) : std::string(), q.button_count ? q.button_count(s) : 0,
          q.axis_count ? q.axis_count(s) : 0};
}

// The fallback 0 differs from -1, so without a raw_axis callback the macOS latches count as moved.
double axis(int s, int raw) {
  return pad_query().raw_axis ? pad_query().raw_axis(s, raw) : 0;
}

// A mapped pad changes only select. Others get a common base first, then corrections by
// description: "HuiJia  USB GamePad" ends with face1 1, face2 2, start 9 from the base, and select
// and the left stick unmapped.
void remap_android(int s) {
  std::string d = read_pad(s).description;
  bool mapped = pad_query().android_mapped && pad_query().android_mapped(d);
  if (mapped) {
    global.gp_select_2[s] = 27;
    return;
  }
  apply(s, {2, 1, 9, 8});
  if (d == "SZMy-power LTD CO.  Dual Box WII" ||
      d == "mayflash limited GameCube Controller Adapter" || d == "usb gamepad           ")
    apply(s, {1, 2});
  if (d == "HuiJia  USB GamePad") apply(s, {1, 2, S, U, S, S, S, S, U, U});
}

// The first matching row wins, and a pad without one keeps the standard ids.
void remap_windows(int s) {
  Pad p = read_pad(s);
  for (const Row& r : kWindows)
    if (r.buttons == p.buttons && r.axes == p.axes && p.description == r.description) {
      apply(s, r.c);
      return;
    }
}

void remap_mac(int s) {
  GamepadLatch& latch = gamepad_latch();
  if (!gamepad_macos_layout_probe()) {
    global.gp_select_2[s] = 16;
    return;
  }
  // An empty slot drops its latch, so the next pad there has to show axis movement again.
  if (!(pad_query().attached && pad_query().attached(s))) latch.gp_ready[s] = 0;
  Pad p = read_pad(s);
  for (const Row& r : kMac) {
    int first_axis = -1;
    // The zero counts in this row are not compared. The real counts pick the right stick's first
    // axis: 14 buttons with 64 axes give 4, 16 with 62 give 7.
    if (r.latch == Row::c_wireless) {
      if (p.description != r.description) continue;
      if (p.buttons == 14 && p.axes == 64)
        first_axis = 4;
      else if (p.buttons == 16 && p.axes == 62)
        first_axis = 7;
      else
        continue;
    } else if (r.buttons != p.buttons || r.axes != p.axes || p.description != r.description) {
      continue;
    }
    if (r.latch == Row::none) {
      apply(s, r.c);
      return;
    }
    bool moved = false;
    switch (r.latch) {
      case Row::a:
        moved = axis(s, 4) != -1;
        break;
      case Row::b:
        moved = axis(s, 4) != -1 && axis(s, 5) != -1;
        break;
      case Row::c_wireless:
        moved = axis(s, first_axis) != -1 && axis(s, first_axis + 1) != -1;
        break;
      case Row::none:
        break;
    }
    // The latch stays set, so a later reading of -1 does not bring back the earlier ids. Axes are
    // sampled only during a remap, so the switch needs another call after the movement.
    if (moved) latch.gp_ready[s] = 1;
    if (latch.gp_ready[s] == 1) {
      // A copy is changed because the table is const; the wireless pad's right stick becomes axes
      // 4 and 5, or 7 and 8.
      Controls c = r.c;
      if (r.latch == Row::c_wireless) c.axisrh = first_axis, c.axisrv = first_axis + 1;
      apply(s, c);
    } else {
      apply(s, r.before);
    }
    return;
  }
}

// Negative means not forced; otherwise 1 makes the probe true and other values make it false.
int g_forced_probe = -1;

}  // namespace

// Returns a fresh set of callbacks bound to the input layer, so assigning it to pad_query() undoes
// a replacement.
PadQuery input_pad_query() {
  PadQuery q;
  q.supported = [] { return gamepad_is_supported_2(); };
  q.slot_count = [] { return gamepad_get_device_count_2(); };
  q.attached = [](int s) { return gamepad_is_connected_2(s); };
  q.description = [](int s) { return gamepad_get_description_2(s); };
  q.button_count = [](int s) { return gamepad_button_count_2(s); };
  q.axis_count = [](int s) { return gamepad_axis_count_2(s); };
  q.raw_axis = [](int s, int raw) { return gamepad_axis_value_2(s, raw); };
  q.android_mapped = [](const std::string& d) { return android_gamepad_is_mapped(d); };
  return q;
}

PadQuery& pad_query() {
  static PadQuery q = input_pad_query();
  return q;
}

bool scr_check_menu_button_keys() {
  // Space, Enter, Z and numpad Enter; numpad Enter shares Enter's code on the desktop.
  static const int kDesktop[] = {32, 13, 90};
  // Numpad Enter has its own code here, hence the fourth entry.
  static const int kAndroid[] = {62, 66, 54, 160};
  if (rt::platform_is(PlatformKind::android)) {
    for (int k : kAndroid)
      if (keyboard_check_released_2(-1, k)) return true;
    return false;
  }
  for (int k : kDesktop)
    if (keyboard_check_released_2(-1, k)) return true;
  return false;
}

GamepadLatch& gamepad_latch() {
  static GamepadLatch l;
  return l;
}

void gamepad_force_macos_layout_probe(int outcome) {
  g_forced_probe = outcome;
}

bool gamepad_macos_layout_probe() {
  if (g_forced_probe >= 0) return g_forced_probe == 1;
  // Deleting zero characters from "111" leaves three: our text layer deletes
  // nothing for a zero count.
  std::string t = "111";
  // Nothing is removed, so unless forced the probe is false, and remap_mac sets select to 16
  // without looking at kMac.
  t.erase(1, 0);
  return t.size() == 2;
}

// Returns the highest attached slot found, 0 when there are slots but no attached pad, and -1
// without support or slots.
int scr_gamepad_last() {
  PadQuery& q = pad_query();
  if (!q.supported || !q.supported()) return -1;
  int slots = q.slot_count ? q.slot_count() : 0;
  if (slots <= 0) return -1;
  int empty = 0, last = -1;
  for (int s = 0; s <= 32; ++s) {
    if (q.attached && q.attached(s))
      last = s;
    else
      ++empty;
    // Since s + 1 is attached plus empty slots so far, this stops once as many pads as slots were
    // found. With slots 2 and pads in 0 and 3, two empties stretch the limit to 4, and the loop
    // ends at s = 3.
    if (!(s + 1 < slots + empty)) break;
  }
  return last < 0 ? 0 : last;
}

void scr_remap_gamepads() {
  using rt::platform_is;
  GamepadLatch& latch = gamepad_latch();
  bool mac = platform_is(PlatformKind::macos);
  int devices = global.gamepad_devices;
  // Keeps the loops below within the per-slot arrays.
  if (devices > kSlots) devices = kSlots;
  // Only newly added slots lose their latch: going from 1 device to 3 clears slots 1 and 2.
  if (mac && gamepad_macos_layout_probe() && devices > latch.old_gamepad_count)
    for (int s = latch.old_gamepad_count; s < devices; ++s) latch.gp_ready[s] = 0;
  bool supported = pad_query().supported && pad_query().supported();
  for (int s = devices - 1; s >= 0; --s) {
    // Runs before the support check, so every counted slot has valid ids even without gamepad
    // support.
    set_defaults(s);
    if (!supported) continue;
    if (platform_is(PlatformKind::android))
      remap_android(s);
    else if (platform_is(PlatformKind::linux_desktop))
      global.gp_select_2[s] = 16;
    else if (platform_is(PlatformKind::windows) && s >= 4)
      remap_windows(s);
    else if (mac)
      remap_mac(s);
  }
  // Recorded even when the count falls, so slots that come back later are cleared again.
  if (mac) latch.old_gamepad_count = devices;
}
