// Textures of the pickups: the coin (face disc and edge strip) and the fact
// scroll's paper.
#include <cmath>

#include "asset.hpp"
#include "tex_util.hpp"

namespace {

using namespace assetgen;

constexpr int N = 256;

// A paw print, the game's own emblem, centred on (cx, cy) in pixels.
void paw(Image& im, double cx, double cy, double s, RGBA c) {
  im.fill_ellipse(cx, cy + 0.18 * s, 0.34 * s, 0.28 * s, c);
  const double toes[4][2] = {{-0.42, -0.2}, {-0.15, -0.42}, {0.15, -0.42}, {0.42, -0.2}};
  for (auto& t : toes) im.fill_ellipse(cx + t[0] * s, cy + t[1] * s, 0.13 * s, 0.16 * s, c);
}

// The coin face fills a disc around the middle (both coins sample up to
// 0.44 from it, the world coin's corners lie 0.375 to 0.417 out, on the
// rim ring). The edge strip runs down the right edge, u from 0.915, with
// reeding across it; it wraps onto a sliver at the left edge.
bool make_coin(const std::string& path) {
  Image im(N, N);
  const RGBA gold = rgb(0xFFC93C), light = rgb(0xFFE27A), deep = rgb(0xD9961A),
             edge = rgb(0xC98A12);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      double du = (x + 0.5) / N - 0.5, dv = (y + 0.5) / N - 0.5;
      double r = std::sqrt(du * du + dv * dv);
      RGBA c = gold;
      if (r > 0.35)
        c = deep;  // raised rim, where the corners lie
      else if (r > 0.32)
        c = shade(gold, 0.92);  // its inner bevel
      // Light from the upper left over the whole face.
      double lit = 1 + 0.18 * (-du - dv);
      im.set(x, y, shade(c, lit));
    }
  // A soft highlight and the emblem.
  im.fill_ellipse(0.38 * N, 0.36 * N, 0.1 * N, 0.06 * N, light);
  paw(im, 0.5 * N, 0.52 * N, 0.36 * N, deep);
  // Edge strip and its wrap-around sliver: reeded gold.
  for (int y = 0; y < N; ++y) {
    bool ridge = (y / 3) % 2 == 0;
    RGBA c = ridge ? edge : shade(edge, 1.2);
    for (int x = int(0.915 * N); x < N; ++x) im.set(x, y, c);
    for (int x = 0; x < int(0.03 * N); ++x) im.set(x, y, c);
  }
  return im.save_png(path);
}

// The scroll's paper: the flat sheet in the top band (v 0 to 0.4258) with
// lines of writing, the rolled paper below it (v 0.4258 to 0.9961) shaded
// as it curls, and red rims on the outer quarter bands of the rolls.
bool make_scroll(const std::string& path) {
  Image im(N, N);
  const RGBA paper = rgb(0xF6E7BF), shadow = rgb(0xD9BF86), ink = rgb(0x7A4A21),
             rim = rgb(0xC8463A);
  const int split = int(0.4258 * N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      double u = (x + 0.5) / N;
      RGBA c = paper;
      if (y >= split) {
        double t = double(y - split) / (N - split);
        c = mix(paper, shadow, 0.5 - 0.5 * std::cos(t * 6 * 3.14159265));
        if (u < 0.12 || u > 0.88) c = rim;
      }
      im.set(x, y, c);
    }
  // Writing on the sheet: rows of short strokes.
  Rng r(8102);
  for (int row = 0; row < 5; ++row) {
    int y = 14 + row * 19;
    double x = 0.1 * N;
    while (x < 0.88 * N) {
      double w = r.range(8, 26);
      im.fill_rect(int(x), y, int(std::min(x + w, 0.9 * N)), y + 4, ink);
      x += w + r.range(5, 9);
    }
  }
  grain(im, 8101, 32, 0.05);
  return im.save_png(path);
}

ASSETGEN_REGISTER({"textures/txt_coin.png", "coin face and edge", "pickups", make_coin});
ASSETGEN_REGISTER({"textures/txt_scroll.png", "paper of the fact scroll", "pickups", make_scroll});

}  // namespace
