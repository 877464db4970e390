/*
 * Collects key, mouse, touch and gamepad changes and turns them into one snapshot per step. Events
 * enter through handle(), from SDL's queue or feed_event(), and update the live edges and
 * positions in the shared State; publish() then copies these into the fields the queries read.
 * Gamepads take another path: publish() polls them with sample(), which keeps the previous sample
 * so that a press or release is the difference between two. A recording writes its lines as
 * changes come in, and a replay applies its parsed events just before publish(). The State has no
 * lock, so these calls belong on one thread.
 */
#include "runtime/input/input.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "runtime/device.hpp"
#include "runtime/input/keycodes.hpp"
#include "runtime/input/script.hpp"
#include "runtime/options.hpp"
#include "runtime/platform.hpp"

namespace rt::input {
namespace {

constexpr int kMouseButtons = 3;
// 32784 - 32769 + 1 = 16. The standard ids must stay consecutive, because they are turned into
// array indexes by subtraction.
constexpr int kStdButtons = std_padr - std_face1 + 1;
constexpr int kStdAxes = 4;

// Carries one key, button or finger from events to queries. Events touch the first three flags and
// publish() fills the last three, so a query gives the same answer throughout a step.
struct Edge {
  bool live = false;  // down right now, as events have it
  bool went_down = false, went_up = false;
  bool held = false, pressed = false, released = false;  // the published step

