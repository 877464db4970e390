// The game's volume settings, music choice and clicks over the real mixer
// (OpenAL Soft's loopback device).
#include "engine/audio_layer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "engine/globals.hpp"
#include "runtime/audio/audio.hpp"
#include "runtime/random.hpp"
#include "support/sound_files.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// Returns the RMS of both channels together, from interleaved stereo samples. The first render
// lets a gain change settle; the second starts again at the front of the buffer and fills all 4410
// frames, so no settling sample is measured.
double level() {
  std::vector<int16_t> buf(4410 * 2);
  rt::audio::render(buf.data(), 2048);
  rt::audio::render(buf.data(), 4410);
  double sum = 0;
  for (int16_t s : buf) sum += double(s) * s;
  return std::sqrt(sum / buf.size());
}

// Only three sounds get a file here. The others are still registered, but silent, so gains,
// handles and playing state can be checked for any sound, while loudness can be measured only for
// those with a tone.
class AudioLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testsupport::make_temp_dir("pobbel-audio-layer");
    ASSERT_FALSE(root.empty());
    fs::create_directories(root / "assets" / "sounds");
    for (const char* n : {"snd_couch", "snd_coin", "snd_music_4"})
      write_test_tone(root / "assets" / "sounds" / (std::string(n) + ".wav"));
    ASSERT_TRUE(rt::audio::init_loopback(44100));
    audio_load_game_sounds(root.string());
    // Globals outlive a test, so the volume, both flags and the random seed are put back before
    // each one; otherwise the results would depend on the order of the tests.
    global.audio_volume = 1;
    global.music_is_playing = 0;
    global.dont_play_button_sound = 0;
    rt::random_set_seed(7);
  }
  void TearDown() override {
    rt::audio::shutdown();
    fs::remove_all(root);
  }
  fs::path root;
};

TEST_F(AudioLayer, TableHoldsTheFortyFourSoundsInOrder) {
  EXPECT_EQ(sound_asset_count, 44);
  EXPECT_EQ(rt::audio::sound_count(), 44);
  EXPECT_STREQ(sound_name(snd_music_trailer), "snd_music_trailer");
  EXPECT_EQ(snd_music_trailer, 35);
  EXPECT_EQ(snd_trailer_hedges, 43);
  EXPECT_EQ(snd_couch, 28);
  int music = 0;
  // The music flag counts as 0 or 1, so the sum is the number of music tracks.
  for (int i = 0; i < sound_asset_count; ++i) music += sound_asset(i).music;
  EXPECT_EQ(music, 8);
  EXPECT_TRUE(sound_asset(snd_fan).positional);
  EXPECT_FALSE(sound_asset(snd_coin).positional);
}

TEST_F(AudioLayer, EffectsStepSetsEveryEffectAndTheGlobal) {
  scr_sound_volume(volume_medium);
  EXPECT_DOUBLE_EQ(global.audio_volume, 0.675);
  // The couch has a factor of its own on top of the effects volume: 0.675 * 0.9 = 0.6075. The coin
  // and the last effect in the table take the volume unchanged.
  EXPECT_NEAR(rt::audio::gain(rt::audio::find("snd_couch")), 0.6075, 1e-12);
  EXPECT_NEAR(rt::audio::gain(rt::audio::find("snd_coin")), 0.675, 1e-12);
  EXPECT_NEAR(rt::audio::gain(rt::audio::find("snd_trailer_hedges")), 0.675, 1e-12);
  EXPECT_DOUBLE_EQ(rt::audio::gain(rt::audio::find("snd_music_1")), 1);  // music untouched
  // On real samples: the couch is 0.9 of any other effect.
  int coin = audio_play_sound_2(snd_coin, 1, true);
  double coin_level = level();
  // The coin loops, so it has to stop before the couch is measured, or the second level would hold
  // both tones. Dividing the levels cancels the shared volume and leaves the 0.9.
  audio_stop_sound_id_2(coin);
  audio_play_sound_2(snd_couch, 1, true);
  EXPECT_NEAR(level() / coin_level, 0.9, 0.02);
  audio_stop_all_2();
  scr_sound_volume(volume_mute);
  EXPECT_EQ(global.audio_volume, 0);
}

TEST_F(AudioLayer, MusicStepStartsStopsAndKeepsTheTrack) {
  scr_music_volume(volume_medium);
  EXPECT_EQ(global.music_is_playing, 1);
  int track = playing_music();
  ASSERT_GE(track, 0);
  // One volume step gives different tracks different gains, so each is checked against its own
  // number.
  EXPECT_NEAR(rt::audio::gain(rt::audio::find("snd_music_4")), 0.243, 1e-12);
  EXPECT_NEAR(rt::audio::gain(rt::audio::find("snd_music_trailer")), 0.50625, 1e-12);
  // The same step again, as at a room start: the same track plays on.
  int id_before = -1;
  // The music calls give no handle back, so the low handle numbers are searched for an instance of
  // the current track. If none is found, -1 stays and the check after the second step fails.
  for (int i = 1; i < 1000 && id_before < 0; ++i)
    if (rt::audio::instance_sound(i) == rt::audio::find(sound_name(track))) id_before = i;
  scr_music_volume(volume_medium);
  EXPECT_EQ(playing_music(), track);
  // The track number alone would not show a restart that happened to pick the same track; the old
  // handle still playing does.
  EXPECT_TRUE(rt::audio::instance_playing(id_before));
  // Down to 0: everything stops; back up: a new random track at once.
  scr_music_volume(volume_mute);
  EXPECT_EQ(global.music_is_playing, 0);
  EXPECT_EQ(playing_music(), -1);
  scr_music_volume(volume_low);
  EXPECT_EQ(global.music_is_playing, 1);
  EXPECT_GE(playing_music(), 0);
}

