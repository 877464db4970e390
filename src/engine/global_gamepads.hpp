/*
 * Gives each gamepad slot its own set of control ids, so that input code can look up the id for an
 * action by slot instead of assuming one fixed layout. The constants are the ids to fill the
 * arrays with, and every array is indexed by the same slot number, from 0 to kSlots - 1.
 */
#pragma once
// Per-slot control ids of the gamepads, rebuilt in every begin-step.
namespace gamepad_ids {
inline constexpr int kSlots = 64;
inline constexpr int gp_std_face1 = 32769;
inline constexpr int gp_std_face2 = 32770;
inline constexpr int gp_std_select = 32777;
inline constexpr int gp_std_start = 32778;
inline constexpr int gp_std_padu = 32781;
inline constexpr int gp_std_padd = 32782;
inline constexpr int gp_std_padl = 32783;
inline constexpr int gp_std_padr = 32784;
inline constexpr int gp_std_axislh = 32785;
inline constexpr int gp_std_axislv = 32786;
inline constexpr int gp_std_axisrh = 32787;
inline constexpr int gp_std_axisrv = 32788;
inline constexpr int gp_unmapped = -1;
// A second confirm button that no layout changes.
inline constexpr int gp_alt_confirm = 39;
}  // namespace gamepad_ids

// The arrays start as 0, which is raw control 0 and not gp_unmapped, so a slot needs filling
// before its ids are read.
struct GlobalGamepads {
  int gamepad_devices = 0;
  int gp_face1_2[gamepad_ids::kSlots] = {};
  int gp_face2_2[gamepad_ids::kSlots] = {};
  int gp_start_2[gamepad_ids::kSlots] = {};
  int gp_select_2[gamepad_ids::kSlots] = {};
  int gp_padu_2[gamepad_ids::kSlots] = {};
  int gp_padd_2[gamepad_ids::kSlots] = {};
  int gp_padl_2[gamepad_ids::kSlots] = {};
  int gp_padr_2[gamepad_ids::kSlots] = {};
  int gp_axislh_2[gamepad_ids::kSlots] = {};
  int gp_axislv_2[gamepad_ids::kSlots] = {};
  int gp_axisrh_2[gamepad_ids::kSlots] = {};
  int gp_axisrv_2[gamepad_ids::kSlots] = {};
};
