#pragma once
// Gamepad layouts: which raw button or axis each control of the game reads
// on every slot, rebuilt in every begin-step from the platform kind, the
// Android extension's answer and the pad's description.
#include <functional>
#include <string>

// What the layouts read of the pads. The game wires it to the input layer;
// tests can give their own.
struct PadQuery {
  std::function<bool()> supported;
  std::function<int()> slot_count;
  std::function<bool(int slot)> attached;
  std::function<std::string(int slot)> description;
  std::function<int(int slot)> button_count;
  std::function<int(int slot)> axis_count;
  std::function<double(int slot, int raw_axis)> raw_axis;
  // Android only: the system already maps this pad onto the standard ids.
  std::function<bool(const std::string& description)> android_mapped;
};

// The query in force (the input layer's unless replaced).
PadQuery& pad_query();
// The input layer's query, to put back after a test replaced it.
PadQuery input_pad_query();

// Whether a confirm key (Space, Enter, Z, numpad Enter) came up in this step.
bool scr_check_menu_button_keys();

// The highest slot worth looking at, or -1 without gamepads.
int scr_gamepad_last();
// Refills the control ids of slots 0 .. global.gamepad_devices - 1.
void scr_remap_gamepads();
// Whether the macOS description table applies on this platform layer. The
// table presumes a raw numbering that our SDL layer does not give, so the
// probe fails there and every macOS pad takes select raw 16; tests can force
// either outcome.
bool gamepad_macos_layout_probe();
void gamepad_force_macos_layout_probe(int outcome);  // 0, 1, or -1 for the layer's own

// The macOS axis latch and the pad count seen by the previous remap.
struct GamepadLatch {
  int gp_ready[64] = {};
  int old_gamepad_count = 0;
};
GamepadLatch& gamepad_latch();
