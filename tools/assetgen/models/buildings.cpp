// Textures of the buildings: the police station's stone, the dirt of the
// pyramid and obelisk, the asian building's atlas, the sky scraper's
// facade, the house atlas of the barn and the shed, the mansion's atlas and
// the windmill's wood. Regions follow the models' texture coordinates.
#include <algorithm>
#include <cmath>
#include <functional>

#include "asset.hpp"
#include "image.hpp"

namespace {

using namespace assetgen;

void each_pixel(Image& img, const std::function<RGBA(double u, double v)>& f) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.set(x, y, f((x + 0.5) / img.width(), (y + 0.5) / img.height()));
}

// Light, clean stone blocks in courses; tiles both ways. The walls are
// drawn white and the roof grey through it, the doors black.
bool make_metal_2(const std::string& path) {
  Image img(256, 256);
  Noise grain(301), tone(303);
  each_pixel(img, [&](double u, double v) {
    double g = grain.fractal(u * 32, v * 32, 32, 2), t = tone.fractal(u * 4, v * 4, 4, 3);
    RGBA c = mix(rgb(0xE4E8EE), rgb(0xFFFFFF), 0.4 * g + 0.5 * t);
    // Courses of 8, blocks offset every other course.
    int row = static_cast<int>(v * 8);
    double fu = u * 4 + (row % 2) * 0.5;
    double ru = fu - std::floor(fu), rv = v * 8 - row;
    if (rv < 0.06 || ru < 0.025) c = shade(c, 0.78);
    return c;
  });
  return img.save_png(path);
}

// Sun-baked sandy dirt with pebbles; tiles both ways.
bool make_dirt(const std::string& path) {
  Image img(256, 256);
  Noise base(311), fine(313), peb(315);
  each_pixel(img, [&](double u, double v) {
    double b = base.fractal(u * 4, v * 4, 4, 4), f = fine.fractal(u * 48, v * 48, 48, 2);
    double p = peb.fractal(u * 16, v * 16, 16, 1);
    RGBA c = mix(rgb(0xC99A5E), rgb(0xEBC88E), 0.65 * b + 0.35 * f);
    if (p > 0.78) c = mix(c, rgb(0x9C7444), std::min(1.0, (p - 0.78) * 6));
    return c;
  });
  return img.save_png(path);
}

// Left half: the wall, lying turned (x up the wall, y along it): a stone
// plinth, cream plaster between red posts, lattice windows and a red beam
// under the eaves. Right part: green glazed roof tiles in rows parallel to
// the eaves, with a gold trim at the eave, and the door frame's red strip
// holding the dark door colour at (0.6641, 0.1094).
bool make_building(const std::string& path) {
  const int n = 512;
  Image img(n, n);
  Noise grain(321), tone(323);
  each_pixel(img, [&](double u, double v) {
    double g = grain.fractal(u * 64, v * 64, 64, 2), t = tone.fractal(u * 8, v * 8, 8, 3);
    if (u < 0.5) {
      double h = u / 0.5;  // 0 at the ground, 1 under the eaves
      if (h < 0.08) return mix(rgb(0x8C8F94), rgb(0xB4B8BE), g);
      if (h > 0.9) return mix(rgb(0x9E2A1E), rgb(0xC23A28), t);
      double a = v * 4 - std::floor(v * 4);  // four bays per wall
      if (a < 0.1 || a > 0.9) return mix(rgb(0xA82E20), rgb(0xD04530), 0.5 * g + 0.3 * t);
      if (h > 0.35 && h < 0.72 && a > 0.25 && a < 0.75) {
        double lx = std::fmod(h * 40, 1.0), ly = std::fmod(a * 24, 1.0);
        if (lx < 0.2 || ly < 0.2) return rgb(0x7A2418);
        return mix(rgb(0xF3E6C4), rgb(0xFFF4D8), g);
      }
      return mix(rgb(0xEEDFC0), rgb(0xFAF0DA), 0.5 * g + 0.5 * t);
    }
    if (u < 0.5156) return rgb(0x5A1E14);
    // The frame strip: a parallelogram leaning a little toward smaller u
    // down the image.
    double s0 = 0.6609 - 0.0078 * (v - 0.0078) / 0.9922;
    if (u >= s0 - 0.004 && u <= s0 + 0.084) {
      if (std::fabs(u - 0.6641) < 0.012 && std::fabs(v - 0.1094) < 0.02) return rgb(0x4A2A1C);
      double m = (u - s0) / 0.08;
      RGBA c = mix(rgb(0x8E2418), rgb(0xC8402C), 0.6 + 0.4 * g);
      if (std::fabs(m - 0.5) < 0.08) c = shade(c, 0.8);
      return c;
    }
    if (u < 0.545) return mix(rgb(0xD8A838), rgb(0xF4D060), g);  // gold trim at the eave
    double row = (u - 0.545) * 40;
    double fr = row - std::floor(row);
    RGBA c = mix(rgb(0x2E7A5A), rgb(0x4FA87E), 0.5 * t + 0.3 * g);
    if (fr < 0.18) c = shade(c, 0.7);
    double col = v * 36 + (static_cast<int>(row) % 2) * 0.5;
    if (col - std::floor(col) < 0.1) c = shade(c, 0.85);
    return c;
  });
  return img.save_png(path);
}

