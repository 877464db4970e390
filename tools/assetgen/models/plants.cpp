// Textures of the plants and trees: foliage, bark, fronds, corn and hay.
// Cards and fronds are cut out with alpha (the alpha test drops the
// transparent texels), so leaves show their own outline, not a square.
#include <cmath>

#include "asset.hpp"
#include "tex_util.hpp"

namespace {

using namespace assetgen;

constexpr int N = 256;

// Leaf clumps scattered over the whole image, tiling at the edges.
void foliage(Image& im, uint32_t seed, RGBA dark, RGBA light, int leaves) {
  im.set_wrap(true);
  noise_fill(im, seed, 8, shade(dark, 0.8), dark, 3);
  scatter(im, seed + 1, leaves, [&](double x, double y, Rng& r) {
    double s = r.range(5, 10), a = r.range(0, 6.283);
    RGBA c = mix(dark, light, r.range(0.2, 1));
    double dx = std::cos(a) * s, dy = std::sin(a) * s;
    im.fill_ellipse(x, y, s, s * 0.55, shade(c, 0.75));
    im.fill_ellipse(x - dx * 0.1, y - dy * 0.1, s * 0.8, s * 0.4, c);
  });
  grain(im, seed + 2, 32, 0.08);
}

bool make_tree(const std::string& path) {
  Image im(N, N);
  foliage(im, 4101, rgb(0x2E7D32), rgb(0x8BC34A), 900);
  return im.save_png(path);
}

bool make_berry_bush(const std::string& path) {
  Image im(N, N);
  foliage(im, 4102, rgb(0x2E6B30), rgb(0x7CB342), 900);
  scatter(im, 4103, 70, [&](double x, double y, Rng& r) {
    double s = r.range(2.5, 3.8);
    im.fill_circle(x, y, s + 1, rgb(0x5D0A1A));
    im.fill_circle(x, y, s, rgb(0xD81B3C));
    im.fill_circle(x - s * 0.35, y - s * 0.35, s * 0.35, rgb(0xFF8A9A));
  });
  return im.save_png(path);
}

// Bark with horizontal rings, in a rectangle of the image (pixels).
void bark(Image& im, int x0, int y0, int x1, int y1, RGBA base, uint32_t seed, bool rings) {
  Noise n(seed);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      double g = n.fractal(x / 6.0, y / 24.0, 0, 3);
      RGBA c = shade(base, 0.75 + 0.5 * g);
      if (rings && (y % 12) < 2) c = shade(c, 0.7);
      im.set(x, y, c);
    }
}

// A leafy blob that fills a rectangle and fades to transparent at its
// border, for tree cards.
void leaf_card(Image& im, int x0, int y0, int x1, int y1, uint32_t seed, RGBA dark, RGBA light) {
  Rng r(seed);
  double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
  double rx = (x1 - x0) / 2.0, ry = (y1 - y0) / 2.0;
  for (int i = 0; i < 260; ++i) {
    double a = r.range(0, 6.283), d = std::sqrt(r.uni()) * 0.82;
    double x = cx + std::cos(a) * d * rx, y = cy + std::sin(a) * d * ry;
    double s = r.range(0.08, 0.15) * std::min(rx, ry);
    RGBA c = mix(dark, light, r.range(0.1, 1) * (1 - d * 0.5));
    im.fill_ellipse(x, y, s * 1.1, s * 0.7, shade(c, 0.7));
    im.fill_ellipse(x, y, s, s * 0.6, c);
  }
}

bool make_birch(const std::string& path) {
  Image im(N, N, {0, 0, 0, 0});
  leaf_card(im, 0, 0, N, N, 4201, rgb(0x558B2F), rgb(0xC5E1A5));
  // The trunk takes its colour from this spot: white birch bark.
  im.fill_uv(0.615, 0.537, 0.64, 0.567, rgb(0xECEFF1));
  return im.save_png(path);
}

bool make_leafy_tree(const std::string& path) {
  Image im(N, N, {0, 0, 0, 0});
  bark(im, 0, 0, N / 2, N, rgb(0x7A5230), 4301, false);
  leaf_card(im, int(0.51 * N), 0, int(0.99 * N), N, 4302, rgb(0x2E7D32), rgb(0x9CCC65));
  return im.save_png(path);
}

bool make_pine(const std::string& path) {
  Image im(N, N, {0, 0, 0, 0});
  bark(im, 0, 0, N / 2, N, rgb(0x6D4C35), 4401, false);
  // One drooping branch: a needle-edged triangle, wide at the outer edge
  // (v 1) and narrow at the trunk (v 0).
  double u0 = 0.5078 * N, u1 = 0.997 * N;
  Rng r(4402);
  for (int y = 0; y < N; ++y) {
    double t = y / double(N);
    double half = (u1 - u0) / 2 * (0.25 + 0.75 * t);
    double cx = (u0 + u1) / 2;
    for (int x = int(u0); x < int(u1); ++x) {
      double d = std::abs(x - cx) / half;
      if (d > 1) continue;
      double jag = 0.88 + 0.12 * std::sin(y * 0.9 + (x > cx ? 1.3 : 0));
      if (d > jag) continue;
      RGBA c = mix(rgb(0x1B5E20), rgb(0x43A047), 0.3 + 0.5 * (1 - d) + 0.2 * r.uni());
      im.set(x, y, c);
    }
  }
  // Needle strokes.
  for (int i = 0; i < 500; ++i) {
    double y = r.range(4, N - 2), t = y / N;
    double cx = (u0 + u1) / 2, half = (u1 - u0) / 2 * (0.25 + 0.75 * t) * 0.85;
    double x = cx + r.range(-half, half);
    im.draw_line(x, y, x + (x > cx ? 4 : -4), y + 5, 1, rgb(0x2E7D32));
  }
  return im.save_png(path);
}

