#pragma once
// The last stage of the dog's step: floor buttons and portals. It runs only
// in rooms without a couch (and the first bonus room), where the dog's step
// has not ended earlier.
struct obj_player;

void scr_player_buttons(obj_player& p);

// The window mode the settings show and the buttons switch (the
// controller's window services).
bool scr_window_fullscreen();
void scr_window_set_fullscreen(bool on);

// The dog's sprite width; the world markers are met within half of it.
inline constexpr double player_sprite_width = 32;
