/*
 * Turns SDL key symbols into game codes and back, for desktop or Android as the caller's flag
 * says. Table rows for irregular keys and arithmetic for the runs of letters, digits and function
 * keys feed lookup, whose row the forward direction narrows to one platform. The reverse direction
 * scans the table itself, then tries the runs through the forward function, so both rest on the
 * same numbers.
 */
#include "runtime/input/keycodes.hpp"

#include <SDL.h>

namespace rt::input {
namespace {

struct Row {
  SDL_Keycode sym;
  int desktop;
  int android;
  int desktop_generic;  // the side-less modifier code, or -1
  int android_generic;
};

// Letters and digits follow in ranges below; this is everything else.
constexpr Row kRows[] = {
    {SDLK_SPACE, 32, 62, -1, -1},
    {SDLK_RETURN, 13, 66, -1, -1},
    {SDLK_KP_ENTER, 13, 160, -1, -1},  // one desktop code for both Enters
    {SDLK_ESCAPE, 27, 111, -1, -1},
    {SDLK_BACKSPACE, 8, 67, -1, -1},
    {SDLK_TAB, 9, 61, -1, -1},
    // Android reports its system Back key as 8 and the arrows by the desktop
    // codes; the letters and digits keep their own codes there.
    {SDLK_AC_BACK, 166, 8, -1, -1},
    {SDLK_LEFT, 37, 37, -1, -1},
    {SDLK_UP, 38, 38, -1, -1},
    {SDLK_RIGHT, 39, 39, -1, -1},
    {SDLK_DOWN, 40, 40, -1, -1},
    {SDLK_LSHIFT, 160, 59, 16, -1},
    {SDLK_RSHIFT, 161, 60, 16, -1},
    {SDLK_LCTRL, 162, 113, 17, -1},
    {SDLK_RCTRL, 163, 114, 17, -1},
    {SDLK_LALT, 164, 57, 18, -1},
    {SDLK_RALT, 165, 58, 18, -1},
    {SDLK_PAUSE, 19, 121, -1, -1},
    {SDLK_CAPSLOCK, 20, 115, -1, -1},
    {SDLK_PAGEUP, 33, 92, -1, -1},
    {SDLK_PAGEDOWN, 34, 93, -1, -1},
    {SDLK_END, 35, 123, -1, -1},
    {SDLK_HOME, 36, 122, -1, -1},
    {SDLK_INSERT, 45, 124, -1, -1},
    {SDLK_DELETE, 46, 112, -1, -1},
    {SDLK_KP_MULTIPLY, 106, 155, -1, -1},
    {SDLK_KP_PLUS, 107, 157, -1, -1},
    {SDLK_KP_MINUS, 109, 156, -1, -1},
    {SDLK_KP_PERIOD, 110, 158, -1, -1},
    {SDLK_KP_DIVIDE, 111, 154, -1, -1},
    {SDLK_SEMICOLON, 186, 74, -1, -1},
    {SDLK_EQUALS, 187, 70, -1, -1},
    {SDLK_COMMA, 188, 55, -1, -1},
    {SDLK_MINUS, 189, 69, -1, -1},
    {SDLK_PERIOD, 190, 56, -1, -1},
    {SDLK_SLASH, 191, 76, -1, -1},
    {SDLK_BACKQUOTE, 192, 68, -1, -1},
    {SDLK_LEFTBRACKET, 219, 71, -1, -1},
    {SDLK_BACKSLASH, 220, 73, -1, -1},
    {SDLK_RIGHTBRACKET, 221, 72, -1, -1},
    {SDLK_QUOTE, 222, 75, -1, -1},
};

// A list, not a range, because SDL numbers keypad 0 after keypad 9; the index is the digit.
constexpr SDL_Keycode kKeypadDigits[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                         SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

bool lookup(SDL_Keycode sym, Row& out) {
  for (const Row& r : kRows)
    if (r.sym == sym) {
      out = r;
      return true;
    }
  if (sym >= SDLK_a && sym <= SDLK_z) {
    // SDLK_d gives i = 3, so 68 on desktop and 32 on Android.
    int i = sym - SDLK_a;
    out = {sym, 'A' + i, 29 + i, -1, -1};
    return true;
  }
  if (sym >= SDLK_0 && sym <= SDLK_9) {
    int i = sym - SDLK_0;
    out = {sym, '0' + i, 7 + i, -1, -1};
    return true;
  }
  for (int i = 0; i < 10; ++i)
    if (sym == kKeypadDigits[i]) {
      out = {sym, 96 + i, 144 + i, -1, -1};
      return true;
    }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    int i = sym - SDLK_F1;
    out = {sym, 112 + i, 131 + i, -1, -1};
    return true;
  }
  return false;
}

}  // namespace

GameCodes game_codes_for_sdl_key(int32_t sdl_keycode, bool android) {
  GameCodes codes;
  Row r;
  // r has no initial values and lookup fills it only on success, so an unknown key must leave
  // here, with an empty list.
  if (!lookup(sdl_keycode, r)) return codes;
  int code = android ? r.android : r.desktop;
  int generic = android ? r.android_generic : r.desktop_generic;
  if (code >= 0) codes.push_back(code);
  // Right Ctrl gives 163 then 17 on desktop, but just 114 on Android.
  if (generic >= 0) codes.push_back(generic);
  return codes;
}

// The first match wins, so the table must come before the runs: on Android 37 fits both the left
// arrow and the letter I (29 + 8), and the arrow is returned. Row order counts too: desktop 13
// gives Return, not keypad Enter. Generic codes are not compared, so desktop 16 gives 0.
int32_t sdl_key_for_game_code(int code, bool android) {
  if (code < 0) return 0;
  for (const Row& r : kRows)
    if ((android ? r.android : r.desktop) == code) return r.sym;
  for (SDL_Keycode s = SDLK_a; s <= SDLK_z; ++s)
    if (game_codes_for_sdl_key(s, android).front() == code) return s;
  for (SDL_Keycode s = SDLK_0; s <= SDLK_9; ++s)
    if (game_codes_for_sdl_key(s, android).front() == code) return s;
  for (SDL_Keycode s : kKeypadDigits)
    if (game_codes_for_sdl_key(s, android).front() == code) return s;
  for (SDL_Keycode s = SDLK_F1; s <= SDLK_F12; ++s)
    if (game_codes_for_sdl_key(s, android).front() == code) return s;
  return 0;
}

}  // namespace rt::input
