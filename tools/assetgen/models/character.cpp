// Pobbel's fur: a warm cream coat with soft caramel mottles, tiling both
// ways. The dark spot at (0.2306, 0.5176) colours the eye and the nose.
#include <cmath>

#include "asset.hpp"
#include "image.hpp"

namespace {

using namespace assetgen;

bool make_player(const std::string& path) {
  const int n = 256;
  Image img(n, n);
  Noise coarse(29), fine(31);
  const RGBA cream = rgb(0xF2D7A6), caramel = rgb(0xB8733A), shadow = rgb(0xE0BC86);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double fx = x * 8.0 / n, fy = y * 8.0 / n;
      double m = coarse.fractal(fx, fy, 8, 3);
      double fur = fine.fractal(x * 32.0 / n, y * 32.0 / n, 32, 2);
      RGBA c = mix(cream, shadow, fur * 0.8);
      // Soft-edged patches where the coarse noise is high.
      double patch = std::clamp((m - 0.60) / 0.06, 0.0, 1.0);
      c = mix(c, shade(caramel, 0.9 + 0.2 * fur), patch);
      img.set(x, y, c);
    }
  // Eye and nose: one dark, slightly warm colour, wide enough that filtering
  // never reaches the fur around it.
  img.fill_circle(0.2306 * n, 0.5176 * n, 3.5, rgb(0x2B1B16));
  return img.save_png(path);
}

ASSETGEN_REGISTER({"textures/txt_player.png", "the dog's fur, eye and nose colour", "character",
                   make_player});

}  // namespace