  // Only a change of state marks an edge, so a second down without an up adds nothing. A down and
  // an up within one step set both marks: after publish() the step shows pressed and released true
  // but held false, and a quick tap is not lost.
  void event(bool down) {
    if (down && !live) went_down = true;
    if (!down && live) went_up = true;
    live = down;
  }
  void publish() {
    held = live;
    pressed = went_down;
    released = went_up;
    // The marks are used up here, which is why pressed and released last for one step while held
    // follows live.
    went_down = went_up = false;
  }
  void clear() { *this = Edge{}; }
};

struct Finger {
  bool used = false;
  SDL_FingerID id = 0;
  Edge edge;
  // The live pair follows events; x and y are the copy made by publish().
  double live_x = 0, live_y = 0, x = 0, y = 0;
};

// One gamepad slot. raw_now and raw_prev hold the device's buttons followed by four entries per
// hat, so their size is buttons + 4 * hats, while axis holds one value per device axis.
struct Pad {
  bool connected = false;
  bool is_virtual = false;
  SDL_Joystick* joy = nullptr;
  SDL_GameController* gc = nullptr;
  SDL_JoystickID id = -1;
  std::string description;
  int buttons = 0, hats = 0, axes = 0;
  std::vector<uint8_t> raw_now, raw_prev;
  std::vector<double> axis;
  std::array<uint8_t, kStdButtons> std_now{}, std_prev{};
  std::array<double, kStdAxes> std_axis{};
  // Trigger travel from which a trigger counts as a held button. It outlives the pad in the slot.
  double threshold = 0.5;
};

struct State {
  bool sdl_ok = false;
  std::array<Edge, kKeyCodes> keys;
  // Counts the keys down per code, and the code's Edge is live while the count is above zero.
  std::array<int, kKeyCodes> key_count{};  // two physical keys may share a code
  std::array<Edge, kMouseButtons> mouse;
  double mouse_live_x = 0, mouse_live_y = 0, mouse_px = 0, mouse_py = 0;
  bool mouse_moved_live = false, mouse_moved = false;
  std::array<Finger, kPointers> fingers;
  int pointer0_source = 0;  // 0 mouse, 1 finger: who moved pointer 0 last
  PointerKind last_kind = PointerKind::none;
  int win_w = 1280, win_h = 720;
  bool win_known = false;  // told by a window, an event or the caller
  // Zero means no overlay size is set, and the gui positions are then plain window positions.
  double gui_w = 0, gui_h = 0;
  std::array<Pad, kPadSlots> pads;
  std::map<SDL_JoystickID, int> wanted_slot;  // virtual pads waiting for their slot
  std::function<void(const SDL_Event&)> passthrough;
  bool quit = false;
  int step = 0;
  // Recording.
  bool recording = false;
  int record_base = 0;
  std::ostringstream record;
  // Replay.
  bool replay = false;
  int replay_base = 0;
  size_t replay_next = 0;
  std::vector<ScriptEvent> replay_events;
};

State& S() {
  static State s;
  return s;
}

bool android() {
  return platform().kind == PlatformKind::android;
}

// Lines are numbered from the start of the recording. With record_base 10, an event that arrives
// while step is 12 is written as step 2, the same count a replay uses from its own base.
void rec(const std::string& line) {
  State& s = S();
  if (!s.recording) return;
  s.record << (s.step - s.record_base) << ' ' << line << '\n';
}

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// An axis to the four places its 16 bits carry.
std::string axis_num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

// SDL's lowest value gives -32768 / 32767, slightly below -1, and is cut to -1. NaN and infinity
// become 0, which std::clamp alone would not do for NaN.
double clamp_axis(double v) {
  if (!std::isfinite(v)) return 0;
  return std::clamp(v, -1.0, 1.0);
}

// --- Gamepads --------------------------------------------------------------

int find_slot(SDL_JoystickID id) {
  for (int i = 0; i < kPadSlots; ++i)
    if (S().pads[i].connected && S().pads[i].id == id) return i;
  return -1;
}

// Moves the current state to the previous one, then reads the device. The vectors must already
// have their full size, since they are written by index with no check.
void sample(Pad& p) {
  p.raw_prev = p.raw_now;
  p.std_prev = p.std_now;
  // With no device to read, now and previous are equal at this point, so no press or release is
  // reported.
  if (!p.joy || !SDL_JoystickGetAttached(p.joy)) return;
  for (int b = 0; b < p.buttons; ++b) p.raw_now[b] = SDL_JoystickGetButton(p.joy, b) ? 1 : 0;
  for (int h = 0; h < p.hats; ++h) {
    Uint8 v = SDL_JoystickGetHat(p.joy, h);
    // With 10 buttons, hat 1 starts at entry 14. The order up, right, down, left is the one
    // virtual_pad_button() uses to turn an entry back into a hat bit.
    uint8_t* r = &p.raw_now[p.buttons + 4 * h];
    r[0] = (v & SDL_HAT_UP) != 0;
    r[1] = (v & SDL_HAT_RIGHT) != 0;
    r[2] = (v & SDL_HAT_DOWN) != 0;
    r[3] = (v & SDL_HAT_LEFT) != 0;
  }
  for (int a = 0; a < p.axes; ++a) p.axis[a] = clamp_axis(SDL_JoystickGetAxis(p.joy, a) / 32767.0);

  // Inputs the device lacks read as 0, so a pad with few buttons or axes still gets a full
  // standard layout.
  auto raw = [&](int i) -> uint8_t { return i < p.buttons ? p.raw_now[i] : 0; };
  auto raw_axis = [&](int i) -> double { return i < p.axes ? p.axis[i] : 0; };
  if (p.gc) {
    auto gb = [&](SDL_GameControllerButton b) -> uint8_t {
      return SDL_GameControllerGetButton(p.gc, b) ? 1 : 0;
    };
    auto ga = [&](SDL_GameControllerAxis a) {
      return clamp_axis(SDL_GameControllerGetAxis(p.gc, a) / 32767.0);
    };
    // The order must match StdControl from std_face1 on, because button_bits() indexes this array
    // with the id minus std_face1. Entries 6 and 7 are the triggers, made into buttons by the
    // threshold.
    p.std_now = {gb(SDL_CONTROLLER_BUTTON_A),
                 gb(SDL_CONTROLLER_BUTTON_B),
                 gb(SDL_CONTROLLER_BUTTON_X),
                 gb(SDL_CONTROLLER_BUTTON_Y),
                 gb(SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
                 gb(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
                 uint8_t(ga(SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= p.threshold),
                 uint8_t(ga(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= p.threshold),
                 gb(SDL_CONTROLLER_BUTTON_BACK),
                 gb(SDL_CONTROLLER_BUTTON_START),
                 gb(SDL_CONTROLLER_BUTTON_LEFTSTICK),
                 gb(SDL_CONTROLLER_BUTTON_RIGHTSTICK),
                 gb(SDL_CONTROLLER_BUTTON_DPAD_UP),
                 gb(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                 gb(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                 gb(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)};
    p.std_axis = {ga(SDL_CONTROLLER_AXIS_LEFTX), ga(SDL_CONTROLLER_AXIS_LEFTY),
                  ga(SDL_CONTROLLER_AXIS_RIGHTX), ga(SDL_CONTROLLER_AXIS_RIGHTY)};
  } else {
    // SDL's controller order over the raw buttons; hat 0 also works the d-pad.
    uint8_t hu = 0, hr = 0, hd = 0, hl = 0;
    if (p.hats > 0) {
      const uint8_t* h = &p.raw_now[p.buttons];
      hu = h[0], hr = h[1], hd = h[2], hl = h[3];
    }
    // Same target order as in the branch above. Raw button 5 feeds no standard id, and a d-pad
    // direction is held when either its button or hat 0 says so.
    p.std_now = {raw(0),
                 raw(1),
                 raw(2),
                 raw(3),
                 raw(9),
                 raw(10),
                 uint8_t(raw_axis(4) >= p.threshold),
                 uint8_t(raw_axis(5) >= p.threshold),
                 raw(4),
                 raw(6),
                 raw(7),
                 raw(8),
                 uint8_t(raw(11) | hu),
                 uint8_t(raw(12) | hd),
                 uint8_t(raw(13) | hl),
                 uint8_t(raw(14) | hr)};
    p.std_axis = {raw_axis(0), raw_axis(1), raw_axis(2), raw_axis(3)};
  }
}

// Does nothing on an empty slot, so callers may run it over all slots. A pad opened as a
// controller is closed only through gc: its joy pointer was borrowed from the controller and must
// not be closed a second time.
void close_slot(int slot) {
  Pad& p = S().pads[slot];
  if (!p.connected) return;
  rec("pad_disconnect " + std::to_string(slot));
  if (p.gc)
    SDL_GameControllerClose(p.gc);
  else if (p.joy)
    SDL_JoystickClose(p.joy);
  double t = p.threshold;
  p = Pad{};
  p.threshold = t;  // a setting of the slot, not of the pad
}

// Quotes and backslashes inside the text get a backslash in front, so a name with blanks or quotes
// stays one field of a recorded line: a"b becomes "a\"b".
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Takes a device index, which is only a position in SDL's current list; the instance id is what
// identifies the pad from then on. The same device can be offered more than once, by init(), an
// added event, reset() or replay_stop(), and the id check makes the repeats harmless.
void open_device(int device_index) {
  State& s = S();
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
  if (id < 0 || find_slot(id) >= 0) return;  // already ours
  bool is_virtual = SDL_JoystickIsVirtual(device_index);
  if (s.replay && !is_virtual) return;  // a replay owns the pads
  int slot = -1;
  auto want = s.wanted_slot.find(id);
  if (want != s.wanted_slot.end()) {
    if (want->second >= 0 && want->second < kPadSlots && !s.pads[want->second].connected)
      slot = want->second;
    // A wish counts once, whether or not its slot was free. If it was taken, the search below
    // picks the lowest free slot.
    s.wanted_slot.erase(want);
  }
  for (int i = 0; slot < 0 && i < kPadSlots; ++i)
    if (!s.pads[i].connected) slot = i;
  if (slot < 0) {
    std::fprintf(stderr, "input: no free gamepad slot, pad ignored\n");
    return;
  }
  // The pad is built aside and moved into the slot at the end, so a failed open leaves the slot
  // empty with its threshold intact.
  Pad p;
  p.threshold = s.pads[slot].threshold;
  if (SDL_IsGameController(device_index)) {
    p.gc = SDL_GameControllerOpen(device_index);
    p.joy = p.gc ? SDL_GameControllerGetJoystick(p.gc) : nullptr;
  }
  // Also reached when SDL knows the pad as a controller but could not open it as one. It then
  // works as a plain joystick with gc null.
  if (!p.joy) p.joy = SDL_JoystickOpen(device_index);
  if (!p.joy) {
    std::fprintf(stderr, "input: cannot open gamepad: %s\n", SDL_GetError());
    return;
  }
  p.connected = true;
  p.is_virtual = is_virtual;
  p.id = SDL_JoystickInstanceID(p.joy);
  p.description = clean_description(SDL_JoystickName(p.joy));
  p.buttons = std::max(0, SDL_JoystickNumButtons(p.joy));
  p.hats = std::max(0, SDL_JoystickNumHats(p.joy));
  p.axes = std::max(0, SDL_JoystickNumAxes(p.joy));
  // Must come before sample(), which writes into these vectors by index.
  p.raw_now.assign(p.buttons + 4 * p.hats, 0);
  p.axis.assign(p.axes, 0);
  sample(p);
  // A button already down when the pad is plugged in has now 1 and previous 1, so it reads as held
  // but not as pressed.
  p.raw_prev = p.raw_now;  // nothing counts as pressed on arrival
  p.std_prev = p.std_now;
  s.pads[slot] = std::move(p);
  rec("pad_connect " + std::to_string(slot) + " " + quoted(s.pads[slot].description) + " " +
      std::to_string(s.pads[slot].buttons) + " " + std::to_string(s.pads[slot].axes));
}

// Writes only what differs from the copies taken before sampling, so an idle pad adds no lines.
// Hat directions appear as button numbers after the device's own buttons.
void record_pad_changes(int slot, const Pad& p, const std::vector<uint8_t>& old_raw,
                        const std::vector<double>& old_axis) {
  for (size_t b = 0; b < p.raw_now.size() && b < old_raw.size(); ++b)
    if (p.raw_now[b] != old_raw[b])
      rec("pad_button " + std::to_string(slot) + " " + std::to_string(b) + " " +
          std::to_string(p.raw_now[b]));
  for (size_t a = 0; a < p.axis.size() && a < old_axis.size(); ++a)
    if (p.axis[a] != old_axis[a])
      rec("pad_axis " + std::to_string(slot) + " " + std::to_string(a) + " " + axis_num(p.axis[a]));
}

// --- Events ----------------------------------------------------------------

int claim_finger(SDL_FingerID id) {
  // A finger already followed keeps its index, so a repeated down does not take a second one.
  State& s = S();
  for (int i = 0; i < kPointers; ++i)
    if (s.fingers[i].used && s.fingers[i].id == id) return i;
  // Scripted fingers are numbered 1 to 4 and ask for their own index.
  if (id >= 1 && id <= kPointers && !s.fingers[id - 1].used) {
    s.fingers[id - 1].used = true;
    s.fingers[id - 1].id = id;
    return static_cast<int>(id - 1);
  }
  for (int i = 0; i < kPointers; ++i)
    if (!s.fingers[i].used) {
      s.fingers[i].used = true;
      s.fingers[i].id = id;
      return i;
    }
  return -1;  // a fifth finger is not followed
}

// Looks up without claiming, so moves and lifts of a finger that got no index are dropped.
int finger_of(SDL_FingerID id) {
  for (int i = 0; i < kPointers; ++i)
    if (S().fingers[i].used && S().fingers[i].id == id) return i;
  return -1;
}

int mouse_index(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return mb_left;
    case SDL_BUTTON_RIGHT:
      return mb_right;
    case SDL_BUTTON_MIDDLE:
      return mb_middle;
  }
  // Further buttons, such as side buttons, have no code and their events are ignored by handle().
  return -1;
}

const char* mouse_name(int b) {
  return b == mb_left ? "left" : b == mb_right ? "right" : "middle";
}

// The types a replay keeps out of the live queue. Gamepad events are not listed: button and axis
// events change nothing in handle(), and open_device() itself turns real pads away during a
// replay.
bool is_input_event(Uint32 type) {
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return true;
  }
  return false;
}

// Here return means the event is used up, while break, or a type with no case, goes on to the
// passthrough handler at the end.
void handle(const SDL_Event& e) {
  State& s = S();
  device::observe_event(e);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat sends more downs with no up between them, which would raise key_count above
      // the number of keys really down.
      if (e.key.repeat) return;
      // One SDL key may stand for several game codes, and key_event() counts and records them one
      // by one.
      for (int code : game_codes_for_sdl_key(e.key.keysym.sym, android()))
        key_event(code, e.type == SDL_KEYDOWN);
      return;
    case SDL_MOUSEMOTION:
      // Backs up the hints set in init(), for mouse events SDL derives from touches that arrive
      // all the same.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      s.mouse_live_x = e.motion.x;
      s.mouse_live_y = e.motion.y;
      s.mouse_moved_live = true;
      s.pointer0_source = 0;
      s.last_kind = PointerKind::mouse;
      rec("mouse_move " + num(e.motion.x) + " " + num(e.motion.y));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // a touch is not a click
      int b = mouse_index(e.button.button);
      if (b < 0) return;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      s.mouse_live_x = e.button.x;
      s.mouse_live_y = e.button.y;
      s.pointer0_source = 0;
      s.last_kind = PointerKind::mouse;
      s.mouse[b].event(down);
      rec(std::string(down ? "mouse_down " : "mouse_up ") + mouse_name(b));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a down may take an index; motion and up must belong to a finger already followed.
      int i = e.type == SDL_FINGERDOWN ? claim_finger(e.tfinger.fingerId)
                                       : finger_of(e.tfinger.fingerId);
      if (i < 0) return;
      Finger& f = s.fingers[i];
      // SDL gives finger positions as fractions of the window: 0.5 across a width of 1280 is 640.
      // This is why pump_events() refreshes the window size before it polls.
      f.live_x = e.tfinger.x * s.win_w;
      f.live_y = e.tfinger.y * s.win_h;
      if (i == 0) s.pointer0_source = 1;
      s.last_kind = PointerKind::touch;
      if (e.type == SDL_FINGERDOWN) {
        f.edge.event(true);
        rec("touch_down " + std::to_string(i) + " " + num(f.live_x) + " " + num(f.live_y));
      } else if (e.type == SDL_FINGERMOTION) {
        rec("touch_move " + std::to_string(i) + " " + num(f.live_x) + " " + num(f.live_y));
      } else {
        f.edge.event(false);
        f.used = false;  // the index is free for the next finger, the state stays
        rec("touch_up " + std::to_string(i));
      }
      return;
    }
    case SDL_JOYDEVICEADDED:
      // For an added device, which is a device index; for a removed one, below, it is the instance
      // id. Hence the different lookups.
      open_device(e.jdevice.which);
      return;
    case SDL_JOYDEVICEREMOVED: {
      int slot = find_slot(e.jdevice.which);
      if (slot >= 0) close_slot(slot);
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return;  // pads are read as a whole once per step
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED) {
        set_window_size(e.window.data1, e.window.data2);
        // SDL sends a size-changed event along with a resized one, so recording only the first
        // kind avoids writing the same resize twice.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          rec("resize " + std::to_string(e.window.data1) + " " + std::to_string(e.window.data2));
      }
      break;
    case SDL_QUIT:
      // Stays set until reset(). The event also goes on to the passthrough handler.
      s.quit = true;
      break;
  }
  if (s.passthrough) s.passthrough(e);
}

void publish() {
  State& s = S();
  for (auto& k : s.keys) k.publish();
  for (auto& m : s.mouse) m.publish();
  s.mouse_px = s.mouse_live_x;
  s.mouse_py = s.mouse_live_y;
  s.mouse_moved = s.mouse_moved_live;
  // Cleared after the copy, so movement is reported for the one step in which it arrived.
  s.mouse_moved_live = false;
  for (auto& f : s.fingers) {
    f.edge.publish();
    f.x = f.live_x;
    f.y = f.live_y;
  }
  // Refreshes SDL's joystick state before it is sampled. Values set on virtual pads also become
  // readable through this update, so those a replay sets just before publish() count in the same
  // step.
  if (s.sdl_ok) SDL_JoystickUpdate();
  for (int i = 0; i < kPadSlots; ++i) {
    Pad& p = s.pads[i];
    if (!p.connected) continue;
    if (p.joy && !SDL_JoystickGetAttached(p.joy)) {
      close_slot(i);  // gone between two steps
      continue;
    }
    // Copied first because sample() overwrites both, and axis has no previous copy of its own.
    std::vector<uint8_t> old_raw = p.raw_now;
    std::vector<double> old_axis = p.axis;
    sample(p);
    if (s.recording) record_pad_changes(i, p, old_raw, old_axis);
  }
}

// The shared check of the gamepad queries: null for a slot out of range or without a pad, which
// they turn into 0, false or an empty text.
const Pad* pad(int slot) {
  if (slot < 0 || slot >= kPadSlots || !S().pads[slot].connected) return nullptr;
  return &S().pads[slot];
}

// Button state of a control id: 1 now, 2 before (both bits).
int button_bits(int slot, int control) {
  // A result of 1 is a fresh press, 2 a release, 3 a button held in both samples. Control 32775 is
  // standard entry 6, the left trigger; on a pad with 10 buttons, control 12 is hat 0 down.
  const Pad* p = pad(slot);
  if (!p || control < 0) return 0;
  if (control >= std_face1 && control < std_face1 + kStdButtons) {
    int i = control - std_face1;
    return p->std_now[i] | (p->std_prev[i] << 1);
  }
  if (control < static_cast<int>(p->raw_now.size()))
    return p->raw_now[control] | (p->raw_prev[control] << 1);
  return 0;
}

// Device indexes shift as devices come and go, so the index is looked up when needed and not
// stored in the Pad.
int find_device_index(SDL_JoystickID id) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
  return -1;
}

// The window's own size, where there is a window: finger positions come
// in fractions of it.
// Without a window or word of one, the run's screen size (pobbel-sim's).
void follow_window() {
  // The video check comes first because there may be no window at all.
  SDL_Window* w = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
  if (w) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    set_window_size(ww, wh);
  } else if (!S().win_known && run_options().width > 0 && run_options().height > 0) {
    // win_known is left false on purpose here: a size told later by a window, an event or a caller
    // still takes over for good.
    S().win_w = run_options().width;
    S().win_h = run_options().height;
  }
}

}  // namespace

// --- Public ----------------------------------------------------------------

bool init() {
  State& s = S();
  // A repeated call returns before any device is opened again.
  if (s.sdl_ok) return true;
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // On failure pump_events() skips SDL's queue and the joystick update, while key_event(),
  // feed_event() and a replay still reach the snapshot.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "input: no gamepads (%s)\n", SDL_GetError());
    return false;
  }
  s.sdl_ok = true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open_device(i);
  return true;
}

