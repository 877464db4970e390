// A data folder without its sounds: each missing file is reported under the
// name it should have had (music as Ogg, effects as WAV), and plays silence.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio_layer.hpp"
#include "runtime/audio/audio.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(AudioMissing, AMissingFileIsReportedUnderItsOwnName) {
  testsupport::TempDir root("pobbel-nosound");
  std::filesystem::create_directories(root / "assets" / "music");
  std::filesystem::create_directories(root / "assets" / "sounds");
  testing::internal::CaptureStderr();
  audio_load_game_sounds(root.path().string());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("music/snd_music_1.ogg"), std::string::npos) << said;
  EXPECT_EQ(said.find("snd_music_1.wav"), std::string::npos) << said;
  EXPECT_NE(said.find("sounds/snd_coin.wav"), std::string::npos) << said;
  EXPECT_EQ(said.find("snd_coin.ogg"), std::string::npos) << said;
  EXPECT_GE(rt::audio::find("snd_coin"), 0);
}

}  // namespace
