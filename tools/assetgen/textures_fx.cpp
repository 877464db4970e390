// Water, mist, snow flakes, ripples, sparkles, flames, glows, scorch and
// track marks, the hole images and the soft blob shadows.
#include <cmath>
#include <string>

#include "asset.hpp"
#include "tex_util.hpp"

namespace assetgen {
namespace {

// Water frame f: the beach shows frames 0 to 15 in a cycle (frame 16 is
// kept in the set but never shown, so it repeats frame 0). Two noise layers
// drift by whole periods over the 16 frames, so the cycle loops. The water
// is added onto the sea floor, so its colours stay dark except at the
// crests: the soil shows through as under shallow water.
bool water_frame(const std::string& path, int f) {
  const int n = 128;
  Image im(n, n);
  Noise a(201), b(202);
  double t = (f % 16) / 16.0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double u = x * 4.0 / n, v = y * 4.0 / n;
      double w1 = a.fractal(u + 4 * t, v, 4, 3), w2 = b.fractal(u, v + 4 * t, 4, 3);
      double w = (w1 + w2) / 2;
      double crest = std::clamp((w - 0.56) * 8, 0.0, 1.0);
      RGBA c = mix(rgb(0x002250), rgb(0x00447E), std::clamp((w - 0.3) * 2.2, 0.0, 1.0));
      im.set(x, y, mix(c, rgb(0x4A8AA8), crest * 0.7));
    }
  return save(im, path);
}

struct WaterReg {
  WaterReg() {
    for (int f = 0; f < 17; ++f)
      register_asset({"textures/spr_water_" + std::to_string(f) + ".png",
                      "animated water surface (added over the sea floor), frame " +
                          std::to_string(f) + " of 17",
                      "base", [f](const std::string& p) { return water_frame(p, f); }});
  }
} water_reg;

// Mist layers. The game's mist sheets sample one texel, so each layer is
// one flat colour; its faint alpha adds up over the eleven stacked sheets.
bool mist(const std::string& path, RGBA tint, int alpha) {
  Image im(16, 16);
  tint.a = uint8_t(alpha);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) im.set(x, y, tint);
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_snow_fog.png", "snow fog layer", "base",
                   [](const std::string& p) { return mist(p, rgb(0xF4F8FF), 20); }});
ASSETGEN_REGISTER({"textures/txt_water_fog.png", "sea mist layer", "base",
                   [](const std::string& p) { return mist(p, rgb(0xE4F4FF), 12); }});

