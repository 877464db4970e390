#pragma once
// Input: one snapshot per step of keys, pointers and gamepads.
//
// The main loop calls pump_events() once at the start of every step. Events
// that arrived since the last pump (live SDL events, scripted events applied
// before the pump, or a replay) are folded into the snapshot that every query
// of this step reads; nothing changes under a query in the middle of a step.
//
// Keys are the game's codes (keycodes.hpp). Pointers 0 to 3: 0 is the mouse or
// the first finger, 1 to 3 further fingers. A touch never counts as a mouse
// press: SDL's mouse events made up from touches are dropped.
//
// Gamepads sit in slots from 0; a pad keeps its slot until it goes, and a new
// pad takes the lowest free slot. Raw numbering, the one place it is fixed:
//   raw buttons 0 .. B-1 are the device's buttons as SDL numbers them, then
//   every hat adds four: B + 4h + 0 up, 1 right, 2 down, 3 left;
//   raw axes 0 .. A-1 are the device's axes, -1 to 1 (SDL's -32768 clamps).
// Standard ids (32769 ..) go through SDL's controller mapping when SDL knows
// the pad; otherwise raw buttons in SDL's controller order (0 face 1, 1 face 2,
// 2 face 3, 3 face 4, 4 select, 6 start, 7 and 8 stick clicks, 9 and 10
// shoulders, 11 to 14 d-pad up, down, left, right; hat 0 drives the d-pad
// too) and raw axes 0 to 3 for the sticks, 4 and 5 for the triggers.
// The triggers read as the shoulder buttons 32775/32776 from the slot's
// threshold (0.5 unless set).
#include <functional>
#include <string>

union SDL_Event;

namespace rt::input {

inline constexpr int kPointers = 4;
inline constexpr int kPadSlots = 64;
inline constexpr int kKeyCodes = 512;
inline constexpr int kUnmapped = -1;

// Standard control ids.
enum StdControl : int {
  std_face1 = 32769,
  std_face2,
  std_face3,
  std_face4,
  std_shoulderl,
  std_shoulderr,
  std_shoulderlb,
  std_shoulderrb,
  std_select,
  std_start,
  std_stickl,
  std_stickr,
  std_padu,
  std_padd,
  std_padl,
  std_padr,
  std_axislh,
  std_axislv,
  std_axisrh,
  std_axisrv,
};

enum MouseButton : int { mb_left = 0, mb_right = 1, mb_middle = 2 };

// Opens SDL's event, joystick and controller parts (the window is not ours).
// Safe to call again; false when SDL cannot start them (no gamepads then).
bool init();
void shutdown();
// Forgets every key, pointer and pad state (tests; a fresh run).
void reset();

// Once per step: reads SDL's queue, the pads, a replay, and publishes.
void pump_events();
// Takes every SDL event the input backends don't use (window, quit, ...).
void set_passthrough(std::function<void(const SDL_Event&)> handler);
bool quit_requested();
// The same door for events that do not come from SDL's queue.
void feed_event(const SDL_Event& e);
int step_index();  // steps pumped so far

// Keys.
bool key_held(int code);
bool key_pressed(int code);
bool key_released(int code);
bool any_key_held();
// For scripts and tools: a game code going down or up.
void key_event(int code, bool down);

// Mouse and touch. Window pixels unless named gui.
bool mouse_held(int button);
bool mouse_pressed(int button);
bool mouse_released(int button);
double mouse_x();
double mouse_y();
// Where the mouse is as events since the last pump have it.
double mouse_live_x();
double mouse_live_y();
bool pointer_held(int i);
bool pointer_pressed(int i);
bool pointer_released(int i);
double pointer_x(int i);
double pointer_y(int i);
double pointer_gui_x(int i);
double pointer_gui_y(int i);
enum class PointerKind { none = 0, touch = 1, mouse = 2 };
PointerKind last_pointer_kind();
bool mouse_moved_this_step();
// The window and overlay sizes the gui conversion uses (0 overlay: window).
void set_window_size(int w, int h);
void set_overlay_size(double w, double h);
int window_width();
int window_height();

// Gamepads.
bool pad_supported();
int pad_slot_count();
bool pad_connected(int slot);
std::string pad_description(int slot);
int pad_button_count(int slot);
int pad_axis_count(int slot);
bool pad_button_held(int slot, int control);
bool pad_button_pressed(int slot, int control);
bool pad_button_released(int slot, int control);
double pad_axis(int slot, int control);
void pad_set_threshold(int slot, double t);
double pad_threshold(int slot);

// SDL virtual pads: the script's and the tests' gamepads. A pad attached for
// a slot takes that slot when it is free.
// With `controller`, SDL sees a game controller of its own layout (buttons
// in its controller order, six axes) and the standard ids go through SDL's
// mapping as for a known pad.
bool virtual_pad_attach(int slot, const std::string& description, int buttons, int axes,
                        int hats = 0, bool controller = false);
bool virtual_pad_button(int slot, int raw, bool down);
bool virtual_pad_axis(int slot, int raw, double value);
bool virtual_pad_hat(int slot, int hat, int sdl_hat_bits);
bool virtual_pad_detach(int slot);

// Recording writes every fed event as a line of the input script, numbered
// by step, so a recording is also a script for pobbel-sim.
void record_start();
std::string record_stop();
// Replays a script: from the next pump on, live keys, pointers and pads are
// ignored and the script's events arrive at their steps, counted from 0.
bool replay_start(const std::string& script, std::string& error);
bool replaying();
void replay_stop();

// Description text as the game compares it: bytes below 32 and 127, and
// broken UTF-8, become '?'; at most 255 bytes.
std::string clean_description(const char* raw);

}  // namespace rt::input
