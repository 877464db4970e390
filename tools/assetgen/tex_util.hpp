#pragma once
// Shared helpers of the texture generators: noisy tileable fills and stamps.
#include <cmath>
#include <functional>

#include "audio.hpp"  // Rng
#include "image.hpp"

namespace assetgen {

// Fills with a two-colour fractal noise that tiles over the image (the image
// must be square and its side a multiple of `cells`).
inline void noise_fill(Image& im, uint32_t seed, int cells, RGBA a, RGBA b, int octaves = 4,
                       double contrast = 1.0) {
  Noise n(seed);
  int w = im.width();
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < w; ++x) {
      double v = n.fractal(x * double(cells) / w, y * double(cells) / w, cells, octaves);
      v = std::clamp(0.5 + (v - 0.5) * 2 * contrast, 0.0, 1.0);
      im.set(x, y, mix(a, b, v));
    }
}

// Multiplies the brightness by a fine noise, for grain.
inline void grain(Image& im, uint32_t seed, int cells, double amount) {
  Noise n(seed);
  int w = im.width();
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < w; ++x) {
      double v = n.fractal(x * double(cells) / w, y * double(cells) / w, cells, 2);
      im.set(x, y, shade(im.get(x, y), 1 + (v - 0.5) * 2 * amount));
    }
}

// Calls f(x, y, rng) `count` times at scattered positions.
inline void scatter(Image& im, uint64_t seed, int count,
                    const std::function<void(double, double, Rng&)>& f) {
  Rng r(seed);
  for (int i = 0; i < count; ++i) {
    double x = r.uni() * im.width(), y = r.uni() * im.height();
    f(x, y, r);
  }
}

inline bool save(const Image& im, const std::string& path) {
  return im.save_png(path);
}

}  // namespace assetgen
