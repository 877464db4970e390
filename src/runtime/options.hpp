#pragma once
// Run settings chosen outside the game: by pobbel-sim's options or by the
// tests. The game itself takes none of these from a command line.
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
  // Start-up goes on to this room instead of the profile select (-1: as usual).
  int start_room = -1;
  // The profile that start-up chooses first when start_room is set (0: none).
  int start_profile = 0;
};
RunOptions& run_options();

}  // namespace rt
