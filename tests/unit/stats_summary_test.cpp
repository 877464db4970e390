/*
 * Builds save profiles in a fresh temporary directory and compares what scr_get_stats makes of
 * them with figures worked out by hand. The fixture points the save directory at that place and
 * resets the StoreGlobals part of the shared global, so no test sees another's files or settings.
 * Data goes in through the open, write and close calls of the save store and comes back through
 * stats(), which starts from an empty summary each time. The language in global is read when the
 * summary is made, so a test sets it before calling stats().
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "engine/stats.hpp"
#include "runtime/files/files.hpp"

namespace fs = std::filesystem;

namespace {

class Stats : public ::testing::Test {
 protected:
  // The time limits are set after the reset, which would otherwise overwrite them.
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pobbel-stats-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and dir_ can
    // take the name only afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    rt::files::set_save_dir(dir_);
    static_cast<StoreGlobals&>(global) = StoreGlobals{};
    // A limit of 30 for every level makes the 12.5 written by write_profile a trophy.
    global.time_challenges.fill(30);
  }
  void TearDown() override {
    static_cast<StoreGlobals&>(global) = StoreGlobals{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }

  struct Progress {
    int levels = 0, coins = 0, snacks = 0, trophies = 0, facts = 0, challenges = 0;
  };
  // Writes a profile with the given figures, spread over levels the way the
  // game would store them.
  void write_profile(double profile, const Progress& p) {
    scr_open_savefile(save_profile_file_name(profile));
    for (int l = 0; l < p.levels; ++l) ini_write_real2("LevelsComplete", level_key(l), 1);
    // Each level takes up to 27 coins: 300 coins become eleven levels of 27 and 3 in the twelfth.
    // Level 49 gets 10 more, so levels 0 to 49 can hold 49 * 27 + 37 = 1360.
    for (int c = p.coins, l = 0; c > 0; c -= 27, ++l)
      ini_write_real2("Coins", level_key(l), std::min(c, 27) + (l == 49 ? 10 : 0));
    // Four snacks share a level, so snack 5 is item 1 of level 1 and 200 snacks fill 50 levels.
    for (int s = 0; s < p.snacks; ++s)
      ini_write_real2("Collectables", level_food_key(s / 4, s % 4), 1);
    for (int t = 0; t < p.trophies; ++t) ini_write_real2("BestTimes", level_key(t), 12.5);
    // Facts count from 1, unlike the levels, snacks and challenges, which count from 0.
    for (int f = 1; f <= p.facts; ++f) ini_write_real2("Facts", level_key(f), 1);
    // Each challenge is stored at exactly its goal, the lowest value that should count as done.
    for (int c = 0; c < p.challenges; ++c)
      ini_write_real2("Challenges", level_key(c), challenge_goals[static_cast<std::size_t>(c)]);
    scr_close_savefile(1);
  }
  ProgressSummary stats(double profile) {
    ProgressSummary s;
    scr_get_stats(s, profile, 0);
    return s;
  }
  fs::path dir_;
};

TEST_F(Stats, AProfileWithoutAFileIsAllZero) {
  ProgressSummary s = stats(1);
  EXPECT_EQ(s.levels_complete + s.snacks_collected + s.unique_coins + s.trophies + s.facts +
                s.total_challenges + s.time_played + s.coins_life_time,
            0);
  EXPECT_EQ(s.time_text, "Gameplay Time (DD:HH:MM:SS): 00:00:00:00");
  EXPECT_EQ(s.completion, 0);
  EXPECT_EQ(s.completion_string, "0");
  EXPECT_TRUE(fs::is_empty(dir_));  // reading created nothing
}

TEST_F(Stats, CompletionPercentages) {
  struct Case {
    Progress p;
    double completion;
    const char* english;
    const char* spanish;
  };
  // The expected figure is the mean of six equal shares, out of 50, 1360, 200, 50, 12 and 10, kept
  // to one decimal. The last case gives (0.2 + 0.2206 + 0.2 + 0.1 + 0.25 + 0.2) / 6 = 0.195, so
  // 19.5.
  const Case cases[] = {
      {{50, 1360, 200, 50, 12, 10}, 100, "100", "100"},
      {{1, 0, 0, 0, 0, 0}, 0.3, "0.3", "0,3"},
      {{25, 0, 0, 0, 0, 0}, 8.3, "8.3", "8,3"},
      {{50, 1360, 200, 0, 12, 10}, 83.3, "83.3", "83,3"},
      {{10, 300, 40, 5, 3, 2}, 19.5, "19.5", "19,5"},
  };
  for (const auto& c : cases) {
    write_profile(2, c.p);
    global.is_spanish = lang_english;
    ProgressSummary s = stats(2);
    EXPECT_EQ(s.levels_complete, c.p.levels);
    EXPECT_EQ(s.unique_coins, c.p.coins);
    EXPECT_EQ(s.snacks_collected, c.p.snacks);
    EXPECT_EQ(s.trophies, c.p.trophies);
    EXPECT_EQ(s.facts, c.p.facts);
    EXPECT_EQ(s.total_challenges, c.p.challenges);
    EXPECT_DOUBLE_EQ(s.completion, c.completion) << c.english;
    EXPECT_EQ(s.completion_string, c.english);
    // Only the language changes between the two reads; the file stays the same.
    global.is_spanish = lang_spanish;
    EXPECT_EQ(stats(2).completion_string, c.spanish);
    // Without the delete, keys of a fuller case would survive into the next one: the second case
    // would still find 50 levels.
    ASSERT_TRUE(save_file_delete(save_profile_file_name(2)));
  }
}

TEST_F(Stats, StoredValuesAreClampedAndFlagsReadFromOneHalf) {
  global.time_challenges[0] = 30;
  global.time_challenges[1] = 30;
  global.time_challenges[2] = 30;
  scr_open_savefile(save_profile_file_name(1));
  ini_write_real2("BestTimes", "0", 30.97);  // floors to 30: a trophy
  ini_write_real2("BestTimes", "1", 31);     // no trophy
  ini_write_real2("BestTimes", "2", -5);     // clamps to -1: none
  ini_write_real2("BestTimes", "3", 2e6);    // clamps to 999999
  // The three coin entries become 999, 0 and 3: cut at the top, cut at the bottom, and rounded.
  ini_write_real2("Coins", "0", 5000);
  ini_write_real2("Coins", "1", -20);
  ini_write_real2("Coins", "2", 2.6);
  ini_write_real2("Challenges", "0", 250000);
  ini_write_real2("Challenges", "1", 0.4);
  ini_write_real2("Challenges", "9", 0.5);
  // A flag counts from 0.5 up, so levels 0 and 2 are complete and level 1 is not.
  ini_write_real2("LevelsComplete", "0", 0.5);
  ini_write_real2("LevelsComplete", "1", 0.49);
  ini_write_real2("LevelsComplete", "2", 99999);
  ini_write_real2("LevelsComplete", "50", 1);  // not a level
  ini_write_real2("Facts", "0", 1);            // facts are 1 to 12
  ini_write_real2("Facts", "12", 1);
  // The lifetime figure adds both entries, and 1099989 is cut to 999999.
  ini_write_real2("Coins", "Total", 999990);
  ini_write_real2("Coins", "Spent", 99999);
  scr_close_savefile(1);

  ProgressSummary s = stats(1);
  EXPECT_EQ(s.trophies, 1);
  EXPECT_EQ(s.unique_coins, 999 + 0 + 3);
  EXPECT_EQ(s.challenge[0], 99999);
  EXPECT_EQ(s.challenge[1], 0);
  EXPECT_EQ(s.challenge[9], 1);  // 0.5 rounds to 1
  EXPECT_EQ(s.total_challenges, 2);
  EXPECT_EQ(s.levels_complete, 2);
  EXPECT_EQ(s.facts, 1);
  EXPECT_EQ(s.coins_life_time, 999999);
}

TEST_F(Stats, TimePlayedText) {
  // 90061 is 86400 + 3600 + 60 + 1, one of each unit. A fraction adds two decimals to the seconds,
  // and whole seconds show none.
  const std::pair<double, const char*> cases[] = {
      {90061, "01:01:01:01"},    {999999, "11:13:46:39"},
      {100.5, "00:00:01:40.50"}, {5e6, "11:13:46:39"},  // clamped
      {-30, "00:00:00:00"},
  };
  for (const auto& [t, text] : cases) {
    scr_open_savefile(save_profile_file_name(4));
    ini_write_real2("Stats", "TimePlayed", t);
    scr_close_savefile(1);
    global.is_spanish = lang_english;
    EXPECT_EQ(stats(4).time_text, std::string("Gameplay Time (DD:HH:MM:SS): ") + text);
    global.is_spanish = lang_spanish;
    EXPECT_EQ(stats(4).time_text, std::string("Tiempo total (DD:HH:MM:SS): ") + text);
  }
  // The file still holds the -30 of the last case, so this checks that the number is clamped as
  // well as the text.
  EXPECT_EQ(stats(4).time_played, 0);
  scr_open_savefile(save_profile_file_name(4));
  ini_write_real2("Stats", "TimePlayed", 100.5);
  scr_close_savefile(1);
  ProgressSummary s = stats(4);
  EXPECT_EQ(s.time_played, 100.5);
  EXPECT_EQ(s.days, "00");
  EXPECT_EQ(s.minutes, "01");
  EXPECT_EQ(s.scnds, "40.50");
}

TEST_F(Stats, AnOpenDocumentIsReadInPlace) {
  write_profile(3, {5, 0, 0, 0, 0, 0});
  scr_open_savefile(save_profile_file_name(3));
  ini_write_real2("LevelsComplete", "5", 1);  // not on disk, only in the open document
  ProgressSummary s;
  // Profile 1 has no file, so reading it would give 0 levels; 6 is the five saved ones plus the
  // one pending in the open document.
  scr_get_stats(s, 1, 1);  // the profile number is not used
  EXPECT_EQ(s.levels_complete, 6);
  // The summary must leave the caller's document open and current.
  EXPECT_TRUE(save_document_open());
  EXPECT_EQ(global.current_file, save_profile_file_name(3));
  scr_close_savefile(0);
}

}  // namespace
