// Silhouettes that the static shadow map paints (black where the shadow
// lies, alpha above one half). The map turns most of them 45 degrees
// counterclockwise, so each is drawn with its shadow running up the image
// from the caster's foot at the origin: turned, that points up and to the
// left, away from the light. One pixel is one room unit; a shadow reaches
// about as far as the caster is tall, like the walls' swept shadows.
#include <cmath>
#include <string>

#include "asset.hpp"
#include "tex_util.hpp"

namespace assetgen {
namespace {

const RGBA kInk = rgb(0x000000);

// Hardens an antialiased silhouette: the map's alpha test keeps > 128.
void harden(Image& im) {
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) {
      RGBA c = im.get(x, y);
      im.set(x, y, c.a > 100 ? rgb(0x000000) : RGBA{0, 0, 0, 0});
    }
}

int power_of_two(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// Each is drawn on a transparent sheet with power-of-two sides, the caster
// at the top left: a software GL builds one shader set-up for textures of
// such sizes and one more for each other kind, and the map paints them all
// in the same frame. The shadow drawn is the same, as the padding is clear.
bool reg(const char* name, const char* purpose, int w, int h, int ox, int oy,
         std::function<void(Image&)> draw) {
  register_origin({name, ox, oy});
  return register_asset(
      {std::string("textures/") + name + "_0.png", purpose, "base", [=](const std::string& p) {
         Image im(w, h);
         draw(im);
         harden(im);
         Image sheet(power_of_two(w), power_of_two(h));
         for (int y = 0; y < h; ++y)
           for (int x = 0; x < w; ++x) sheet.set(x, y, im.get(x, y));
         return save(sheet, p);
       }});
}

// A lumpy crown: a ring of circles round (cx, cy).
void crown(Image& im, double cx, double cy, double r, int lumps, uint64_t seed) {
  Rng rng(seed);
  im.fill_circle(cx, cy, r * 0.8, kInk);
  for (int k = 0; k < lumps; ++k) {
    double a = k * 2 * kPi / lumps + rng.range(-0.2, 0.2);
    im.fill_circle(cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55,
                   r * rng.range(0.4, 0.5), kInk);
  }
}

const bool r1 =
    reg("spr_sdw_trimmed_tree", "shadow of a trimmed hedge tree", 48, 96, 24, 86, [](Image& im) {
      im.draw_line(24, 86, 24, 40, 5, kInk);
      im.fill_circle(24, 28, 20, kInk);
    });
const bool r2 = reg("spr_sdw_bush", "shadow of a bush", 64, 64, 32, 50,
                    [](Image& im) { crown(im, 32, 30, 22, 7, 301); });
const bool r3 = reg("spr_sdw_palm_tree", "shadow of a palm tree", 112, 176, 56, 164, [](Image& im) {
  // A gently curved trunk and a star of fronds.
  for (int k = 0; k < 20; ++k) {
    double t0 = k / 20.0, t1 = (k + 1) / 20.0;
    auto px = [](double t) { return 56 + 10 * std::sin(t * kPi * 0.8); };
    im.draw_line(px(t0), 164 - t0 * 118, px(t1), 164 - t1 * 118, 6, kInk);
  }
  double cx = 56 + 10 * std::sin(0.8 * kPi), cy = 46;
  for (int k = 0; k < 7; ++k) {
    double a = k * 2 * kPi / 7 + 0.3;
    double ex = cx + std::cos(a) * 46, ey = cy + std::sin(a) * 40;
    double nx = -std::sin(a) * 7, ny = std::cos(a) * 7;
    im.fill_polygon({{cx, cy},
                     {(cx + ex) / 2 + nx, (cy + ey) / 2 + ny},
                     {ex, ey},
                     {(cx + ex) / 2 - nx, (cy + ey) / 2 - ny}},
                    kInk);
  }
  im.fill_circle(cx, cy, 8, kInk);
});
const bool r4 =
    reg("spr_sdw_asian_building", "shadow of the asian building", 176, 240, 88, 200, [](Image& im) {
      // Body, then two tiers of wide roofs with upturned eaves.
      im.fill_rect(48, 70, 128, 200, kInk);
      auto roof = [&](double y, double half, double depth) {
        im.fill_polygon({{88 - half, y + depth},
                         {88 - half * 0.8, y},
                         {88 + half * 0.8, y},
                         {88 + half, y + depth},
                         {88 + half * 0.6, y + depth * 0.7},
                         {88 - half * 0.6, y + depth * 0.7}},
                        kInk);
      };
      roof(120, 84, 34);
      roof(50, 66, 34);
      im.fill_polygon({{80, 50}, {88, 10}, {96, 50}}, kInk);
    });
const bool r5 = reg("spr_sdw_round_rect", "soft rounded box shadow (hay bales, couch, wood pile)",
                    40, 40, 20, 20, [](Image& im) {
                      im.fill_rect(10, 2, 30, 38, kInk);
                      im.fill_rect(2, 10, 38, 30, kInk);
                      for (int c = 0; c < 4; ++c)
                        im.fill_circle(c % 2 ? 30 : 10, c / 2 ? 30 : 10, 8, kInk);
                    });
const bool r6 = reg("spr_sdw_bomb_pile", "shadow of a bomb pile", 64, 64, 32, 32, [](Image& im) {
  Rng r(306);
  for (int k = 0; k < 7; ++k)
    im.fill_circle(32 + r.range(-14, 14), 32 + r.range(-12, 12), r.range(9, 12), kInk);
});
const bool r7 = reg("spr_sdw_pine_tree", "shadow of a pine tree", 96, 176, 48, 166, [](Image& im) {
  im.draw_line(48, 166, 48, 120, 5, kInk);
  for (int k = 0; k < 4; ++k) {
    double base = 150 - k * 32, half = 40 - k * 8;
    im.fill_polygon({{48 - half, base}, {48, base - 58}, {48 + half, base}}, kInk);
  }
});
const bool r8 = reg("spr_sdw_tree", "shadow of a leafy tree", 128, 176, 64, 164, [](Image& im) {
  im.fill_polygon({{58, 164}, {70, 164}, {67, 80}, {61, 80}}, kInk);
  crown(im, 64, 56, 44, 9, 308);
});
const bool r9 =
    reg("spr_sdw_birch_tree", "shadow of a birch tree", 96, 160, 48, 150, [](Image& im) {
      im.draw_line(48, 150, 48, 20, 4, kInk);
      Rng r(309);
      for (int k = 0; k < 14; ++k) {
        double y = 130 - k * 8.5, side = k % 2 ? 1 : -1, len = 34 - k * 1.4;
        double x = 48 + side * len * 0.55;
        im.fill_ellipse(x, y - 4, len * 0.5, 9 + r.range(-2, 2), kInk);
      }
    });
const bool r10 =
    reg("spr_sdw_wind_mill", "shadow of a windmill tower", 72, 160, 36, 130, [](Image& im) {
      im.fill_polygon({{14, 130}, {58, 130}, {48, 30}, {24, 30}}, kInk);
      im.fill_polygon({{20, 30}, {36, 8}, {52, 30}}, kInk);
      // The sails, standing still in the painted map.
      im.draw_line(36, 34, 8, 6, 7, kInk);
      im.draw_line(36, 34, 64, 6, 7, kInk);
    });
const bool r11 =
    reg("spr_sdw_obelisk", "shadow of an obelisk (and, stretched, of a small shed)", 48, 128, 24,
        104, [](Image& im) {
          im.fill_polygon({{8, 104}, {24, 120}, {40, 104}, {32, 20}, {24, 10}, {16, 20}}, kInk);
        });
const bool r12 = reg("spr_sdw_cattail", "shadow of a cattail, in its own colours", 24, 48, 12, 42,
                     [](Image& im) {
                       im.draw_line(12, 42, 12, 6, 2, kInk);
                       im.fill_ellipse(12, 14, 3, 7, kInk);
                       im.draw_line(12, 42, 4, 24, 2, kInk);
                       im.draw_line(12, 42, 20, 26, 2, kInk);
                     });

}  // namespace
}  // namespace assetgen
