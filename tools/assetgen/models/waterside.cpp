// Textures of the water life, rocks and ponds: the fish and shark skins,
// the small rocks' stone, the pond's picture with its water patch, and the
// plant atlas of the lily pad and the cattail. Regions follow the models'
// texture coordinates.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "asset.hpp"
#include "image.hpp"

namespace {

using namespace assetgen;

struct P {
  double x, y;
};

void each_pixel(Image& img, const std::function<RGBA(double u, double v)>& f) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.set(x, y, f((x + 0.5) / img.width(), (y + 0.5) / img.height()));
}

bool inside(const std::vector<P>& poly, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if ((poly[i].y > y) != (poly[j].y > y) &&
        x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  }
  return in;
}

double edge_distance(const std::vector<P>& poly, double x, double y) {
  double best = 1e9;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    double ax = poly[j].x, ay = poly[j].y, bx = poly[i].x, by = poly[i].y;
    double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
  }
  return best;
}

// A region of the image in texture coordinates, and a shape in its own
// coordinates s, t (0..1 across it).
struct Region {
  double u0, v0, u1, v1;
  bool contains(double u, double v) const {
    return u >= std::min(u0, u1) && u <= std::max(u0, u1) && v >= std::min(v0, v1) &&
           v <= std::max(v0, v1);
  }
  double s(double u) const { return (u - u0) / (u1 - u0); }
  double t(double v) const { return (v - v0) / (v1 - v0); }
};

// Orange fish with a darker back and a pale belly, scale rows, an eye by
// the snout and striped fins.
bool make_fish(const std::string& path) {
  Image img(256, 256);
  Noise tone(401);
  each_pixel(img, [&](double u, double v) {
    double n = tone.fractal(u * 8, v * 8, 8, 3);
    RGBA back = rgb(0xD4481C), side = rgb(0xF5922E), belly = rgb(0xFFE6A8);
    double k = std::clamp((v - 0.12) / 0.28, 0.0, 1.0);
    RGBA c = k < 0.45 ? mix(back, side, k / 0.45) : mix(side, belly, (k - 0.45) / 0.55);
    c = shade(c, 0.92 + 0.12 * n);
    // Scale rows on the body.
    if (u > 0.3 && u < 0.82 && v > 0.12 && v < 0.4) {
      double a = std::sin(u * 260) * std::sin(v * 260 + (std::fmod(u * 41.4, 2.0) < 1 ? 1.57 : 0));
      if (a > 0.7) c = shade(c, 0.9);
    }
    // Tail and fins: lighter, with dark rays.
    bool tail = u < 0.26 && v > 0.1 && v < 0.45;
    bool dorsal = v < 0.14 && u > 0.4 && u < 0.68;
    bool pectoral = v > 0.53 && v < 0.65 && u > 0.17 && u < 0.28;
    if (tail || dorsal || pectoral) {
      c = mix(rgb(0xFF9A3C), rgb(0xFFD080), n);
      double ray = tail ? v * 120 : u * 120;
      if (std::fmod(ray, 1.0) < 0.25) c = shade(c, 0.78);
    }
    // Gill arc behind the head.
    double gx = (u - 0.86) / 0.05, gy = (v - 0.26) / 0.1;
    if (std::fabs(gx * gx + gy * gy - 1) < 0.15 && u < 0.86) c = shade(c, 0.75);
    return c;
  });
  img.fill_circle(0.885 * 256, 0.232 * 256, 4.5, rgb(0xFFFFFF));
  img.fill_circle(0.888 * 256, 0.232 * 256, 2.8, rgb(0x1A1A1A));
  return img.save_png(path);
}

