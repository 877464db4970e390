#pragma once
// The progress summary of one profile, as the menu screens show it.
#include <array>
#include <string>

// Challenge indexes and their goals.
inline constexpr int challenge_vases = 0;
inline constexpr int challenge_perfect_level = 1;
inline constexpr int challenge_bombs = 2;
inline constexpr int challenge_corn = 3;
inline constexpr int challenge_unique_vases = 4;
inline constexpr int challenge_fence_posts = 5;
inline constexpr int challenge_bushes = 6;
inline constexpr int challenge_couches = 7;
inline constexpr int challenge_boulders = 8;
inline constexpr int challenge_empty_level = 9;
inline constexpr int challenge_count = 10;
inline constexpr std::array<double, challenge_count> challenge_goals = {250, 1,   50,  500, 150,
                                                                        70,  600, 150, 100, 1};
// No counter goes past this, whatever the file says.
inline constexpr double challenge_max = 99999;

// A challenge's counter in the open document, rounded and within 0..challenge_max.
double challenge_read(int challenge);
// Adds to a challenge's counter in the open document, up to challenge_max.
void challenge_raise(int challenge, double by = 1);

// The fields `scr_get_stats` sets; an entity that shows them derives from it.
struct ProgressSummary {
  double levels_complete = 0;
  double snacks_collected = 0;
  double unique_coins = 0;
  double trophies = 0;
  double time_played = 0;
  double coins_life_time = 0;
  double facts = 0;
  std::array<double, challenge_count> challenge{};
  double total_challenges = 0;
  std::string days, hours, minutes, scnds;
  std::string time_text;
  double completion = 0;
  std::string completion_string;
};

// Reads the profile's file (already_open 0: opened and closed without
// writing here) or the document the caller holds open (already_open 1; the
// profile is then not used) and sets the figures on `self`.
void scr_get_stats(ProgressSummary& self, double profile, double already_open);