bool make_palm(const std::string& path) {
  Image im(N, N, {0, 0, 0, 0});
  // Bark strip with rings, and a little beyond so filtering stays inside.
  bark(im, 0, int(0.39 * N), int(0.12 * N), int(0.80 * N), rgb(0x8D6E4A), 4501, true);
  // The frond: the hexagon its texture coordinates span, green with a
  // rib from the root to the tip and leaflet stripes.
  std::vector<std::pair<double, double>> frond = {
      {0.4344 * N, 0.9813 * N}, {0.375 * N, 0.7188 * N},  {0.3438 * N, 0.3438 * N},
      {0.4375 * N, 0},          {0.7813 * N, 0.2031 * N}, {0.8438 * N, 0.7031 * N}};
  im.fill_polygon(frond, rgb(0x388E3C));
  for (int i = 0; i < 24; ++i) {
    double t = i / 24.0;
    double rx = (0.4344 + (0.4375 - 0.4344) * t) * N, ry = (0.9813 - 0.9813 * t) * N;
    im.draw_line(rx, ry, rx + 0.35 * N * (1 - std::abs(t - 0.45)), ry - 0.06 * N, 2, rgb(0x66BB6A));
  }
  im.draw_line(0.4344 * N, 0.9813 * N, 0.4375 * N, 0, 3, rgb(0x9E9D24));
  // Coconut band.
  im.fill_uv(0.79, 0, 1.0, 0.13, rgb(0x6D4C41));
  im.fill_uv(0.79, 0, 1.0, 0.02, rgb(0x4E342E));
  return im.save_png(path);
}

bool make_corn(const std::string& path) {
  Image im(N, N, {0, 0, 0, 0});
  // Stalk.
  bark(im, int(0.68 * N), int(0.39 * N), int(0.945 * N), N, rgb(0x7CB342), 4601, false);
  // Leaf band.
  for (int y = int(0.315 * N); y < int(0.395 * N); ++y)
    for (int x = int(0.37 * N); x < int(0.985 * N); ++x) {
      double mid = (0.3766 + 0.9766) / 2 * N;
      double rib = std::abs(x - mid) < 2 ? 0.85 : 1;
      im.set(x, y, shade(rgb(0x689F38), rib));
    }
  // Cob kernels.
  for (int y = int(0.03 * N); y < int(0.115 * N); ++y)
    for (int x = int(0.83 * N); x < int(0.94 * N); ++x)
      im.set(x, y, (x + y) % 3 ? rgb(0xFBC02D) : rgb(0xF57F17));
  // Tassel.
  im.fill_uv(0.10, 0.0, 0.19, 0.5, rgb(0xD7B56D));
  return im.save_png(path);
}

// Straw running around the roll, with a spiral on the end discs.
void hay(Image& im, uint32_t seed, bool holes) {
  Rng r(seed);
  im.fill(holes ? RGBA{0, 0, 0, 0} : rgb(0xC9A227));
  int strands = holes ? 900 : 1400;
  for (int i = 0; i < strands; ++i) {
    double x = r.uni() * N, y = r.uni() * N, len = r.range(8, 22);
    RGBA c = mix(rgb(0xE6C65C), rgb(0x9C7A1E), r.uni());
    im.draw_line(x, y, x + len, y + r.range(-2, 2), r.range(1, 2.2), c);
  }
  // Faint rolled layers on the end discs; the body wraps the same image,
  // so they stay broken and light enough to read as straw there.
  for (int k = 0; k < 4; ++k) {
    double rad = (0.12 + 0.09 * k) * N;
    for (int a = 0; a < 360; a += 3) {
      double t = a * 3.14159 / 180;
      double rr = rad + 3 * std::sin(t * 3 + k);
      if (r.uni() < (holes ? 0.3 : 0.45))
        im.fill_circle(N / 2 + std::cos(t) * rr, N / 2 + std::sin(t) * rr, 1.2, rgb(0xB08A2A));
    }
  }
}

bool make_hay(const std::string& path) {
  Image im(N, N);
  hay(im, 4701, false);
  return im.save_png(path);
}

bool make_hay_2(const std::string& path) {
  Image im(N, N);
  hay(im, 4702, true);
  return im.save_png(path);
}

ASSETGEN_REGISTER({"textures/txt_tree.png", "leafy foliage of bushes", "plants", make_tree});
ASSETGEN_REGISTER({"textures/txt_berry_bush.png", "bush leaves with berries", "plants",
                   make_berry_bush});
ASSETGEN_REGISTER({"textures/txt_birch_tree.png", "birch leaf cards and the trunk's white spot",
                   "plants", make_birch});
ASSETGEN_REGISTER({"textures/txt_tree_2.png", "leafy tree: bark and leaf cards", "plants",
                   make_leafy_tree});
ASSETGEN_REGISTER({"textures/txt_pine_tree.png", "pine bark and branch cards", "plants",
                   make_pine});
ASSETGEN_REGISTER({"textures/txt_palm_tree.png", "palm bark, fronds and coconuts", "plants",
                   make_palm});
ASSETGEN_REGISTER({"textures/txt_corn.png", "corn stalk, leaves, cobs and tassel", "plants",
                   make_corn});
ASSETGEN_REGISTER({"textures/txt_hay.png", "outer straw of a round hay bale", "plants", make_hay});
ASSETGEN_REGISTER({"textures/txt_hay_2.png", "loose straw shell of a round hay bale", "plants",
                   make_hay_2});

}  // namespace
