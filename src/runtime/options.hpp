#pragma once
// Run settings chosen outside the game: by pobbel-sim's options or by the
// tests. The game itself takes none of these from a command line.
#include <functional>
#include <string>

namespace rt {

// A save folder to use instead of the platform's (empty: the platform's).
void set_save_dir_override(std::string path);
const std::string& save_dir_override();

struct RunOptions {
  // Run with no window, GL or sound, as fast as the loop goes.
  bool headless = false;
  // The screen (window or offscreen) size in pixels.
  int width = 1280;
  int height = 720;
};
RunOptions& run_options();

// The game's way straight into a room as a profile, skipping the menus
// before it.
using EnterRoom = std::function<void(int room, int profile)>;
// A harness that begins a run further on than the game's first menu
// installs a start hook. The game's start-up hands it the game's way in
// when its own first steps are done; the hook answers true when it used it.
using StartHook = std::function<bool(const EnterRoom& enter)>;
// Empty: start-up goes on as the game does.
void set_start_hook(StartHook hook);
// False when no hook is set or it left the start to the game.
bool run_start_hook(const EnterRoom& enter);

}  // namespace rt
