/*
 * Writes a sine tone as a WAV file, header field by field, and asks the audio layer which music
 * asset is playing.
 */
#include "support/sound_files.hpp"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/audio_layer.hpp"

void write_test_tone(const std::filesystem::path& path, double seconds, double hz,
                     double amplitude) {
  const int rate = 44100, frames = static_cast<int>(seconds * rate);
  std::vector<int16_t> pcm(frames);
  for (int i = 0; i < frames; ++i)
    pcm[i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * hz * i / rate));
  auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<char*>(&v), 4); };
  auto u16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<char*>(&v), 2); };
  std::ofstream f(path, std::ios::binary);
  f.write("RIFF", 4);
  // The RIFF size counts what follows it: one second has 44100 frames, 88200 data bytes, and so
  // 88236 here.
  u32(f, 36 + frames * 2);
  f.write("WAVEfmt ", 8);
  u32(f, 16);
  u16(f, 1);  // PCM
  u16(f, 1);  // mono
  u32(f, rate);
  u32(f, rate * 2);
  u16(f, 2);
  u16(f, 16);
  f.write("data", 4);
  u32(f, frames * 2);
  f.write(reinterpret_cast<const char*>(pcm.data()), frames * 2);
}

int playing_music() {
  int found = -1, n = 0;
  // Counts each playing music asset as well as remembering the last, so that one track can be told
  // from several.
  for (int i = 0; i < sound_asset_count; ++i)
    if (sound_asset(i).music && audio_is_playing_2(i)) found = i, ++n;
  return n == 1 ? found : n == 0 ? -1 : -2;
}