void shutdown() {
  State& s = S();
  // Pads are closed while the joystick part still runs, since their handles belong to it.
  for (int i = 0; i < kPadSlots; ++i) close_slot(i);
  if (s.sdl_ok) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  s.sdl_ok = false;
}

void reset() {
  State& s = S();
  // A recording or replay goes on over a reset (pobbel-sim resets at the
  // start of its run); the reset itself is not recorded.
  bool recording = s.recording;
  // Keeps the disconnects and connects caused below out of the record. The step counter is not
  // reset either, so the bases of a running recording or replay stay valid.
  s.recording = false;
  for (int i = 0; i < kPadSlots; ++i) {
    // Closing the slot alone would leave a virtual device attached in SDL, so it is detached as
    // well.
    if (s.pads[i].is_virtual)
      virtual_pad_detach(i);
    else
      close_slot(i);
    // close_slot() carries the threshold over, so it has to be put back to the default separately.
    s.pads[i].threshold = 0.5;
  }
  for (auto& k : s.keys) k.clear();
  s.key_count.fill(0);
  for (auto& m : s.mouse) m.clear();
  for (auto& f : s.fingers) f = Finger{};
  s.mouse_live_x = s.mouse_live_y = s.mouse_px = s.mouse_py = 0;
  s.mouse_moved = s.mouse_moved_live = false;
  s.last_kind = PointerKind::none;
  s.pointer0_source = 0;
  s.quit = false;
  s.win_known = false;
  s.wanted_slot.clear();
  // Pads still plugged in start afresh.
  if (s.sdl_ok && !s.replay)
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (!SDL_JoystickIsVirtual(i)) open_device(i);
  s.recording = recording;
}

