// The mixer rendered through OpenAL Soft's loopback device: gains, falloff,
// voices, pausing, streams, and files that are missing or broken.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/audio/audio.hpp"
#include "runtime/audio/decode.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace rt::audio;

namespace {

constexpr int kRate = 44100;

void put16(std::ofstream& f, int v) {
  f.put(char(v & 0xff));
  f.put(char((v >> 8) & 0xff));
}
void put32(std::ofstream& f, uint32_t v) {
  put16(f, int(v & 0xffff));
  put16(f, int(v >> 16));
}

// A sine of 441 Hz or a multiple (whole cycles in every 100 samples).
void write_wav(const fs::path& path, int channels, double seconds, double amp = 12000,
               double hz = 441) {
  int frames = int(seconds * kRate);
  std::ofstream f(path, std::ios::binary);
  f.write("RIFF", 4);
  put32(f, 36 + frames * channels * 2);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);
  put16(f, channels);
  put32(f, kRate);
  put32(f, kRate * channels * 2);
  put16(f, channels * 2);
  put16(f, 16);
  f.write("data", 4);
  put32(f, frames * channels * 2);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      put16(f, int(std::lround(amp * std::sin(2 * M_PI * hz * i / kRate))));
}

struct Level {
  double left = 0, right = 0;
  double both() const { return (left + right) / 2; }
};

