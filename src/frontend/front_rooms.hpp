#pragma once
// The profile select, the delete-profile room, the level select, the
// settings and the about room: their layouts come from data/rooms; what
// depends on the language, the platform and the save files is the rooms'
// creation code, run as each room's hook.
#include <functional>

// Loads the menu rooms 1 to 5 from the game's room files and attaches their
// hooks (safe to run again). False when a file is missing or broken.
bool scr_build_front_rooms();

// Loads every room file of the game (levels and menus alike). Runs at game
// set-up.
void scr_install_game_rooms();

// The creation code of front-end room `room` (empty for other rooms).
std::function<void()> front_room_hook(int room);

// The level select's placed start of the dog.
inline constexpr double level_select_start_x = 612;
inline constexpr double level_select_start_y = 648;