// The sky scraper: a flat grey roof with vents at the left middle, and on
// the right a facade of blue glass bands between light concrete piers.
bool make_city(const std::string& path) {
  const int n = 512;
  Image img(n, n);
  Noise grain(331), sky(333);
  each_pixel(img, [&](double u, double v) {
    double g = grain.fractal(u * 64, v * 64, 64, 2), s = sky.fractal(u * 6, v * 6, 6, 3);
    if (u >= 0.4219) {
      double fu = (u - 0.4219) / (0.9844 - 0.4219), fv = (v - 0.0078) / (0.9766 - 0.0078);
      if (fv < 0.03 || fv > 0.97) return mix(rgb(0xB8BEC6), rgb(0xD8DEE4), g);
      double cu = fu * 6 - std::floor(fu * 6), cv = fv * 16 - std::floor(fv * 16);
      if (cu < 0.16 || cv < 0.22) return mix(rgb(0xC8CED6), rgb(0xE8ECF0), g);
      RGBA glass = mix(rgb(0x2F6FA8), rgb(0x7FC0EC), 0.3 + 0.7 * (1 - cv) * s);
      return glass;
    }
    if (v > 0.42 && v < 0.81 && u < 0.4) {
      RGBA c = mix(rgb(0x8C9098), rgb(0xA8ACB4), g);
      double ru = (u - 0.0078) / 0.38, rv = (v - 0.43) / 0.37;
      if (ru < 0.05 || ru > 0.95 || rv < 0.05 || rv > 0.95) return rgb(0xC8CCD2);  // parapet
      // Vents and a stair house.
      if (ru > 0.15 && ru < 0.4 && rv > 0.15 && rv < 0.35) return rgb(0x6C7078);
      if (ru > 0.55 && ru < 0.85 && rv > 0.6 && rv < 0.85) return rgb(0xD0D4DA);
      double dx = ru - 0.65, dy = rv - 0.3;
      if (dx * dx + dy * dy < 0.012) return rgb(0xE8C040);
      return c;
    }
    return mix(rgb(0x9AA0A8), rgb(0xB0B6BE), g);
  });
  return img.save_png(path);
}