void pump_events() {
  State& s = S();
  // The order matters: window size, then live events, then the replay's events, then publish(),
  // then the counter. Anything applied after publish() would only show one step later.
  follow_window();
  if (s.sdl_ok) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // Such events are taken off the queue and dropped, so they do not turn up when the replay
      // ends.
      if (s.replay && is_input_event(e.type)) continue;  // the replay speaks instead
      handle(e);
    }
  }
  if (s.replay) {
    // A replay started at step 100 applies an event numbered 5 when step is 105. The comparison is
    // "at or before", so an event whose number has already passed is applied at once.
    int local = s.step - s.replay_base;
    while (s.replay_next < s.replay_events.size() && s.replay_events[s.replay_next].step <= local)
      apply_script_event(s.replay_events[s.replay_next++]);
    // Called after the loop because it clears the list the loop reads from. The last events are
    // still published by this pump, and an empty script ends at its first one.
    if (s.replay_next >= s.replay_events.size()) replay_stop();
  }
  publish();
  // Counted after publishing, so events that arrive from now on are recorded under the next step.
  // During the step published as 10, step_index() already returns 11.
  ++s.step;
}

void set_passthrough(std::function<void(const SDL_Event&)> handler) {
  // There is one handler: a new one replaces the old, and an empty one switches the passing on
  // off.
  S().passthrough = std::move(handler);
}
bool quit_requested() {
  return S().quit;
}
void feed_event(const SDL_Event& e) {
  // Goes around the filter in pump_events(), so fed events count even during a replay. They show
  // up at the next publish().
  handle(e);
}
int step_index() {
  return S().step;
}

