#pragma once
// Sample buffers, a few filters and the two file writers of the sound
// generators: 16-bit PCM WAV and Ogg Vorbis (with a fixed stream serial so
// the same samples always give the same bytes).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr double kPi = 3.14159265358979323846;

struct Sound {
  int rate = 22050;
  int channels = 1;
  std::vector<float> samples;  // interleaved

  Sound(int rate_hz, int chans, double seconds)
      : rate(rate_hz), channels(chans), samples(size_t(std::lround(seconds * rate_hz)) * chans) {}
  size_t frames() const { return samples.size() / channels; }
  double seconds() const { return double(frames()) / rate; }
  // Adds to a frame; with wrap, past the end comes back at the start (loops).
  void add(long frame, int ch, double v, bool wrap = false) {
    long n = long(frames());
    if (wrap) frame = ((frame % n) + n) % n;
    if (frame < 0 || frame >= n) return;
    samples[size_t(frame) * channels + ch] += float(v);
  }
  float get(long frame, int ch) const {
    long n = long(frames());
    frame = ((frame % n) + n) % n;
    return samples[size_t(frame) * channels + ch];
  }
};

// Scales so the loudest sample is `peak` (nothing happens to silence).
void normalize(Sound& s, double peak);
// Fades the first and last `seconds` in and out (one-shot sounds).
void fade_edges(Sound& s, double in_seconds, double out_seconds);
bool save_wav(const std::string& path, const Sound& s);
bool save_ogg(const std::string& path, const Sound& s, float quality, int serial);

// Deterministic generator (xorshift64*), so every run writes the same bytes.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t next() {
    s_ ^= s_ >> 12, s_ ^= s_ << 25, s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1Dull;
  }
  double uni() { return (next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double range(double a, double b) { return a + (b - a) * uni(); }
  int below(int n) { return int(uni() * n); }
  double noise() { return uni() * 2 - 1; }

 private:
  uint64_t s_;
};

// Two-pole state-variable filter in the trapezoidal (zero-delay feedback)
// form, stable at every cutoff and q; low, band and high outputs.
struct Svf {
  double low = 0, band = 0, high = 0;
  double ic1 = 0, ic2 = 0;
  void run(double in, double cutoff_hz, double q, int rate) {
    double g = std::tan(kPi * std::min(cutoff_hz, rate * 0.45) / rate), k = 1 / q;
    double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    double v3 = in - ic2;
    double v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    low = v2, band = v1, high = in - k * v1 - v2;
  }
};

struct OnePole {
  double y = 0;
  double lowpass(double in, double cutoff_hz, int rate) {
    double a = 1 - std::exp(-2 * kPi * cutoff_hz / rate);
    y += a * (in - y);
    return y;
  }
};

}  // namespace assetgen
