#pragma once
// The game's key codes: Windows virtual-key codes on the desktop platforms,
// Android key codes on Android. SDL's key symbols are folded onto them here
// and nowhere else.
#include <cstddef>
#include <cstdint>

namespace rt::input {

struct KeyCodes {
  int desktop = -1;  // -1: the key has no code there
  int android = -1;
};

// At most two codes, in place: key events take no memory.
struct GameCodes {
  int codes[2] = {-1, -1};
  int count = 0;
  const int* begin() const { return codes; }
  const int* end() const { return codes + count; }
  bool empty() const { return count == 0; }
  int front() const { return codes[0]; }
  std::size_t size() const { return static_cast<std::size_t>(count); }
  void push_back(int c) { codes[count++] = c; }
};

// The codes of an SDL key symbol. A side-specific modifier also reports its
// generic code (left shift holds both 160 and 16).
GameCodes game_codes_for_sdl_key(int32_t sdl_keycode, bool android);
// An SDL key symbol that gives this game code, or 0 when none does.
int32_t sdl_key_for_game_code(int code, bool android);

}  // namespace rt::input
