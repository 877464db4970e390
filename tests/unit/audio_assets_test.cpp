// The game's own sound files: all 44 load, last a while, and make sound
// through the mixer (OpenAL Soft's loopback device).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio_layer.hpp"
#include "runtime/audio/audio.hpp"

namespace {

TEST(AudioAssets, EverySoundLoadsAndIsHeard) {
  ASSERT_TRUE(rt::audio::init_loopback(44100));
  audio_load_game_sounds(POBBEL_SOURCE_ROOT);
  std::vector<int16_t> buf(4410 * 2);
  for (int i = 0; i < sound_asset_count; ++i) {
    SCOPED_TRACE(sound_name(i));
    int s = rt::audio::find(sound_name(i));
    ASSERT_GE(s, 0);
    EXPECT_TRUE(rt::audio::sound_ok(s));
    EXPECT_GT(rt::audio::sound_seconds(s), 0.05);
    if (sound_asset(i).music) EXPECT_GT(rt::audio::sound_seconds(s), 10);
    int id = sound_asset(i).positional ? audio_play_sound_at(i, 0, -20, 0, 0, 300, 1, true, 1)
                                       : audio_play_sound_2(i, 1, false);
    ASSERT_GT(id, 0);
    // The loudest tenth of a second in the first second.
    double best = 0;
    for (int k = 0; k < 10; ++k) {
      rt::audio::render(buf.data(), 4410);
      rt::audio::update();
      double sum = 0;
      for (int16_t v : buf) sum += double(v) * v;
      best = std::max(best, std::sqrt(sum / buf.size()));
    }
    EXPECT_GT(best, 100);
    audio_stop_all_2();
  }
  rt::audio::shutdown();
}

}  // namespace
