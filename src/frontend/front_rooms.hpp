#pragma once
// The layouts of the profile select, the delete-profile room and the level
// select, written into the runtime's room records at game set-up.

// Fills rooms 1, 2 and 3 (safe to run again).
void scr_build_front_rooms();

// The level select's placed start of the dog.
inline constexpr double level_select_start_x = 560;
inline constexpr double level_select_start_y = 680;