// Left half: red planks (running along v) framed by white trim along all
// four edges; it dresses the barn's walls, gables and door and the shed's
// walls and door. Right part: dark shingles in rows along v for both roofs,
// with the shed doorway's dark texel near (0.7461, 0.2637).
bool make_house(const std::string& path) {
  const int n = 512;
  Image img(n, n);
  Noise grain(341), tone(343);
  each_pixel(img, [&](double u, double v) {
    double g = grain.fractal(u * 8, v * 96, 8, 2), t = tone.fractal(u * 6, v * 6, 6, 3);
    if (u < 0.5) {
      double e = std::min({u, 0.5 - u, v, 1 - v});
      if (e < 0.03 || v < 0.13 && v > 0.055 || v > 0.87 && v < 0.945)
        return mix(rgb(0xE8E4DC), rgb(0xFFFFFF), g);
      double plank = u * 24;
      double f = plank - std::floor(plank);
      RGBA c = mix(rgb(0xB0302A), rgb(0xD8483A), 0.6 * g + 0.4 * t);
      if (f < 0.1) c = shade(c, 0.65);
      return c;
    }
    if (std::fabs(u - 0.7461) < 0.006 && std::fabs(v - 0.2637) < 0.006) return rgb(0x34363C);
    double row = u * 40, fr = row - std::floor(row);
    RGBA c = mix(rgb(0x5C5E66), rgb(0x7E828C), 0.6 * t + 0.3 * g);
    if (fr > 0.82) c = shade(c, 0.6);
    double col = v * 30 + (static_cast<int>(row) % 2) * 0.5;
    if (col - std::floor(col) < 0.06) c = shade(c, 0.8);
    return c;
  });
  return img.save_png(path);
}

// The mansion: windows, doors and the entrance along the top band; slate
// roof in the middle left; light siding for the walls of the block and the
// wing (which the model tints green); wooden boards for the annex.
bool make_building_2(const std::string& path) {
  const int n = 512;
  Image img(n, n);
  Noise grain(351), tone(353);
  each_pixel(img, [&](double u, double v) {
    double g = grain.fractal(u * 64, v * 64, 64, 2), t = tone.fractal(u * 8, v * 8, 8, 3);
    if (v > 0.43 && v < 0.67 && u < 0.44) {  // slate, rows parallel to the eave
      double row = (v - 0.4346) * 60, fr = row - std::floor(row);
      RGBA c = mix(rgb(0x4A5468), rgb(0x66728A), 0.6 * t + 0.3 * g);
      if (fr < 0.15) c = shade(c, 0.7);
      double col = u * 50 + (static_cast<int>(row) % 2) * 0.5;
      if (col - std::floor(col) < 0.08) c = shade(c, 0.85);
      return c;
    }
    if (v > 0.71 && u < 0.31) {  // annex boards
      double b = (v - 0.71) * 50, fb = b - std::floor(b);
      RGBA c = mix(rgb(0x9A6A40), rgb(0xB8865A), 0.6 * g + 0.4 * t);
      if (fb < 0.12) c = shade(c, 0.7);
      return c;
    }
    if (v > 0.335 && u > 0.44) {  // siding of the main block and the wing
      double b = v * 70, fb = b - std::floor(b);
      RGBA c = mix(rgb(0xEDE6D8), rgb(0xFFFFFF), 0.5 * g + 0.4 * t);
      if (fb < 0.14) c = shade(c, 0.82);
      return c;
    }
    return mix(rgb(0xE6DCC8), rgb(0xF6EEDC), g);
  });
  // Window pictures: white frame, blue glass, a cross bar.
  auto window = [&](double u0, double u1, double v0, double v1) {
    img.fill_uv(u0, v0, u1, v1, rgb(0xFAFAF6));
    double fu = (u1 - u0) * 0.14, fv = (v1 - v0) * 0.12;
    img.fill_uv(u0 + fu, v0 + fv, u1 - fu, v1 - fv, rgb(0x4F86B8));
    img.fill_uv(u0 + fu, v0 + fv, (u0 + u1) / 2, (v0 + v1) / 2, rgb(0x7FB2DA));
    img.fill_uv((u0 + u1) / 2 - fu * 0.3, v0, (u0 + u1) / 2 + fu * 0.3, v1, rgb(0xFAFAF6));
    img.fill_uv(u0, (v0 + v1) / 2 - fv * 0.3, u1, (v0 + v1) / 2 + fv * 0.3, rgb(0xFAFAF6));
  };
  const double w[][4] = {{0.8749, 0.9285, 0.0369, 0.1195}, {0.553, 0.6067, 0.174, 0.2566},
                         {0.6639, 0.7176, 0.0227, 0.1053}, {0.8679, 0.9215, 0.1756, 0.2582},
                         {0.7884, 0.842, 0.0225, 0.105},   {0.664, 0.7175, 0.1806, 0.2633},
                         {0.7748, 0.8285, 0.1825, 0.2651}, {0.5516, 0.6054, 0.0131, 0.0957},
                         {0.0071, 0.1255, 0.0815, 0.2175}};
  for (const auto& r : w) window(r[0], r[1], r[2], r[3]);
  // The entrance: white columns and pediment, a dark double door, steps.
  img.fill_uv(0.1295, 0.0055, 0.3905, 0.4015, rgb(0xF4F0E6));
  img.fill_uv(0.1295, 0.0055, 0.3905, 0.06, rgb(0xD8D2C4));
  img.fill_uv(0.2, 0.12, 0.32, 0.36, rgb(0x5A3020));
  img.fill_uv(0.259, 0.12, 0.261, 0.36, rgb(0x2A160E));
  img.fill_uv(0.14, 0.07, 0.17, 0.36, rgb(0xFFFFFF));
  img.fill_uv(0.35, 0.07, 0.38, 0.36, rgb(0xFFFFFF));
  img.fill_uv(0.1295, 0.36, 0.3905, 0.4015, rgb(0xB8B0A4));
  // The back door: plain wooden boards.
  img.fill_uv(0.3935, 0.0005, 0.5255, 0.3105, rgb(0x7A4E2E));
  for (int i = 1; i < 5; ++i) {
    double u = 0.3935 + i * (0.5255 - 0.3935) / 5;
    img.fill_uv(u - 0.002, 0.0005, u + 0.002, 0.3105, rgb(0x5A361E));
  }
  img.fill_uv(0.5, 0.15, 0.51, 0.17, rgb(0xE0C050));
  return img.save_png(path);
}