bool key_held(int code) {
  // Codes out of range, including kUnmapped, read as not held.
  return code >= 0 && code < kKeyCodes && S().keys[code].held;
}
bool key_pressed(int code) {
  return code >= 0 && code < kKeyCodes && S().keys[code].pressed;
}
bool key_released(int code) {
  return code >= 0 && code < kKeyCodes && S().keys[code].released;
}
bool any_key_held() {
  for (const auto& k : S().keys)
    if (k.held) return true;
  return false;
}

void key_event(int code, bool down) {
  State& s = S();
  if (code < 0 || code >= kKeyCodes) return;
  int& n = s.key_count[code];
  // With two keys on one code, down, down, up leaves the count at 1 and the code held; the second
  // up ends it. The floor of 0 keeps a stray up from making the count negative and swallowing the
  // next press.
  n = std::max(0, n + (down ? 1 : -1));
  s.keys[code].event(n > 0);
  // Written for each call, even when the shared code's edge did not change, so the record keeps
  // the full count.
  rec(std::string(down ? "key_down " : "key_up ") + std::to_string(code));
}

bool mouse_held(int b) {
  return b >= 0 && b < kMouseButtons && S().mouse[b].held;
}
bool mouse_pressed(int b) {
  return b >= 0 && b < kMouseButtons && S().mouse[b].pressed;
}
bool mouse_released(int b) {
  return b >= 0 && b < kMouseButtons && S().mouse[b].released;
}
double mouse_x() {
  return S().mouse_px;
}
double mouse_y() {
  return S().mouse_py;
}
double mouse_live_x() {
  return S().mouse_live_x;
}
double mouse_live_y() {
  return S().mouse_live_y;
}