TEST_F(AudioLayer, MutedMusicAtStartStartsNothing) {
  scr_music_volume(volume_mute);
  EXPECT_EQ(global.music_is_playing, 0);
  EXPECT_EQ(playing_music(), -1);
  // While the flag is 1, the choice does nothing, audible or not.
  global.music_is_playing = 1;
  scr_play_music();
  EXPECT_EQ(playing_music(), -1);
}

TEST_F(AudioLayer, RandomTrackFollowsTheBandsOfOneHundred) {
  // The order of the bands, not of the sound numbers: the trailer track sits fifth, between tracks
  // 4 and 5.
  const int bands[8] = {snd_music_1,       snd_music_2, snd_music_3, snd_music_4,
                        snd_music_trailer, snd_music_5, snd_music_6, snd_music_7};
  std::map<int, int> seen;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    rt::random_set_seed(seed);
    double r = rt::random(800);
    // Seeding again makes the choice draw the same number that was just read into r, so the
    // expected track is known beforehand.
    rt::random_set_seed(seed);
    // With the flag at 1 the choice would return without starting a track, so it is cleared in
    // each round.
    global.music_is_playing = 0;
    scr_play_music();
    int track = playing_music();
    // Each band is 100 wide: r = 350 gives index 3, which is snd_music_4.
    ASSERT_EQ(track, bands[int(r / 100)]) << "r " << r;
    ++seen[track];
    scr_stop_music();
  }
  EXPECT_EQ(seen.size(), 8u);
  // An even spread would be 50 of the 400 draws for each track. More than 20 leaves room for
  // chance, and the fixed seeds give the same counts on every run.
  for (auto [track, n] : seen) EXPECT_GT(n, 20) << sound_name(track);
}

TEST_F(AudioLayer, ButtonClickSuppressionIsOneShot) {
  global.dont_play_button_sound = 1;
  scr_play_button_sound();
  // A click may use either of two sounds, so silence means neither plays and success means at
  // least one does.
  EXPECT_FALSE(audio_is_playing_2(snd_button) || audio_is_playing_2(snd_button_2));
  EXPECT_EQ(global.dont_play_button_sound, 0);
  // Effects at 0: the click still starts, silently.
  scr_sound_volume(volume_mute);
  scr_play_button_sound();
  EXPECT_TRUE(audio_is_playing_2(snd_button) || audio_is_playing_2(snd_button_2));
  EXPECT_EQ(rt::audio::gain(rt::audio::find("snd_button")), 0);
  // The selection sound waits for audible effects.
  scr_play_menu_select_sound();
  EXPECT_FALSE(audio_is_playing_2(snd_menu_item_change) ||
               audio_is_playing_2(snd_menu_item_change_2));
  scr_sound_volume(volume_high);
  scr_play_menu_select_sound();
  EXPECT_TRUE(audio_is_playing_2(snd_menu_item_change) ||
              audio_is_playing_2(snd_menu_item_change_2));
}

TEST_F(AudioLayer, WrappersReachInstancesAndAssets) {
  // Two looping instances of one sound show the difference between calls that take a handle and
  // calls that take a sound: the first kind touches one of them, the second both.
  int a = audio_play_sound_2(snd_coin, 1, true);
  int b = audio_play_sound_2(snd_coin, 1, true);
  audio_pause_sound_id_2(a);
  EXPECT_TRUE(rt::audio::instance_paused(a));
  EXPECT_FALSE(rt::audio::instance_paused(b));
  // Instance a is resumed first, so that the pause by sound has to catch both instances and not
  // just b.
  audio_resume_sound_id_2(a);
  audio_pause_sound_2(snd_coin);
  EXPECT_TRUE(rt::audio::instance_paused(a) && rt::audio::instance_paused(b));
  audio_resume_all_2();
  EXPECT_FALSE(rt::audio::instance_paused(b));
  audio_pause_all_2();
  EXPECT_TRUE(rt::audio::instance_paused(a));
  audio_stop_sound_2(snd_coin);
  EXPECT_FALSE(audio_is_playing_2(snd_coin));
  // 99 is past the 44 sounds of the table, so no instance starts and the result is -1.
  EXPECT_EQ(audio_play_sound_2(99, 1, false), -1);
  EXPECT_FALSE(audio_is_playing_2(-1));
}

}  // namespace
