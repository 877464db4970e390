// Textures of the foods: the fries tray's print, in plain, dark and
// translucent copies.
#include <algorithm>
#include <cmath>

#include "asset.hpp"
#include "tex_util.hpp"

namespace {

using namespace assetgen;

constexpr int N = 64;

// One tile of the tray's print: red with a pale stripe along each side of
// the tile, kept soft because the tray repeats the tile many times over a
// small face. The fries sample the tile's corner (0, 0), which a filtered
// sample mixes with the other three corners: all four are the white that
// leaves the fries' own yellow.
Image fries_tile() {
  Image im(N, N);
  const RGBA red = rgb(0xE0402F), pale = rgb(0xF3A08F), white = rgb(0xFFFFFF);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      double u = (x + 0.5) / N;
      double d = std::min(u, 1 - u);  // distance from the tile's side
      im.set(x, y, mix(pale, red, std::clamp((d - 0.12) / 0.12, 0.0, 1.0)));
    }
  grain(im, 7101, 8, 0.03);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      im.set(x, y, white), im.set(N - 1 - x, y, white);
      im.set(x, N - 1 - y, white), im.set(N - 1 - x, N - 1 - y, white);
    }
  return im;
}

bool make_plain(const std::string& path) {
  return fries_tile().save_png(path);
}

bool make_dark(const std::string& path) {
  Image im = fries_tile();
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) im.set(x, y, shade(im.get(x, y), 0.5));
  return im.save_png(path);
}

bool make_alpha(const std::string& path) {
  Image im = fries_tile();
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      RGBA c = im.get(x, y);
      c.a = 110;
      im.set(x, y, c);
    }
  return im.save_png(path);
}

ASSETGEN_REGISTER({"textures/txt_french_fries.png", "print of the fries tray", "food", make_plain});
ASSETGEN_REGISTER({"textures/txt_drk_french_fries.png", "fries tray in shade", "food", make_dark});
ASSETGEN_REGISTER({"textures/txt_french_fries_alpha.png", "fries already eaten", "food",
                   make_alpha});

}  // namespace