bool pointer_held(int i) {
  if (i < 0 || i >= kPointers) return false;
  // Pointer 0 joins finger 0 and the left mouse button, so either one can hold, press or release
  // it.
  return S().fingers[i].edge.held || (i == 0 && mouse_held(mb_left));
}
bool pointer_pressed(int i) {
  if (i < 0 || i >= kPointers) return false;
  return S().fingers[i].edge.pressed || (i == 0 && mouse_pressed(mb_left));
}
bool pointer_released(int i) {
  if (i < 0 || i >= kPointers) return false;
  return S().fingers[i].edge.released || (i == 0 && mouse_released(mb_left));
}
double pointer_x(int i) {
  if (i < 0 || i >= kPointers) return 0;
  // Pointer 0 has a single position, taken from whichever source last acted on it. A finger's
  // position stays after it lifts, so it can still be read in the step of the release.
  if (i == 0 && S().pointer0_source == 0) return S().mouse_px;
  return S().fingers[i].x;
}
double pointer_y(int i) {
  if (i < 0 || i >= kPointers) return 0;
  if (i == 0 && S().pointer0_source == 0) return S().mouse_py;
  return S().fingers[i].y;
}
double pointer_gui_x(int i) {
  const State& s = S();
  double x = pointer_x(i);
  // Scales window pixels to the overlay: x 640 in a window 1280 wide with an overlay 640 wide
  // gives 320. Without an overlay width the value passes unchanged.
  return s.gui_w > 0 && s.win_w > 0 ? x * s.gui_w / s.win_w : x;
}
double pointer_gui_y(int i) {
  const State& s = S();
  double y = pointer_y(i);
  return s.gui_h > 0 && s.win_h > 0 ? y * s.gui_h / s.win_h : y;
}
PointerKind last_pointer_kind() {
  return S().last_kind;
}
bool mouse_moved_this_step() {
  return S().mouse_moved;
}
void set_window_size(int w, int h) {
  // A size of zero or less is ignored and the last usable one stays, which also keeps the gui
  // conversion from dividing by zero.
  if (w <= 0 || h <= 0) return;
  S().win_w = w;
  S().win_h = h;
  S().win_known = true;
}
void set_overlay_size(double w, double h) {
  // NaN fails the first test and infinity the second; both end as 0, which turns the conversion
  // off.
  S().gui_w = w > 0 && std::isfinite(w) ? w : 0;
  S().gui_h = h > 0 && std::isfinite(h) ? h : 0;
}
int window_width() {
  return S().win_w;
}
int window_height() {
  return S().win_h;
}

