// Textures of the yard props: the vase glaze, wood and the wood pile.
#include <cmath>

#include "asset.hpp"
#include "tex_util.hpp"

namespace {

using namespace assetgen;

constexpr int N = 256;

// A glazed vase: terracotta foot, blue belly with a white band and dots,
// a darker neck; the mouth patch shows the dark inside; the corner (0, 0)
// gives the broken edges their clay colour.
bool make_vase(const std::string& path) {
  Image im(N, N);
  const RGBA clay = rgb(0xC8703E), glaze = rgb(0x2F6FB5), deep = rgb(0x1F4E85),
             band = rgb(0xF4F1E8);
  for (int y = 0; y < N; ++y) {
    double v = (y + 0.5) / N;
    RGBA c = v > 0.9 ? clay : v > 0.62 ? glaze : v > 0.56 ? band : v > 0.25 ? glaze : deep;
    // Soft light toward the belly line.
    double lit = 1 + 0.12 * std::exp(-std::pow((v - 0.72) / 0.12, 2));
    for (int x = 0; x < N; ++x) im.set(x, y, shade(c, lit));
  }
  // Ten strips around: one dot per strip on the band, one leaf on the neck.
  for (int k = 0; k < 10; ++k) {
    double u = (k + 0.5) / 10 * N;
    im.fill_circle(u, 0.59 * N, 5, rgb(0xE0A93B));
    im.fill_ellipse(u, 0.4 * N, 6, 14, rgb(0x5A9BD8));
  }
  // Inside of the mouth.
  im.fill_ellipse(0.7489 * N, 0.1399 * N, 0.085 * N, 0.03 * N, rgb(0x2B1A12));
  // The broken edges' clay colour; the flakes show the belly's glaze.
  im.fill_rect(0, 0, 6, 6, clay);
  grain(im, 5101, 32, 0.04);
  return im.save_png(path);
}

// Planks of wood grain that tile both ways, with end-grain patches where
// the log ends sample, and a pale spot that the soot mark multiplies.
bool make_wood(const std::string& path) {
  Image im(N, N);
  Noise n(5201);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      double g = n.fractal(x * 16.0 / N, y * 2.0 / N, 16, 3);
      double streak = 0.5 + 0.5 * std::sin((x + 10 * g) * 0.35);
      im.set(x, y, mix(rgb(0x8B5A2B), rgb(0xB07A45), 0.5 * g + 0.5 * streak));
    }
  for (auto [cu, cv] : {std::pair{0.6641, 0.25}, {0.6172, 0.7734}, {0.6407, 0.7266}}) {
    im.fill_circle(cu * N, cv * N, 18, rgb(0xE3C08D));
    for (int r = 4; r < 18; r += 4) {
      for (int a = 0; a < 360; a += 3) {
        double t = a * 3.14159265 / 180;
        im.set(int(cu * N + r * std::cos(t)), int(cv * N + r * std::sin(t)), rgb(0xB98A55));
      }
    }
  }
  im.fill_circle(0.1875 * N, 0.3281 * N, 3, rgb(0xC99A62));
  return im.save_png(path);
}

// The wood pile: the top half shows logs lying across the pile, the bottom
// half the cut ends of the stacked logs.
bool make_wood_pile(const std::string& path) {
  Image im(N, N);
  im.set_wrap(true);
  const RGBA bark = rgb(0x7B5230), bark_dark = rgb(0x5A3A20), end = rgb(0xE2BC82),
             ring = rgb(0xB98A55);
  // Top: logs along v, about 6 units (0.12 of the width) each.
  int log_w = int(0.12 * N);
  for (int y = 0; y < N / 2; ++y)
    for (int x = 0; x < N; ++x) {
      double t = (x % log_w) / double(log_w);
      double round = std::sin(t * 3.14159265);
      im.set(x, y, mix(bark_dark, bark, round));
    }
  // Sides: log ends in staggered rows; each end about 0.12 wide, 0.084 tall.
  im.fill_rect(0, N / 2, N, N, rgb(0x3E2A18));
  Rng r(5301);
  double rx = 0.06 * N, ry = 0.042 * N;
  int row = 0;
  for (double cy = 0.524 * N + ry; cy < N + ry; cy += ry * 1.9, ++row)
    for (double cx = (row % 2) * rx; cx < N + rx; cx += rx * 2) {
      double s = r.range(0.85, 1.0);
      im.fill_ellipse(cx, cy, rx * s, ry * s, bark);
      im.fill_ellipse(cx, cy, rx * s * 0.85, ry * s * 0.85, end);
      im.fill_ellipse(cx, cy, rx * s * 0.45, ry * s * 0.45, ring);
      im.fill_ellipse(cx, cy, rx * s * 0.3, ry * s * 0.3, end);
    }
  grain(im, 5302, 32, 0.06);
  return im.save_png(path);
}

ASSETGEN_REGISTER({"textures/txt_vase.png", "vase glaze, whole and broken", "yard", make_vase});
ASSETGEN_REGISTER({"textures/txt_wood.png", "wood of fence posts, boards and logs", "yard",
                   make_wood});
ASSETGEN_REGISTER({"textures/txt_wood_pile.png", "stacked logs of the wood pile", "yard",
                   make_wood_pile});

}  // namespace
