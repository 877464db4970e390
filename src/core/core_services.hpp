#pragma once
// What the controller asks of pieces that other parts of the game (or the
// platform layer) supply. Each has a harmless default so the controller
// runs before those parts arrive, and tests can replace them.
#include <functional>

struct CoreServices {
  // The window's fullscreen state, and switching it.
  std::function<bool()> window_fullscreen;
  std::function<void(bool)> set_window_fullscreen;
  // Fills global.facts_list in the language of global.is_spanish.
  std::function<void()> load_random_facts;
};

CoreServices& core_services();
// Puts every service back to its default.
void core_services_reset();