// Renders a while and measures the RMS of each channel over the last part,
// after OpenAL's gain smoothing has settled.
Level listen(int frames = 4410) {
  std::vector<int16_t> buf(size_t(frames) * 2);
  render(buf.data(), 2048);  // settle
  render(buf.data(), frames);
  double l = 0, r = 0;
  for (int i = 0; i < frames; ++i) {
    l += double(buf[2 * i]) * buf[2 * i];
    r += double(buf[2 * i + 1]) * buf[2 * i + 1];
  }
  return {std::sqrt(l / frames), std::sqrt(r / frames)};
}

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::make_temp_dir("pobbel-audio");
    ASSERT_FALSE(dir.empty());
    write_wav(dir / "tone.wav", 1, 1.0);
    write_wav(dir / "tone_stereo.wav", 2, 1.0);
    write_wav(dir / "blip.wav", 1, 0.5);
    ASSERT_TRUE(init_loopback(kRate));
    set_listener_position(100, 100, 32);
    set_listener_orientation(0, 0, -1, 0, 1, 0);  // as the game sets it
  }
  void TearDown() override {
    shutdown();
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(Mixer, GainReachesPlayingAndLaterInstancesAtOnce) {
  Sound s = load("snd_tone", (dir / "tone.wav").string(), false);
  ASSERT_TRUE(sound_ok(s));
  Instance i = play(s, 1, true);
  ASSERT_GT(i, 0);
  double full = listen().both();
  ASSERT_GT(full, 1000);
  set_gain(s, 0.5);
  EXPECT_NEAR(listen().both() / full, 0.5, 0.02);
  stop_instance(i);
  EXPECT_LT(listen().both(), 1);
  play(s, 1, true);
  EXPECT_NEAR(listen().both() / full, 0.5, 0.02);
  set_gain(s, 0);
  EXPECT_LT(listen().both(), full * 0.01);
}

TEST_F(Mixer, PositionalSoundsFallOffLinearlyAndClamp) {
  Sound plain = load("snd_plain", (dir / "tone.wav").string(), false);
  Sound s = load("snd_fan", (dir / "tone_stereo.wav").string(), true);  // made mono
  Instance ref = play(plain, 1, true);
  double full = listen().both();
  stop_instance(ref);
  struct Case {
    double distance, expected;
  };
  for (Case c :
       {Case{0, 1}, Case{50, 0.75}, Case{100, 0.5}, Case{150, 0.25}, Case{200, 0}, Case{320, 0}}) {
    // Straight ahead of the listener, who looks down at the ground.
    Instance i = play_at(s, 100, 100, 32 - c.distance, 0, 200, 1, 1, true);
    EXPECT_NEAR(listen().both() / full, c.expected, 0.03) << "at " << c.distance;
    stop_instance(i);
  }
}

TEST_F(Mixer, TheFalloffIsTheLinearOneThatIsNotClamped) {
  EXPECT_FALSE(falloff_clamped());
}

TEST_F(Mixer, RightOnScreenIsTheRightChannel) {
  Sound s = load("snd_fire", (dir / "tone.wav").string(), true);
  Instance i = play_at(s, 160, 100, 32, 0, 300, 1, 1, true);
  Level right = listen();
  EXPECT_GT(right.right, right.left * 2);
  set_instance_position(i, 40, 100, 32);
  Level left = listen();
  EXPECT_GT(left.left, left.right * 2);
}

TEST_F(Mixer, PauseAndResumeByAssetInstanceAndAll) {
  // Two pitches, so the level of both is the same whatever their phases.
  write_wav(dir / "high.wav", 1, 1.0, 12000, 882);
  Sound a = load("snd_a", (dir / "tone.wav").string(), false);
  Sound b = load("snd_b", (dir / "high.wav").string(), false);
  Instance ia = play(a, 1, true);
  Instance ib = play(b, 1, true);
  double both = listen().both();
  pause(a);
  EXPECT_TRUE(is_playing(a));  // paused is not ended
  EXPECT_TRUE(instance_paused(ia));
  EXPECT_NEAR(listen().both() / both, std::sqrt(0.5), 0.03);
  pause_instance(ib);
  EXPECT_LT(listen().both(), 1);
  resume_instance(ib);
  EXPECT_NEAR(listen().both() / both, std::sqrt(0.5), 0.03);
  pause_all();
  EXPECT_LT(listen().both(), 1);
  resume_all();
  EXPECT_NEAR(listen().both() / both, 1, 0.03);
  stop(a);
  EXPECT_FALSE(is_playing(a));
  EXPECT_FALSE(instance_playing(ia));
  stop_all();
  EXPECT_FALSE(instance_playing(ib));
  EXPECT_LT(listen().both(), 1);
}

TEST_F(Mixer, ThirtyTwoVoicesWithPriorities) {
  Sound s = load("snd_loop", (dir / "tone.wav").string(), false);
  std::vector<Instance> ids;
  for (int i = 0; i < kVoices; ++i) ids.push_back(play(s, 2, true));
  EXPECT_EQ(voices_in_use(), kVoices);
  EXPECT_EQ(play(s, 1, false), -1);  // lower than everything playing
  Instance late = play(s, 2, false);
  ASSERT_GT(late, 0);
  EXPECT_FALSE(instance_playing(ids[0]));  // the oldest of the lowest gave way
  EXPECT_TRUE(instance_playing(ids[1]));
  EXPECT_EQ(voices_in_use(), kVoices);
  // Handles are never reused.
  for (Instance id : ids) EXPECT_NE(id, late);
}

TEST_F(Mixer, OneShotsEndAndLoopsGoOn) {
  Sound s = load("snd_blip", (dir / "blip.wav").string(), false);
  EXPECT_NEAR(sound_seconds(s), 0.5, 1e-6);
  Instance once = play(s, 1, false);
  Instance loop = play(s, 1, true);
  std::vector<int16_t> buf(1470 * 2);  // one step of 44100 Hz
  for (int step = 0; step < 20; ++step) {
    render(buf.data(), 1470);
    update();
  }
  EXPECT_FALSE(instance_playing(once));
  EXPECT_TRUE(instance_playing(loop));
}

// Sound buffers are held while the room on screen or the one before it
// plays them; one put away sounds the same when it plays again, and one
// sounding is never put away.
TEST_F(Mixer, ASoundNoRoomInReachPlaysIsPutAwayAndSoundsTheSameAgain) {
  const Sound s = load("snd_tone", (dir / "tone.wav").string(), false);
  const Sound held = load("snd_blip", (dir / "blip.wav").string(), false);
  const int64_t both = memory_bytes();
  const int64_t tone = 2 * kRate;  // one second of mono 16-bit samples
  const Instance loop = play(held, 1, true);
  const Instance first = play(s, 1, true);
  set_gain(held, 0);
  const double level = listen().both();
  ASSERT_GT(level, 1000);
  stop_instance(first);
  // Played in this room: kept through the next.
  room_entered();
  put_away_unheard();
  EXPECT_EQ(memory_bytes(), both);
  room_entered();
  put_away_unheard();
  EXPECT_EQ(memory_bytes(), both - tone) << "the tone is put away, the looping blip kept";
  EXPECT_TRUE(instance_playing(loop));
  EXPECT_TRUE(sound_ok(s));
  play(s, 1, true);
  EXPECT_EQ(memory_bytes(), both);
  EXPECT_NEAR(listen().both(), level, level * 0.01);
}

TEST_F(Mixer, OggStreamsPlayAndEnd) {
  std::string path = std::string(POBBEL_TEST_DATA) + "/data/audio/tone_stereo.ogg";
  Sound music = load("snd_music", path, false);
  Sound placed = load("snd_placed", path, true);
  ASSERT_TRUE(sound_ok(music));
  EXPECT_NEAR(sound_seconds(music), 0.5, 0.01);
  Instance i = play(music, 1, false);
  EXPECT_GT(listen(2205).both(), 500);
  std::vector<int16_t> buf(1470 * 2);
  for (int step = 0; step < 30 && instance_playing(i); ++step) {
    render(buf.data(), 1470);
    update();
  }
  EXPECT_FALSE(instance_playing(i));
  // A looping stream keeps going well past its length; placed, it is mono.
  Instance l = play_at(placed, 100, 50, 32, 0, 200, 1, 1, true);
  for (int step = 0; step < 45; ++step) {
    render(buf.data(), 1470);
    update();
  }
  EXPECT_TRUE(instance_playing(l));
  Level lv = listen(2205);
  EXPECT_GT(lv.both(), 200);
  EXPECT_NEAR(lv.left / lv.right, 1, 0.05);
}

TEST_F(Mixer, AStreamIsReadFromItsFileAsItPlaysAndHoldsNothingWhileLoaded) {
  const fs::path path = dir / "music.ogg";
  fs::copy_file(std::string(POBBEL_TEST_DATA) + "/data/audio/tone_stereo.ogg", path);
  // From the file, the same samples as the file's bytes decoded whole.
  std::ifstream f(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
  Pcm whole;
  std::string error;
  ASSERT_TRUE(decode_ogg(bytes.data(), bytes.size(), whole, error)) << error;
  VorbisStream s;
  ASSERT_TRUE(s.open_file(path.string(), error)) << error;
  std::vector<int16_t> read, buf(1000 * 2);
  for (int n; (n = s.read(buf.data(), 1000)) > 0;)
    read.insert(read.end(), buf.begin(), buf.begin() + n * s.channels());
  EXPECT_EQ(read, whole.samples);
  s.rewind();
  EXPECT_EQ(s.read(buf.data(), 1000), 1000);

  const int64_t before = memory_bytes();
  const Sound music = load("snd_streamed", path.string(), false);
  ASSERT_TRUE(sound_ok(music));
  EXPECT_EQ(memory_bytes(), before);
  const Instance i = play(music, 1, false);
  EXPECT_GT(listen(2205).both(), 500);
  stop_instance(i);
  // A file gone since loading plays nothing and ends.
  fs::remove(path);
  const Instance gone = play(music, 1, true);
  update();
  EXPECT_FALSE(instance_playing(gone));
  EXPECT_LT(listen(2205).both(), 1);
}

TEST_F(Mixer, MissingAndBrokenFilesPlaySilence) {
  {
    std::ofstream bad(dir / "bad.wav", std::ios::binary);
    bad << "RIFF\x10\0\0\0WAVEjunk";
  }
  {
    std::ofstream bad(dir / "bad.ogg", std::ios::binary);
    bad << "OggS but not really";
  }
  write_wav(dir / "cut.wav", 1, 0.2);
  fs::resize_file(dir / "cut.wav", 44 + 1000);  // data chunk says more than there is
  for (const char* name : {"missing.wav", "bad.wav", "bad.ogg"}) {
    Sound s = load(name, (dir / name).string(), false);
    ASSERT_GE(s, 0);
    EXPECT_FALSE(sound_ok(s)) << name;
    Instance once = play(s, 1, false);
    Instance loop = play(s, 1, true);
    EXPECT_GT(once, 0);
    update();
    EXPECT_FALSE(instance_playing(once)) << name;
    EXPECT_TRUE(instance_playing(loop)) << name;
    stop(s);
  }
  Sound cut = load("cut", (dir / "cut.wav").string(), false);
  EXPECT_TRUE(sound_ok(cut));
  EXPECT_NEAR(sound_seconds(cut), 500.0 / kRate, 1e-6);
  EXPECT_EQ(load("cut", "elsewhere.wav", false), cut);  // one sound per name
  // Bad handles are ignored.
  EXPECT_EQ(play(999, 1, false), -1);
  stop_instance(-1);
  set_gain(-3, 1);
  set_gain(cut, NAN);
  EXPECT_EQ(gain(cut), 0);
}

TEST_F(Mixer, AListLoadedAtOnceGivesWhatLoadingOneByOneGives) {
  write_wav(dir / "long.wav", 2, 0.75);
  const Sound before = load("list_before", (dir / "tone.wav").string(), false);
  const std::string ogg = std::string(POBBEL_TEST_DATA) + "/data/audio/tone_stereo.ogg";
  const Sound alone = load("list_ogg_alone", ogg, false);
  const int count = sound_count();
  testing::internal::CaptureStderr();
  load_all({{"list_tone", (dir / "tone.wav").string(), false},
            {"list_missing", (dir / "missing.wav").string(), false},
            {"list_music", ogg, false},
            {"list_before", "elsewhere.wav", false},  // loaded already
            {"list_tone", "elsewhere.wav", true},     // named twice: the first counts
            {"list_long", (dir / "long.wav").string(), true}});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("missing.wav"), std::string::npos) << said;
  EXPECT_EQ(said.find("elsewhere"), std::string::npos) << said;
  EXPECT_EQ(sound_count(), count + 4);
  EXPECT_EQ(find("list_before"), before);
  // In the list's order, as one by one.
  EXPECT_EQ(find("list_tone"), count);
  EXPECT_EQ(find("list_missing"), count + 1);
  EXPECT_EQ(find("list_music"), count + 2);
  EXPECT_EQ(find("list_long"), count + 3);
  EXPECT_TRUE(sound_ok(count));
  EXPECT_FALSE(sound_ok(count + 1));
  EXPECT_TRUE(sound_ok(count + 2));
  EXPECT_TRUE(sound_ok(count + 3));
  EXPECT_NEAR(sound_seconds(count), 1.0, 1e-6);
  EXPECT_EQ(sound_seconds(count + 2), sound_seconds(alone));
  EXPECT_NEAR(sound_seconds(count + 3), 0.75, 1e-6);
  // The positional one was made mono, so OpenAL places it: it plays.
  play(count + 3, 1, true);
  EXPECT_GT(listen().both(), 100);
  stop(count + 3);
}

TEST(MixerSilent, WithoutADeviceTimeStillPasses) {
  shutdown();
  testsupport::TempDir tmp("pobbel-audio-silent");
  const fs::path& dir = tmp.path();
  write_wav(dir / "blip.wav", 1, 0.5);
  Sound s = load("snd_blip", (dir / "blip.wav").string(), false);
  EXPECT_FALSE(has_device());
  EXPECT_TRUE(sound_ok(s));
  Instance i = play(s, 1, false);
  ASSERT_GT(i, 0);
  for (int step = 0; step < 14; ++step) update();
  EXPECT_TRUE(instance_playing(i));
  pause_all();
  for (int step = 0; step < 30; ++step) update();
  EXPECT_TRUE(instance_playing(i));  // paused time does not count
  resume_all();
  update();  // the fifteenth step: half a second has played
  EXPECT_FALSE(instance_playing(i));
  unload_all();
}

}  // namespace