// Weathered grey-brown wood, grain and board seams running along v; it
// covers each leg flange, each frame strip and the drum whole.
bool make_wind_mill(const std::string& path) {
  Image img(256, 256);
  Noise grain(361), tone(363);
  each_pixel(img, [&](double u, double v) {
    double g = grain.fractal(u * 16, v * 2, 16, 3), t = tone.fractal(u * 4, v * 4, 4, 3);
    RGBA c = mix(rgb(0x8A6A4C), rgb(0xC09A70), 0.6 * g + 0.4 * t);
    double board = u * 4, f = board - std::floor(board);
    if (f < 0.05 || f > 0.95) c = shade(c, 0.6);
    return c;
  });
  return img.save_png(path);
}

ASSETGEN_REGISTER({"textures/txt_metal_2.png", "police station stone", "buildings", make_metal_2});
ASSETGEN_REGISTER({"textures/txt_dirt.png", "dirt of the pyramid and the obelisk", "buildings",
                   make_dirt});
ASSETGEN_REGISTER({"textures/txt_building.png", "asian building walls, roofs, frame and door",
                   "buildings", make_building});
ASSETGEN_REGISTER({"textures/txt_city.png", "sky scraper roof and facade", "buildings", make_city});
ASSETGEN_REGISTER({"textures/txt_house.png", "barn and shed walls, doors and roofs", "buildings",
                   make_house});
ASSETGEN_REGISTER({"textures/txt_building_2.png", "mansion walls, windows, doors and roofs",
                   "buildings", make_building_2});
ASSETGEN_REGISTER({"textures/txt_wind_mill.png", "windmill wood", "buildings", make_wind_mill});

}  // namespace
