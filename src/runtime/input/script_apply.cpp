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
    SDL_Keycode sym = sdl_key_for_game_code(code, platform().kind == PlatformKind::android);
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
