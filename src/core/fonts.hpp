#pragma once
// The game's two fonts, baked at start from assets/fonts.txt.
inline int fnt_hud = -1;
inline int fnt_medium = -1;

// Reads the font list and bakes the fonts it names (safe to call again).
void load_game_fonts();
