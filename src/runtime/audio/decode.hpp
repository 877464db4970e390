#pragma once
// Sound file decoding: 16-bit (or 8-bit) PCM WAV, and Ogg Vorbis either
// whole or as a stream. Nothing here touches the mixer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <memory>
#include <vector>

namespace rt::audio {

struct Pcm {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;  // interleaved
  size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// False with a reason when the bytes are not a WAV we can play.
bool decode_wav(const uint8_t* data, size_t size, Pcm& out, std::string& error);
bool decode_ogg(const uint8_t* data, size_t size, Pcm& out, std::string& error);
// Averages the channels into one.
void to_mono(Pcm& pcm);

// A Vorbis stream over bytes the caller keeps alive, or read from a file as
// it plays.
class VorbisStream {
 public:
  VorbisStream();
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;
  bool open(const uint8_t* data, size_t size, std::string& error);
  bool open_file(const std::string& path, std::string& error);
  // Reads up to `frames` interleaved frames; 0 at the end.
  int read(int16_t* out, int frames);
  void rewind();
  int channels() const { return channels_; }
  int rate() const { return rate_; }
  double seconds() const { return seconds_; }

 private:
  struct Impl;
  bool start(std::unique_ptr<Impl> impl, std::string& error);
  std::unique_ptr<Impl> impl_;
  int channels_ = 0, rate_ = 0;
  double seconds_ = 0;
};

}  // namespace rt::audio
