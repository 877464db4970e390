#pragma once
// The game-wide state that the save store, the progress summary and the
// number texts read. `Global` carries it, so the game sees these under their
// own names (`global.cheat_ghost`, `global.is_spanish`, ...).
#include <array>
#include <string>

#include "engine/game_identity.hpp"

inline constexpr double lang_unset = -1;
inline constexpr double lang_english = 0;
inline constexpr double lang_spanish = 1;

inline constexpr double profile_none = 0;
inline constexpr double best_time_none = -1;

// Levels 0 (the tutorial) to 49.
inline constexpr int level_count = 50;

struct StoreGlobals {
  // The guarded writer drops progress while a cheat is on and nearly
  // everything while the promo trailer runs.
  double cheat_ghost = 0;
  double cheat_invincible = 0;
  double trailer = 0;
  // The file opened last; a close with writing writes to it and clears it.
  std::string current_file;
  std::string str_valid_check{game_application_id};
  double is_spanish = lang_unset;
  // Challenge time in seconds per level; the game fills it at start.
  std::array<double, level_count> time_challenges{};
};
