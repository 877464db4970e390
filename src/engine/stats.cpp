/*
 * Adds up one profile's progress from its save document into a ProgressSummary. scr_get_stats
 * opens the document itself or uses the one its caller holds open, and its reads have to finish
 * before it closes its own. The clock fields, the time text and the completion figure are then
 * worked out from the figures already on the object. challenge_read and challenge_raise work on
 * whatever document is open, so both need one open beforehand.
 */
#include "engine/stats.hpp"

#include <algorithm>
#include <cmath>

#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "engine/texts.hpp"

namespace {

double round_clamp(double v, double lo, double hi) {
  return std::clamp(std::round(v), lo, hi);
}

// At least two characters: "7" becomes "07"; "40.50" stays.
std::string time_field(double v) {
  std::string s = number_text(v);
  if (s.size() == 1) s.insert(s.begin(), '0');
  return s;
}

}  // namespace

double challenge_read(int challenge) {
  return round_clamp(ini_read_real("Challenges", number_text(challenge), 0), 0, challenge_max);
}

// The old value comes in through challenge_read's clamp, so a stored 120000 counts as 99999 and is
// written back as that.
void challenge_raise(int challenge, double by) {
  ini_write_real2("Challenges", number_text(challenge),
                  std::min(challenge_max, challenge_read(challenge) + by));
}

void scr_get_stats(ProgressSummary& self, double profile, double already_open) {
  // The counts below are built with +=, so a second call on the same object has to start from
  // zero.
  self.levels_complete = 0;
  self.snacks_collected = 0;
  self.unique_coins = 0;
  self.total_challenges = 0;
  self.facts = 0;
  self.trophies = 0;

  const bool own_file = !rt::num_flag(already_open);
  if (own_file) scr_open_savefile(save_profile_file_name(profile));

  for (int level = 0; level < level_count; ++level) {
    const std::string key = level_key(level);
    if (rt::num_flag(ini_read_real("LevelsComplete", key, 0))) self.levels_complete += 1;
    self.unique_coins += round_clamp(ini_read_real("Coins", key, 0), 0, 999);
    for (int food = 0; food < 4; ++food) {
      if (rt::num_flag(ini_read_real("Collectables", level_food_key(level, food), 0))) {
        self.snacks_collected += 1;
      }
    }
    // The fraction is dropped before the comparison: a best of 42.9 counts as 42 and still wins a
    // challenge time of 42. The marker for no best time is -1, which would pass as a very fast
    // run, so it is ruled out first.
    const double best = std::floor(ini_read_best_time(key));
    const double challenge_time = global.time_challenges[static_cast<std::size_t>(level)];
    if (rt::num_ne(best, best_time_none) && rt::num_ge(challenge_time, best)) {
      self.trophies += 1;
    }
  }

  self.time_played = std::clamp(ini_read_real("Stats", "TimePlayed", 0), 0.0, 999999.0);
  self.coins_life_time = std::round(std::clamp(
      ini_read_real("Coins", "Total", 0) + ini_read_real("Coins", "Spent", 0), 0.0, 999999.0));

  for (int fact = 1; fact <= 12; ++fact) {
    if (rt::num_flag(ini_read_real("Facts", number_text(fact), 0))) self.facts += 1;
  }

  for (int i = 0; i < challenge_count; ++i) {
    self.challenge[static_cast<std::size_t>(i)] = challenge_read(i);
    if (rt::num_ge(self.challenge[static_cast<std::size_t>(i)],
                   challenge_goals[static_cast<std::size_t>(i)])) {
      self.total_challenges += 1;
    }
  }

  if (own_file) scr_close_savefile(0);

  // 93784 seconds give 1 day, 2 hours, 3 minutes and 4 seconds, shown as 01:02:03:04. The seconds
  // are not truncated, so a fraction shows as two decimals.
  const double t = self.time_played;
  self.days = time_field(std::trunc(t / 86400));
  self.hours = time_field(std::trunc(std::fmod(t, 86400) / 3600));
  self.minutes = time_field(std::trunc(std::fmod(t, 3600) / 60));
  self.scnds = time_field(std::fmod(t, 60));
  const bool spanish = rt::num_eq(global.is_spanish, lang_spanish);
  // Written over the last one: taking a scroll reads the stats again in play.
  self.time_text.assign(spanish ? "Tiempo total (DD:HH:MM:SS): " : "Gameplay Time (DD:HH:MM:SS): ");
  for (const std::string* f : {&self.days, &self.hours, &self.minutes, &self.scnds}) {
    if (f != &self.days) self.time_text += ':';
    self.time_text += *f;
  }

  // Exactly this order of operations: another order differs in the last
  // decimal for some profiles.
  double sum = self.levels_complete / 50;
  sum += self.unique_coins / 1360;
  sum += self.snacks_collected / 200;
  sum += self.trophies / 50;
  sum += self.facts / 12;
  sum += self.total_challenges / 10;
  // Six shares of equal weight become a percentage cut, not rounded, to one decimal: a sum of 2
  // gives 333.33, then 333, then 33.3. number_text writes that as "33.30" and the trim drops the
  // last zero.
  self.completion = std::floor(sum / 6 * 10000 / 10) / 10;
  self.completion_string = scr_trim_decimal(number_text(self.completion));
}
