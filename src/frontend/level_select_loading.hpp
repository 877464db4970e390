#pragma once
// What the level select reads from the profile when it starts: the icon
// quads of portals and Cost buttons, and each portal's progress, the gates
// and Cost buttons that remain, and the window mode.

// Builds `global.mod_level_food` and `global.mod_level_food_black`.
void scr_load_food_level_select_models();
// Reads the current profile once and applies it to the room's portals,
// gates and buttons; sets `global.tutorial_done`.
void scr_load_level_completion();
