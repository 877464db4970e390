// Scripted events enter the input backends as SDL events through the same
// door as live input; pads are SDL virtual joysticks.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/input/input.hpp"
#include "runtime/input/keycodes.hpp"
#include "runtime/input/script.hpp"
#include "runtime/platform.hpp"

namespace rt::input {
namespace {

double number(const std::string& s) {
  return std::strtod(s.c_str(), nullptr);
}
int integer(const std::string& s) {
  return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

Uint8 sdl_button(const std::string& name) {
  if (name == "right") return SDL_BUTTON_RIGHT;
  if (name == "middle") return SDL_BUTTON_MIDDLE;
  return SDL_BUTTON_LEFT;
}

// A script names a key by the code the game tests for it on the platform
// being run (desktop codes everywhere but Android). The keys the game
// listens for are looked up here, apart from the live key table, so that a
// wrong entry there shows in what the game receives; any other code goes
// back through the live table.
struct NamedKey {
  int code;
  SDL_Keycode sym;
};
// clang-format off
constexpr NamedKey kDesktopKeys[] = {
    {37, SDLK_LEFT}, {38, SDLK_UP}, {39, SDLK_RIGHT}, {40, SDLK_DOWN},
    {65, SDLK_a}, {68, SDLK_d}, {87, SDLK_w}, {83, SDLK_s},
    {100, SDLK_KP_4}, {102, SDLK_KP_6}, {104, SDLK_KP_8}, {98, SDLK_KP_2},
    {8, SDLK_BACKSPACE}, {27, SDLK_ESCAPE}, {13, SDLK_RETURN}, {32, SDLK_SPACE},
    {90, SDLK_z}, {80, SDLK_p}, {77, SDLK_m}, {19, SDLK_PAUSE},
};
// On Android the arrows keep the desktop codes (so 37 to 40 are the arrows,
// not I to L) and 8 is the system Back key (not the digit 1).
constexpr NamedKey kAndroidKeys[] = {
    {37, SDLK_LEFT}, {38, SDLK_UP}, {39, SDLK_RIGHT}, {40, SDLK_DOWN},
    {29, SDLK_a}, {32, SDLK_d}, {51, SDLK_w}, {47, SDLK_s},
    {148, SDLK_KP_4}, {150, SDLK_KP_6}, {152, SDLK_KP_8}, {146, SDLK_KP_2},
    {8, SDLK_AC_BACK}, {67, SDLK_BACKSPACE}, {111, SDLK_ESCAPE}, {66, SDLK_RETURN},
    {62, SDLK_SPACE}, {54, SDLK_z}, {44, SDLK_p}, {41, SDLK_m}, {121, SDLK_PAUSE},
};
// clang-format on

SDL_Keycode script_key(int code) {
  const bool android = platform().kind == PlatformKind::android;
  if (android) {
    for (const NamedKey& k : kAndroidKeys)
      if (k.code == code) return k.sym;
  } else {
    for (const NamedKey& k : kDesktopKeys)
      if (k.code == code) return k.sym;
  }
  return sdl_key_for_game_code(code, android);
}

void warn(const ScriptEvent& e, const char* what) {
  std::fprintf(stderr, "input script line %d: %s\n", e.line, what);
}

}  // namespace

void apply_script_event(const ScriptEvent& e) {
  const auto& a = e.args;
  SDL_Event ev;
  SDL_zero(ev);
  if (e.kind == "key_down" || e.kind == "key_up") {
    int code = integer(a[0]);
    SDL_Keycode sym = script_key(code);
    if (!sym) {
      key_event(code, e.kind == "key_down");  // a code no single key gives (shift 16)
      return;
    }
    ev.type = e.kind == "key_down" ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.keysym.sym = sym;
    ev.key.state = e.kind == "key_down" ? SDL_PRESSED : SDL_RELEASED;
  } else if (e.kind == "mouse_move") {
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = integer(a[0]);
    ev.motion.y = integer(a[1]);
  } else if (e.kind == "mouse_down" || e.kind == "mouse_up") {
    ev.type = e.kind == "mouse_down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.button = sdl_button(a[0]);
    ev.button.x = static_cast<Sint32>(mouse_live_x());
    ev.button.y = static_cast<Sint32>(mouse_live_y());
  } else if (e.kind == "touch_down" || e.kind == "touch_move" || e.kind == "touch_up") {
    int i = integer(a[0]);
    if (i < 0 || i >= kPointers) return warn(e, "touch index must be 0 to 3");
    ev.type = e.kind == "touch_down"   ? SDL_FINGERDOWN
              : e.kind == "touch_move" ? SDL_FINGERMOTION
                                       : SDL_FINGERUP;
    ev.tfinger.fingerId = i + 1;
    if (a.size() >= 3) {
      ev.tfinger.x = static_cast<float>(number(a[1]) / window_width());
      ev.tfinger.y = static_cast<float>(number(a[2]) / window_height());
    } else {
      ev.tfinger.x = static_cast<float>(pointer_x(i) / window_width());
      ev.tfinger.y = static_cast<float>(pointer_y(i) / window_height());
    }
  } else if (e.kind == "pad_connect") {
    if (!virtual_pad_attach(integer(a[0]), a[1], integer(a[2]), integer(a[3])))
      warn(e, "gamepad not attached");
    return;
  } else if (e.kind == "pad_button") {
    if (!virtual_pad_button(integer(a[0]), integer(a[1]), integer(a[2]) != 0))
      warn(e, "no such gamepad button");
    return;
  } else if (e.kind == "pad_axis") {
    if (!virtual_pad_axis(integer(a[0]), integer(a[1]), number(a[2])))
      warn(e, "no such gamepad axis");
    return;
  } else if (e.kind == "pad_disconnect") {
    virtual_pad_detach(integer(a[0]));
    return;
  } else if (e.kind == "resize") {
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    ev.window.data1 = integer(a[0]);
    ev.window.data2 = integer(a[1]);
  } else {
    return warn(e, "unknown event");
  }
  feed_event(ev);
}

}  // namespace rt::input
