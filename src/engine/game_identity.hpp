#pragma once
// Who the game is, in the one place that says so.
#include <string_view>

// The application identifier: the key of the ownership mark in every save
// file, and what a save import checks a received file for.
inline constexpr std::string_view game_application_id = "net.mottlepuff.pobbel";

// Save file names: a profile file is the prefix and the profile number.
inline constexpr std::string_view save_profile_prefix = "Pobbel_the_Mottlepuff_Save_";
inline constexpr std::string_view save_shared_file = "Pobbel_the_Mottlepuff_Temp";