bool pad_supported() {
  return S().sdl_ok;
}
int pad_slot_count() {
  if (!S().sdl_ok) return 0;
  // At least 4 slots are reported even with no pad attached. A pad in slot 6 raises the count to
  // 7.
  int n = 4;
  for (int i = 0; i < kPadSlots; ++i)
    if (S().pads[i].connected) n = std::max(n, i + 1);
  return n;
}
bool pad_connected(int slot) {
  return pad(slot) != nullptr;
}
std::string pad_description(int slot) {
  const Pad* p = pad(slot);
  return p ? p->description : std::string();
}
int pad_button_count(int slot) {
  const Pad* p = pad(slot);
  // Includes the hat directions: 10 buttons and one hat give 14.
  return p ? static_cast<int>(p->raw_now.size()) : 0;
}
int pad_axis_count(int slot) {
  const Pad* p = pad(slot);
  return p ? p->axes : 0;
}
bool pad_button_held(int slot, int control) {
  return button_bits(slot, control) & 1;
}
bool pad_button_pressed(int slot, int control) {
  // Exactly 1 means down now and up in the sample before; a button held longer gives 3.
  return button_bits(slot, control) == 1;
}
bool pad_button_released(int slot, int control) {
  return button_bits(slot, control) == 2;
}
double pad_axis(int slot, int control) {
  const Pad* p = pad(slot);
  if (!p || control < 0) return 0;
  // Standard axis ids are checked first and map to the four stick values; smaller numbers are raw
  // axes of the device.
  if (control >= std_axislh && control <= std_axisrv) return p->std_axis[control - std_axislh];
  if (control < p->axes) return p->axis[control];
  return 0;
}
void pad_set_threshold(int slot, double t) {
  if (slot < 0 || slot >= kPadSlots || !std::isfinite(t)) return;
  // Works on an empty slot too, and the pad that arrives there takes the value over. It affects
  // the trigger buttons from the next sample on.
  S().pads[slot].threshold = std::clamp(t, 0.0, 1.0);
}
double pad_threshold(int slot) {
  return slot >= 0 && slot < kPadSlots ? S().pads[slot].threshold : 0.5;
}

bool virtual_pad_attach(int slot, const std::string& description, int buttons, int axes, int hats,
                        bool controller) {
  State& s = S();
  if (!init()) return false;
  if (slot < 0 || slot >= kPadSlots || s.pads[slot].connected) return false;
  SDL_VirtualJoystickDesc d;
  SDL_zero(d);
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
  if (controller) {
    // Sets one bit for every controller button and axis, telling SDL that the pad has them all.
    d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  }
  // The counts are bounded before the cast, since a negative or very large int would wrap in 16
  // bits.
  d.nbuttons = static_cast<Uint16>(std::clamp(buttons, 0, 1024));
  d.naxes = static_cast<Uint16>(std::clamp(axes, 0, 2048));
  d.nhats = static_cast<Uint16>(std::clamp(hats, 0, 16));
  d.name = description.c_str();
  int index = SDL_JoystickAttachVirtualEx(&d);
  if (index < 0) {
    std::fprintf(stderr, "input: cannot attach a virtual pad: %s\n", SDL_GetError());
    return false;
  }
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  // Must be set before open_device(), which reads it to choose the slot. The pad is opened
  // directly, so it is usable on return; the added event SDL queues for it is later ignored as
  // already known.
  s.wanted_slot[id] = slot;
  open_device(index);
  // Reports failure if the pad could not be opened into the slot asked for.
  if (!s.pads[slot].connected || s.pads[slot].id != id) return false;
  // The name SDL keeps is a copy; ours keeps every blank of the script's text.
  s.pads[slot].description = clean_description(description.c_str());
  return true;
}

bool virtual_pad_button(int slot, int raw, bool down) {
  // The cast is legal because pad() points into the State, which is not const itself.
  Pad* p = const_cast<Pad*>(pad(slot));
  if (!p || !p->is_virtual || raw < 0) return false;
  if (raw < p->buttons) return SDL_JoystickSetVirtualButton(p->joy, raw, down ? 1 : 0) == 0;
  // With 10 buttons, raw 16 is 6 past them: hat 6 / 4 = 1, direction 6 % 4 = 2, which is down.
  int h = (raw - p->buttons) / 4;
  if (h >= p->hats) return false;
  static const Uint8 bits[4] = {SDL_HAT_UP, SDL_HAT_RIGHT, SDL_HAT_DOWN, SDL_HAT_LEFT};
  // SDL takes a hat as one mask, so the other directions are filled in from the last sample before
  // this one is set or removed.
  Uint8 v = 0;
  for (int k = 0; k < 4; ++k)
    if (p->raw_now[p->buttons + 4 * h + k]) v |= bits[k];
  Uint8 bit = bits[(raw - p->buttons) % 4];
  v = down ? (v | bit) : (v & ~bit);
  return SDL_JoystickSetVirtualHat(p->joy, h, v) == 0;
}

