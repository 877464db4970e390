// The bomb's skin and the blast seen from above.
#include <cmath>

#include "asset.hpp"
#include "image.hpp"

namespace {

using namespace assetgen;

// The bomb: a glossy navy-black shell wrapped round the body (tiling
// sideways), a brass band along the equator rows so the roll shows, and
// the fuse's twisted cord in the top-left strip u 0.005..0.245, v 0..0.083.
bool make_bomb(const std::string& path) {
  const int n = 256;
  Image img(n, n);
  Noise mottle(111), grain(113);
  const RGBA shell = rgb(0x3A4670), deep = rgb(0x222A44), band = rgb(0xD9A93A);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double u = (x + 0.5) / n, v = (y + 0.5) / n;
      double m = mottle.fractal(u * 8, v * 8, 8, 3);
      double g = grain.fractal(u * 32, v * 32, 32, 2);
      RGBA c = mix(shell, deep, m * 0.9);
      c = shade(c, 0.92 + 0.16 * g);
      // Band on rows 33..39 (in 64ths), the body's equator at 34..36.
      double bv = v * 64;
      if (bv > 32.5 && bv < 39.5) {
        c = shade(band, 0.85 + 0.25 * g);
        if (bv < 33.3 || bv > 38.7) c = shade(band, 0.6);
        // Rivets, eight around one image width.
        double rx = (std::fmod(u * 8 + 0.5, 1.0) - 0.5) * n / 8, ry = (bv - 36) * n / 64;
        if (rx * rx + ry * ry < 6) c = rgb(0xFFF0B0);
      }
      img.set(x, y, c);
    }
  // Fuse: tan cord with dark twists running along u (the fuse's length).
  const RGBA cord = rgb(0xC9A06A), twist = rgb(0x7A5530);
  for (int y = 0; y < int(0.09 * n); ++y)
    for (int x = 0; x < int(0.26 * n); ++x) {
      double u = (x + 0.5) / n, v = (y + 0.5) / n;
      double t = std::fmod((u * 60 + v * 80), 1.0);
      RGBA c = t < 0.35 ? twist : cord;
      img.set(x, y, shade(c, 0.9 + 0.2 * grain.fractal(u * 64, v * 64, 64, 1)));
    }
  return img.save_png(path);
}

// The blast from above: a white-hot middle through yellow and orange to a
// red rim, with flame tongues, fading a little toward the ground ring.
bool make_explotion(const std::string& path) {
  const int n = 256;
  Image img(n, n);
  Noise flame(121), puff(123);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double dx = (x + 0.5) / n - 0.5, dy = (y + 0.5) / n - 0.5;
      double r = std::hypot(dx, dy) / 0.5;  // 1 on the inscribed circle
      double a = std::atan2(dy, dx) / (2 * 3.14159265358979) + 0.5;
      double tongue = flame.fractal(a * 16, r * 3, 16, 3);
      double p = puff.fractal((x + 0.5) / n * 8, (y + 0.5) / n * 8, 8, 3);
      double heat = 1 - r + (tongue - 0.5) * 0.45 + (p - 0.5) * 0.25;
      RGBA c;
      if (heat > 0.75)
        c = mix(rgb(0xFFE97A), rgb(0xFFFFF0), (heat - 0.75) / 0.25);
      else if (heat > 0.45)
        c = mix(rgb(0xFF9A1F), rgb(0xFFE97A), (heat - 0.45) / 0.3);
      else if (heat > 0.15)
        c = mix(rgb(0xE2381A), rgb(0xFF9A1F), (heat - 0.15) / 0.3);
      else
        c = mix(rgb(0x8C1E12), rgb(0xE2381A), std::clamp(heat / 0.15, 0.0, 1.0));
      double alpha = std::clamp(1.25 - 0.45 * r * r, 0.0, 1.0);
      c.a = uint8_t(std::lround(255 * alpha));
      img.set(x, y, c);
    }
  return img.save_png(path);
}

ASSETGEN_REGISTER({"textures/txt_bomb.png", "skin of the bomb and the bomb pile", "bombs",
                   make_bomb});
ASSETGEN_REGISTER({"textures/txt_explotion.png", "a bomb's blast seen from above", "bombs",
                   make_explotion});

}  // namespace
