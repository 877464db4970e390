#pragma once
// The tables that start-up fills once for the whole run: every texture
// handle, the challenge times, and the models that live as long as the game.
#include <string>
#include <string_view>

// The folder holding assets/ (the source tree's, where the game runs from).
std::string game_asset_root();

// Every global.txt_* from assets/textures, plus the cursor image and the
// shared wall and hole images.
void load_texture_table();
// A picture of assets/textures by name ("bck_wall_city"), loaded on first
// use and again once freed (the texture table's own count as loaded); -1
// when the file is missing.
int background_texture(std::string_view name);
// The pointer image drawn in pointer mode (-1 before the table is loaded).
int bck_cursor_texture();
// global.time_challenges, level 0 to 49, in whole seconds.
void fill_challenge_times();
// The dog, the pointer arrow, the plain quads and the blob-shadow quads.
void build_shared_models();
// Frees them again: a restart of the whole game builds them anew.
void free_shared_models();
// Frees the shared models and every texture the table loaded.
void free_start_tables();