bool virtual_pad_axis(int slot, int raw, double value) {
  Pad* p = const_cast<Pad*>(pad(slot));
  if (!p || !p->is_virtual || raw < 0 || raw >= p->axes) return false;
  double v = clamp_axis(value);
  // 0.5 becomes 16384, which reads back as just over 0.5 and so reaches the default trigger
  // threshold.
  auto sv = static_cast<Sint16>(std::lround(v * 32767));
  return SDL_JoystickSetVirtualAxis(p->joy, raw, sv) == 0;
}

bool virtual_pad_hat(int slot, int hat, int bits) {
  Pad* p = const_cast<Pad*>(pad(slot));
  if (!p || !p->is_virtual || hat < 0 || hat >= p->hats) return false;
  return SDL_JoystickSetVirtualHat(p->joy, hat, static_cast<Uint8>(bits)) == 0;
}

bool virtual_pad_detach(int slot) {
  Pad* p = const_cast<Pad*>(pad(slot));
  if (!p || !p->is_virtual) return false;
  // The index has to be found before close_slot(), which wipes the id that p points to. The handle
  // is closed before the device is detached.
  int index = find_device_index(p->id);
  close_slot(slot);
  return index >= 0 && SDL_JoystickDetachVirtual(index) == 0;
}

void record_start() {
  State& s = S();
  // str("") empties the text and clear() resets the stream's state flags. The base must be set
  // before the first rec() below, so that pads already present are written at step 0.
  s.record.str("");
  s.record.clear();
  s.recording = true;
  s.record_base = s.step;
  // Pads already attached appear at the start of the recording.
  for (int i = 0; i < kPadSlots; ++i) {
    const Pad& p = s.pads[i];
    if (!p.connected) continue;
    rec("pad_connect " + std::to_string(i) + " " + quoted(p.description) + " " +
        std::to_string(p.buttons) + " " + std::to_string(p.axes));
    for (size_t b = 0; b < p.raw_now.size(); ++b)
      if (p.raw_now[b]) rec("pad_button " + std::to_string(i) + " " + std::to_string(b) + " 1");
    for (int a = 0; a < p.axes; ++a)
      if (p.axis[a] != 0)
        rec("pad_axis " + std::to_string(i) + " " + std::to_string(a) + " " + axis_num(p.axis[a]));
  }
}

std::string record_stop() {
  S().recording = false;
  // The text stays until the next record_start(), so it can be fetched again.
  return S().record.str();
}

bool replay_start(const std::string& script, std::string& error) {
  State& s = S();
  std::vector<ScriptEvent> events;
  // Parsing comes first, so a script with an error leaves the pads and any running replay
  // untouched.
  if (!parse_script(script, events, error)) return false;
  // The sort is stable so that events of the same step keep the script's order, for example a
  // pad's connect before its first button.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.step < b.step; });
  // Live pads step aside; the replay brings its own.
  for (int i = 0; i < kPadSlots; ++i)
    if (s.pads[i].connected && !s.pads[i].is_virtual) close_slot(i);
  s.replay_events = std::move(events);
  s.replay_next = 0;
  s.replay_base = s.step;
  s.replay = true;
  return true;
}
bool replaying() {
  return S().replay;
}
void replay_stop() {
  // Must be cleared before the devices are opened, because open_device() refuses real pads while
  // it is set. Pads already in a slot are skipped there.
  S().replay = false;
  S().replay_events.clear();
  // Live pads that arrived during the replay come in now.
  if (S().sdl_ok)
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open_device(i);
}

std::string clean_description(const char* raw) {
  std::string out;
  if (!raw) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(raw);
  // The limit is in output bytes, not characters.
  while (*p && out.size() < 255) {
    unsigned char c = *p;
    if (c < 0x80) {
      out += (c < 32 || c == 127) ? '?' : static_cast<char>(c);
      ++p;
      continue;
    }
    // The lead byte tells the length: 0xE2 starts a sequence of 3. A stray continuation byte gives
    // 0 and counts as broken.
    int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    bool ok = len > 0 && c != 0xC0 && c != 0xC1 && c <= 0xF4;
    // The closing zero byte is no continuation byte, so a sequence cut off by the end of the text
    // stops the loop before anything beyond it is read.
    for (int k = 1; ok && k < len; ++k) ok = (p[k] & 0xC0) == 0x80;
    if (ok && out.size() + len <= 255) {
      out.append(reinterpret_cast<const char*>(p), len);
      p += len;
    } else {
      out += '?';
      ++p;
      // A broken byte costs one '?' and reading resumes at the next byte. A sound character that
      // no longer fits ends the text instead: after 254 bytes, a 3-byte character leaves a single
      // '?' as byte 255.
      if (!ok) continue;
      break;
    }
  }
  return out;
}

}  // namespace rt::input