bool snow_flakes(const std::string& path) {
  Image im(256, 256);
  im.set_wrap(true);
  scatter(im, 221, 70, [&](double x, double y, Rng& r) {
    double rr = r.range(1.5, 3.5);
    im.fill_circle(x, y, rr + 1, rgb(0xBFD4EA, 160));
    im.fill_circle(x, y, rr, rgb(0xFFFFFF));
  });
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_snow_flakes.png", "falling snow flakes", "base", snow_flakes});

bool ripple(const std::string& path) {
  Image im(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      double d = std::hypot(x + 0.5 - 64, y + 0.5 - 64) / 64;
      double ring = std::exp(-std::pow((d - 0.78) / 0.07, 2)) +
                    0.5 * std::exp(-std::pow((d - 0.5) / 0.05, 2));
      im.set(x, y, rgb(0xFFFFFF, uint8_t(std::clamp(ring, 0.0, 1.0) * 230)));
    }
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_water_ripple.png", "water ripple ring", "base", ripple});

bool wave(const std::string& path) {
  Image im(256, 64);
  Noise n(231);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) {
      double edge = 32 + 8 * std::sin(x * 2 * kPi / 64.0) + 6 * (n.at(x / 32.0, 0, 8) - 0.5);
      double d = (y - edge) / 10;
      double a = std::clamp(1 - std::fabs(d), 0.0, 1.0);
      double foam = std::clamp(1 - std::fabs(d) * 2, 0.0, 1.0);
      im.set(x, y, mix(rgb(0x9FE3FF, uint8_t(a * 170)), rgb(0xFFFFFF, uint8_t(a * 255)), foam));
    }
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_wave.png", "wave crest", "base", wave});

bool whirlpool(const std::string& path) {
  Image im(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      double dx = x + 0.5 - 128, dy = y + 0.5 - 128, d = std::hypot(dx, dy) / 128;
      if (d > 1) continue;
      double a = std::atan2(dy, dx);
      double arm = 0.5 + 0.5 * std::cos(4 * a + 9 * std::log(d + 0.05));
      RGBA c = mix(rgb(0x0A4E8C), rgb(0x5CCBF2), arm * (0.4 + 0.6 * d));
      c = mix(c, rgb(0xE6FAFF), std::clamp((arm - 0.85) * 6, 0.0, 1.0) * d);
      c = mix(rgb(0x03223F), c, std::clamp(d * 3, 0.0, 1.0));
      c.a = uint8_t(std::lround(255 * std::clamp((1 - d) * 8, 0.0, 1.0)));
      im.set(x, y, c);
    }
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_whirlpool.png", "whirlpool swirl", "base", whirlpool});

// A four-pointed star with a bright core.
bool sparkle(const std::string& path) {
  Image im(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      double dx = std::fabs(x + 0.5 - 32) / 32, dy = std::fabs(y + 0.5 - 32) / 32;
      double star = std::clamp(1 - (std::sqrt(dx) + std::sqrt(dy)) * 1.1, 0.0, 1.0);
      double core = std::exp(-(dx * dx + dy * dy) * 30);
      double a = std::clamp(star * 1.6 + core, 0.0, 1.0);
      im.set(x, y,
             mix(rgb(0xFFE98A, uint8_t(a * 255)), rgb(0xFFFFFF, uint8_t(a * 255)), core + star));
    }
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_sparkle.png", "sparkle over coins and switches", "base", sparkle});

bool fire_puff(const std::string& path) {
  Image im(64, 64);
  Noise n(241);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
      double d = std::hypot(dx, dy) / 30 + (n.fractal(x / 16.0, y / 16.0, 4, 3) - 0.5) * 0.5;
      double a = std::clamp((1 - d) * 2.5, 0.0, 1.0);
      RGBA c = d < 0.35 ? mix(rgb(0xFFF7B0), rgb(0xFFC33A), d / 0.35)
                        : mix(rgb(0xFFC33A), rgb(0xF0501E), std::clamp((d - 0.35) / 0.5, 0.0, 1.0));
      c.a = uint8_t(a * 255);
      im.set(x, y, c);
    }
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/spr_fire_0.png", "a flame puff thrown by a fire pipe (txt_fire)",
                   "base", fire_puff});

// Glow band under a flame jet: bright along the middle of v, fading to the
// edges and to the far end of u.
bool glow(const std::string& path) {
  Image im(128, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      double v = std::fabs(y + 0.5 - 32) / 32, u = (x + 0.5) / 128;
      double a = std::pow(std::max(0.0, 1 - v * v), 2) * std::clamp((1 - u) * 4, 0.0, 1.0) *
                 std::clamp(u * 8, 0.0, 1.0);
      im.set(x, y, rgb(0xFFB347, uint8_t(a * 200)));
    }
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/spr_glow_0.png", "glow band of a fire pipe's flame (txt_glow)", "base",
                   glow});

bool burn(const std::string& path) {
  Image im(128, 128);
  Noise n(251);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      double d = std::hypot(x + 0.5 - 64, y + 0.5 - 64) / 62 +
                 (n.fractal(x / 32.0, y / 32.0, 4, 4) - 0.5) * 0.6;
      double a = std::clamp((1 - d) * 2, 0.0, 1.0);
      im.set(x, y, mix(rgb(0x2A1E16, uint8_t(a * 150)), rgb(0x0E0A08, uint8_t(a * 220)), a));
    }
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_burn.png", "scorch mark of a fire pipe's flames", "base", burn});

// Track decals: repeat every 32 units along both axes (spike balls) or lie
// once over the area (car), with alpha.
bool spike_track(const std::string& path) {
  Image im(64, 64);
  im.set_wrap(true);
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 4; ++j)
      im.fill_circle(k * 16 + 8 + (j % 2) * 8, j * 16 + 8, 2.4, rgb(0x3A2A1C, 110));
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_spike_ball_track.png", "track decal left by spike balls", "base",
                   spike_track});

bool car_track(const std::string& path) {
  Image im(128, 128);
  for (int lane : {22, 106})
    for (int y = 0; y < 128; ++y)
      for (int x = lane - 9; x < lane + 9; ++x) {
        bool tread = (y / 6 + (x > lane)) % 2 == 0;
        im.set(x, y, rgb(0x241C16, tread ? 130 : 80));
      }
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_car_track.png", "tyre-track decal of the car", "base", car_track});

// Hole images, laid out as the hole model expects: the cover square (0 to
// 0.5625 each way, the mouth seen from above), the wall strip (u 0.66 to
// 0.89, v 0.053 to 1, darker downward), the bottom texel near (0.8125,
// 0.984) and the floor patch round (0.67, 0.11).
bool hole(const std::string& path, RGBA lip, RGBA wall) {
  const int n = 256;
  Image im(n, n);
  Noise noise(261);
  double cx = 0.28125 * n, cy = 0.28125 * n, r = 0.28125 * n;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double u = (x + 0.5) / n, v = (y + 0.5) / n;
      if (u < 0.5625 && v < 0.5625) {
        double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
        if (d > 1) continue;
        double rim = std::clamp((d - 0.78) / 0.22, 0.0, 1.0);
        RGBA c = mix(rgb(0x050302), shade(lip, 0.75), std::pow(d, 3));
        c = mix(c, lip, rim * rim);
        c.a = uint8_t(std::lround(255 * std::clamp(0.88 + 0.12 * d, 0.0, 1.0)));
        im.set(x, y, c);
      } else if (u > 0.59 && v < 0.19) {
        // The floor patch wins over the strip's top corner: that band lies
        // under the cover, and the floor far below stays one dark colour.
        im.set(x, y, rgb(0x050302));
      } else if (u >= 0.65 && u <= 0.905) {
        double g = std::clamp((v - 0.05) / 0.95, 0.0, 1.0);
        RGBA c = shade(wall, (1 - g) * (0.85 + 0.3 * noise.fractal(u * 16, v * 16, 0, 3)));
        im.set(x, y, c);
      }
    }
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_hole.png", "inside of a hole (the standard hole image)", "base",
                   [](const std::string& p) { return hole(p, rgb(0x6B4A2E), rgb(0x5A3C24)); }});