// Grey-blue shark over a white belly; the fin regions are shaped by alpha
// (the alpha test cuts the plain quads to fin outlines), the teeth are a
// white zigzag, the mouth floor is pink.
bool make_shark(const std::string& path) {
  const int n = 512;
  Image img(n, n);
  Noise tone(411), fine(413);
  const RGBA grey = rgb(0x5C7086), pale = rgb(0xF0F3F6), dark = rgb(0x3E4E60);
  const Region dorsal{0.0952, 0.5666, 0.3078, 0.7448}, tail{0.6094, 0.5156, 0.8031, 0.8813};
  const Region pec_up{0.3438, 0.5625, 0.5156, 0.8438}, pec_low{0.8185, 0.5555, 0.9904, 0.8368};
  const Region teeth{0.582, 0.943, 0.706, 0.98}, floor{0.47, 0.93, 0.555, 0.99};
  const Region small_fins{0.055, 0.74, 0.305, 0.97};
  const std::vector<P> dorsal_shape = {{0, 0},      {0.16, 0.28}, {0.9, 1.0},
                                       {0.96, 0.7}, {1, 0.35},    {1, 0}};
  const std::vector<P> tail_shape = {{0, 0.42},   {0.97, 0.0},  {0.8, 0.14}, {0.5, 0.56},
                                     {0.85, 1.0}, {0.55, 0.92}, {0, 0.8}};
  const std::vector<P> pec_shape = {{0, 0}, {1, 0}, {1, 0.3}, {0.92, 1.0}, {0.74, 0.98}, {0, 0.3}};
  each_pixel(img, [&](double u, double v) {
    double t = tone.fractal(u * 8, v * 8, 8, 3), f = fine.fractal(u * 64, v * 64, 64, 2);
    RGBA top = shade(grey, 0.9 + 0.15 * t + 0.05 * f);
    if (v < 0.44) {
      double edge = 0.29 - 0.05 * u;  // where the grey back meets the belly
      double k = std::clamp((v - edge) / 0.03 + 0.5, 0.0, 1.0);
      RGBA c = mix(top, pale, k);
      if (v < 0.12) c = mix(shade(grey, 0.8), c, v / 0.12);
      // Gill slits.
      for (int g = 0; g < 4; ++g) {
        double gu = 0.235 + 0.018 * g;
        if (std::fabs(u - gu - (v - 0.2) * 0.05) < 0.0035 && v > 0.17 && v < 0.3) c = shade(c, 0.6);
      }
      return c;
    }
    if (dorsal.contains(u, v)) {
      bool in = inside(dorsal_shape, dorsal.s(u), dorsal.t(v));
      RGBA c = top;
      c.a = in ? 255 : 0;
      return c;
    }
    if (tail.contains(u, v)) {
      RGBA c = top;
      c.a = inside(tail_shape, tail.s(u), tail.t(v)) ? 255 : 0;
      return c;
    }
    if (pec_up.contains(u, v)) {
      RGBA c = top;
      c.a = inside(pec_shape, pec_up.s(u), pec_up.t(v)) ? 255 : 0;
      return c;
    }
    if (pec_low.contains(u, v)) {
      RGBA c = shade(pale, 0.95 + 0.05 * t);
      c.a = inside(pec_shape, pec_low.s(u), pec_low.t(v)) ? 255 : 0;
      return c;
    }
    if (teeth.contains(u, v)) {
      double k = (v - 0.9475) / (0.9763 - 0.9475);
      if (k < 0.1) return rgb(0xC86A72);  // gum
      double w = (u - 0.5899) / 0.0109, fw = w - std::floor(w);
      bool tooth = k < 1 - std::fabs(2 * fw - 1) * 1.1;
      RGBA c = rgb(0xFFFFF4);
      c.a = tooth ? 255 : 0;
      return c;
    }
    if (floor.contains(u, v)) return rgb(0xB04E5A);
    if (small_fins.contains(u, v)) return shade(top, 0.95);
    if (u > 0.95 || u < 0.08) return shade(pale, 0.9);  // the belly fin, across the seam
    return top;
  });
  // The eye, above the mouth corner.
  img.fill_circle(0.118 * n, 0.212 * n, 3.2, dark);
  img.fill_circle(0.118 * n, 0.212 * n, 2.0, rgb(0x0A0A0A));
  return img.save_png(path);
}

// Cool grey granite with darker cracks, pale flecks and a little lichen;
// tiles both ways (it also lines the level select's walls).
bool make_rock(const std::string& path) {
  Image img(256, 256);
  Noise body(421), crack(423), fleck(425), moss(427);
  each_pixel(img, [&](double u, double v) {
    double b = body.fractal(u * 4, v * 4, 4, 4), k = crack.fractal(u * 6, v * 6, 6, 3);
    double f = fleck.fractal(u * 64, v * 64, 64, 1), m = moss.fractal(u * 5, v * 5, 5, 3);
    RGBA c = mix(rgb(0x7C8088), rgb(0xB8BCC4), b);
    double line = std::fabs(k - 0.5);
    if (line < 0.025) c = shade(c, 0.62 + 0.38 * line / 0.025);
    if (f > 0.84) c = mix(c, rgb(0xEEF0F4), 0.45);
    if (m > 0.7) c = mix(c, rgb(0x8A9A58), std::min(0.5, (m - 0.7) * 3));
    return c;
  });
  return img.save_png(path);
}

// The pond seen from above at 0.0196 texture units per unit, origin at
// (0.4825, 0.6664): grass round the outside, a dirt bank with a pale crest,
// a muddy bottom darkening toward the deepest line; and in the top right
// corner the translucent water patch of the surface.
bool make_pond(const std::string& path) {
  const int n = 512;
  Image img(n, n);
  Noise tone(431), fine(433), rip(435);
  const std::vector<P> outer = {{24, -2},   {21, -14.5}, {14, -19.5}, {10, -25}, {-16, -28},
                                {-25, -12}, {-19, 7},    {-4, 15},    {15, 17},  {23, 13}};
  const std::vector<P> crest = {{22, 0},    {19, -12.5}, {12, -18.5}, {8, -23}, {-16, -26},
                                {-22, -12}, {-18, 5},    {-3, 13},    {15, 14}, {20, 12}};
  const std::vector<P> rim = {{19, 1},    {17, -11.5}, {10, -17.5}, {7, -22}, {-15, -24},
                              {-19, -12}, {-16, 3},    {-1, 11},    {16, 11}};
  each_pixel(img, [&](double u, double v) {
    double t = tone.fractal(u * 8, v * 8, 8, 3), f = fine.fractal(u * 64, v * 64, 64, 2);
    if (u >= 0.755 && v <= 0.25) {
      double r = rip.fractal(u * 16, v * 16, 16, 2);
      RGBA c = mix(rgb(0x2E7FB8), rgb(0x5FB4E0), r);
      if (r > 0.72) c = mix(c, rgb(0xE8F6FF), (r - 0.72) * 2.5);
      c.a = 150;
      return c;
    }
    double x = (u - 0.4825) / 0.0196, y = (v - 0.6664) / 0.0196;
    if (inside(rim, x, y)) {
      double d = std::min(1.0, edge_distance(rim, x, y) / 7);
      RGBA c = mix(rgb(0x8A7048), rgb(0x3C4A2C), d);
      if (f > 0.8) c = mix(c, rgb(0xA89878), 0.5);  // pebbles
      return shade(c, 0.9 + 0.2 * t);
    }
    if (inside(crest, x, y)) {
      double d = std::min(1.0, edge_distance(rim, x, y) / 3);
      return shade(mix(rgb(0x6A4A2C), rgb(0xB08A5C), d), 0.9 + 0.15 * t + 0.05 * f);
    }
    if (inside(outer, x, y)) {
      double d = std::min(1.0, edge_distance(outer, x, y) / 2.5);
      return shade(mix(rgb(0x7E9A48), rgb(0xA68058), d), 0.9 + 0.15 * t + 0.05 * f);
    }
    return shade(rgb(0x6E9E3E), 0.85 + 0.25 * t + 0.05 * f);
  });
  return img.save_png(path);
}

// Green plant atlas: the lily pad's disc with veins from its middle, leaf
// and stem strips running along u (darker at the base, lighter toward the
// tips), and a pale patch at (0.4297, 0.1875) that the cattail's head tints
// brown.
bool make_small_cactus(const std::string& path) {
  Image img(256, 256);
  Noise tone(441), streak(443);
  each_pixel(img, [&](double u, double v) {
    double t = tone.fractal(u * 6, v * 6, 6, 3), s = streak.fractal(u * 4, v * 64, 4, 2);
    double du = u - 0.5, dv = v - 0.5, r = std::hypot(du, dv);
    if (r < 0.3) {
      RGBA c = mix(rgb(0x3F8A34), rgb(0x5EAE48), t);
      double a = std::atan2(dv, du);
      if (std::fabs(std::sin(a * 8)) < 0.1 && r > 0.02) c = mix(c, rgb(0x9AD47A), 0.6);
      if (r > 0.28) c = shade(c, 0.8);
      return c;
    }
    if (std::hypot(u - 0.4297, v - 0.1875) < 0.05) return rgb(0xF4E8D0);
    RGBA c = mix(rgb(0x3E7A2C), rgb(0x8CC860), 0.55 * u + 0.3 * s + 0.15 * t);
    return c;
  });
  return img.save_png(path);
}

ASSETGEN_REGISTER({"textures/txt_fish.png", "fish skin and fins", "waterside", make_fish});
ASSETGEN_REGISTER({"textures/txt_shark.png", "shark skin, fins and teeth", "waterside",
                   make_shark});
ASSETGEN_REGISTER({"textures/txt_rock.png", "stone of the small rocks", "waterside", make_rock});
ASSETGEN_REGISTER({"textures/txt_pond.png", "pond bank, bottom and water patch", "waterside",
                   make_pond});
ASSETGEN_REGISTER({"textures/txt_small_cactus.png", "lily pad and cattail atlas", "waterside",
                   make_small_cactus});

}  // namespace