ASSETGEN_REGISTER({"textures/bck_hole_2.png",
                   "inside of a hole in sand, snow and the challenges room", "base",
                   [](const std::string& p) { return hole(p, rgb(0xB08A56), rgb(0x8A6A40)); }});

// Blob shadows: white with a soft alpha; the quads are black at half
// opacity, so only the alpha shapes them.
bool blob_round(const std::string& path) {
  Image im(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32) / 32;
      double a = std::clamp(1 - d, 0.0, 1.0);
      im.set(x, y, rgb(0xFFFFFF, uint8_t(std::lround(255 * std::min(1.0, a * 2.2)))));
    }
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_sdw_round.png", "soft round shadow blob", "base", blob_round});

// A soft-edged box of the given image size, the soft border `edge` pixels.
Image soft_box(int w, int h, double x0, double y0, double x1, double y1, double edge) {
  Image im(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double dx = std::max({x0 - px, px - x1, 0.0}), dy = std::max({y0 - py, py - y1, 0.0});
      double a = std::clamp(1 - std::hypot(dx, dy) / edge, 0.0, 1.0);
      if (a > 0) im.set(x, y, rgb(0xFFFFFF, uint8_t(std::lround(255 * a))));
    }
  return im;
}
void soft_rect_into(Image& im, double x0, double y0, double x1, double y1, double edge) {
  Image b = soft_box(im.width(), im.height(), x0, y0, x1, y1, edge);
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) {
      RGBA c = im.get(x, y), d = b.get(x, y);
      im.set(x, y, rgb(0xFFFFFF, std::max(c.a, d.a)));
    }
}

ASSETGEN_REGISTER({"textures/txt_sdw_rect.png", "soft rectangular shadow blob", "base",
                   [](const std::string& p) {
                     return save(soft_box(64, 64, 12, 12, 52, 52, 12), p);
                   }});

// Fence shadows: the unit quad is laid with u across the post (16 or 40
// units) and v along the 40 units of the shadow, moved by (-0.5, -1), so the
// post stands at the middle of the bottom edge and its shadow runs up.
Image fence(bool side, bool bottom) {
  Image im(64, 64);
  soft_rect_into(im, 26, 4, 38, 64, 3);  // the post, one long stroke
  if (side) soft_rect_into(im, 4, 30, 60, 38, 3);
  if (bottom) soft_rect_into(im, 4, 50, 60, 58, 3);
  return im;
}
ASSETGEN_REGISTER({"textures/txt_sdw_fence_post.png", "soft shadow of a lone fence post", "base",
                   [](const std::string& p) {
                     Image im(32, 64);
                     soft_rect_into(im, 8, 4, 24, 64, 4);
                     return save(im, p);
                   }});
ASSETGEN_REGISTER({"textures/txt_sdw_fence_boards.png",
                   "soft shadow of a fence post with a side and a bottom board", "base",
                   [](const std::string& p) { return save(fence(true, true), p); }});
ASSETGEN_REGISTER({"textures/txt_sdw_fence_boards_side.png",
                   "soft shadow of a fence post with a side board", "base",
                   [](const std::string& p) { return save(fence(true, false), p); }});
ASSETGEN_REGISTER({"textures/txt_sdw_fence_boards_bottom.png",
                   "soft shadow of a fence post with a bottom board", "base",
                   [](const std::string& p) { return save(fence(false, true), p); }});

// Switch: a base plate with the lever's stroke toward the top of the quad.
ASSETGEN_REGISTER({"textures/txt_sdw_switch.png", "shadow of a switch and its lever", "base",
                   [](const std::string& p) {
                     Image im(64, 64);
                     soft_rect_into(im, 14, 40, 50, 60, 4);
                     soft_rect_into(im, 28, 6, 36, 44, 3);
                     return save(im, p);
                   }});
// Gate: evenly spaced bars along u.
ASSETGEN_REGISTER({"textures/txt_sdw_gate.png", "shadow of a gate's bars", "base",
                   [](const std::string& p) {
                     Image im(128, 32);
                     for (int k = 0; k < 8; ++k)
                       soft_rect_into(im, k * 16 + 5, 2, k * 16 + 11, 30, 2);
                     soft_rect_into(im, 0, 2, 128, 7, 2);
                     return save(im, p);
                   }});

}  // namespace
}  // namespace assetgen
