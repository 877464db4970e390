// Textures of the hazards: metal, boulder, ice, the fire pipe and the old
// car's atlas.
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

// Bright brushed steel, streaked along u, with a darker lip at the top and
// bottom edges so wall slats and spikes read as separate parts.
bool make_metal(const std::string& path) {
  Image img(256, 256);
  Noise streak(201), spot(203);
  each_pixel(img, [&](double u, double v) {
    double s = streak.fractal(u * 4, v * 64, 4, 3);
    double p = spot.fractal(u * 8, v * 8, 8, 3);
    RGBA c = mix(rgb(0x9AA6B4), rgb(0xD8E0E8), s * 0.8 + p * 0.3);
    double edge = std::min(v, 1 - v);
    if (edge < 0.06) c = shade(c, 0.62 + 0.38 * edge / 0.06);
    return c;
  });
  return img.save_png(path);
}

// Warm grey stone with darker cracks and light speckles; tiles both ways.
bool make_boulder(const std::string& path) {
  Image img(256, 256);
  Noise body(211), crack(213), fleck(215);
  each_pixel(img, [&](double u, double v) {
    double b = body.fractal(u * 4, v * 4, 4, 4);
    double k = crack.fractal(u * 8, v * 8, 8, 3);
    double f = fleck.fractal(u * 64, v * 64, 64, 1);
    RGBA c = mix(rgb(0x8A7F72), rgb(0xC2B8A6), b);
    double line = std::fabs(k - 0.5);
    if (line < 0.03) c = shade(c, 0.6 + 0.4 * line / 0.03);
    if (f > 0.86) c = mix(c, rgb(0xE8E0D0), 0.3);
    return c;
  });
  return img.save_png(path);
}

// Pale blue ice, see-through, with white frost streaks and bright glints.
bool make_ice(const std::string& path) {
  Image img(256, 256);
  Noise frost(221), streak(223);
  each_pixel(img, [&](double u, double v) {
    double f = frost.fractal(u * 4, v * 4, 4, 4);
    double s = streak.fractal((u + v) * 6, (u - v) * 24, 0, 2);
    RGBA c = mix(rgb(0x8FD3F0), rgb(0xE6F7FF), f * 0.9);
    if (s > 0.68) c = mix(c, rgb(0xFFFFFF), (s - 0.68) / 0.32);
    c.a = uint8_t(std::lround(255 * std::clamp(0.72 + 0.28 * f, 0.0, 1.0)));
    return c;
  });
  return img.save_png(path);
}

// The fire pipe: red-orange enamel along the pipe, a dark steel collar in
// the middle square (the axle post) and sooty iron at both ends' top fifth
// (the flanges).
bool make_fire_pipe(const std::string& path) {
  Image img(256, 256);
  Noise grain(231);
  each_pixel(img, [&](double u, double v) {
    double g = grain.fractal(u * 16, v * 16, 16, 2);
    RGBA c = shade(rgb(0xD8502A), 0.9 + 0.2 * g);
    // Rings near both ends of the pipe.
    if ((u > 0.07 && u < 0.1) || (u > 0.9 && u < 0.93)) c = shade(rgb(0x5A5F66), 0.9 + 0.2 * g);
    if (u > 0.4 && u < 0.6 && v > 0.4 && v < 0.6) {
      c = shade(rgb(0x6E7781), 0.85 + 0.3 * g);
      double d = std::hypot(u - 0.5, v - 0.5);
      if (d < 0.03) c = rgb(0xB8C0C8);  // the post's cap bolt
    }
    if ((u < 0.05 || u > 0.95) && v < 0.2) {
      c = shade(rgb(0x3A3D42), 0.85 + 0.3 * g);
      if (std::hypot(std::fmod(v, 0.05) - 0.025, (u < 0.05 ? u : u - 0.95) - 0.025) < 0.008)
        c = rgb(0x9099A2);  // bolts round the flange
    }
    return c;
  });
  return img.save_png(path);
}

// The old car's atlas: purple paint, a cream roof, chrome, glass, tyres
// and a tan cabin, each in the region its panels lay out.
bool make_car_purple(const std::string& path) {
  const int n = 512;
  Image img(n, n);
  Noise grain(241);
  const RGBA paint = rgb(0x8A3FB8), dark = rgb(0x5B2480), chrome = rgb(0xD6DCE4),
             glass = rgb(0x9FD4F2), cream = rgb(0xF4E7C6), tan = rgb(0xB9874F);
  auto inside = [](double u, double v, double u0, double v0, double u1, double v1) {
    return u >= u0 && u <= u1 && v >= v0 && v <= v1;
  };
  each_pixel(img, [&](double u, double v) {
    double g = grain.fractal(u * 32, v * 32, 32, 2);
    RGBA c = paint;
    // Fenders, both pairs, in the darker purple.
    if (inside(u, v, 0.02, 0.04, 0.48, 0.19) || inside(u, v, 0.85, 0.0, 1.0, 0.39)) c = dark;
    // Bumpers: chrome with a bright line along the middle.
    if (inside(u, v, 0.07, 0.187, 0.42, 0.25))
      c = std::fabs(v - 0.212) < 0.006 ? rgb(0xFFFFFF) : chrome;
    // Side windows with the pillar between front and rear glass.
    if (inside(u, v, 0.5, 0.02, 0.86, 0.272)) {
      c = mix(glass, rgb(0xFFFFFF), std::clamp((0.2 - v) * 2, 0.0, 0.5));
      if (std::fabs(u - 0.68) < 0.01 || v < 0.038 || v > 0.258) c = dark;
    }
    // Doors: seams, and a chrome handle on each.
    if (inside(u, v, 0.48, 0.272, 0.87, 0.6)) {
      if (std::fabs(u - 0.678) < 0.003 || std::fabs(u - 0.851) < 0.003) c = dark;
      if ((std::fabs(u - 0.64) < 0.02 || std::fabs(u - 0.81) < 0.02) && std::fabs(v - 0.33) < 0.008)
        c = chrome;
    }
    // Hood: a chrome strip down its ridge.
    if (inside(u, v, 0.05, 0.27, 0.46, 0.52) && std::fabs(u - 0.2545) < 0.006) c = chrome;
    // Tail lights at the back end of the rear sides.
    if (inside(u, v, 0.046, 0.66, 0.075, 0.71)) c = rgb(0xE0302A);
    // Grille: chrome bars.
    if (inside(u, v, 0.87, 0.415, 0.965, 0.635))
      c = std::fmod(u * 200, 1.0) < 0.45 ? rgb(0x2A2A30) : chrome;
    // Lamp faces: warm light in a chrome ring; shells chrome.
    double lr = std::hypot(u - 0.3011, v - 0.6657);
    if (lr < 0.036) c = lr < 0.028 ? mix(rgb(0xFFFBD8), rgb(0xFFE27A), lr / 0.028) : chrome;
    if (inside(u, v, 0.365, 0.66, 0.56, 0.716)) c = chrome;
    // Roof strip: glass at both ends, the cream roof between.
    if (inside(u, v, 0.215, 0.805, 0.392, 0.93)) {
      c = cream;
      if (u < 0.247 || u > 0.348) c = mix(glass, rgb(0xFFFFFF), 0.15);
      if (std::fabs(u - 0.247) < 0.003 || std::fabs(u - 0.348) < 0.003) c = dark;
    }
    // Wheels: white-wall tyre round a chrome hub cap.
    double wr = std::hypot(u - 0.090, v - 0.825);
    if (wr < 0.05) {
      c = rgb(0x1C1C20);
      if (wr < 0.034) c = rgb(0xF2F2F2);
      if (wr < 0.026) c = rgb(0x26262C);
      if (wr < 0.018) c = chrome;
      if (wr < 0.006) c = rgb(0xFFFFFF);
    }
    // Cabin: tan seats with darker seams.
    if (inside(u, v, 0.585, 0.815, 0.76, 0.99)) {
      c = tan;
      if (std::fmod(u * 60, 1.0) < 0.12) c = shade(tan, 0.75);
    }
    return shade(c, 0.94 + 0.12 * g);
  });
  return img.save_png(path);
}

ASSETGEN_REGISTER({"textures/txt_metal.png", "metal of fans, spike balls and wind-mill blades",
                   "hazards", make_metal});
ASSETGEN_REGISTER({"textures/txt_boulder.png", "stone of round rocks and big rocks", "hazards",
                   make_boulder});
ASSETGEN_REGISTER({"textures/txt_ice.png", "ice patches", "hazards", make_ice});
ASSETGEN_REGISTER({"textures/txt_fire_pipe.png", "the spinning fire pipe", "hazards",
                   make_fire_pipe});
ASSETGEN_REGISTER({"textures/txt_car_purple.png", "atlas of the old car", "hazards",
                   make_car_purple});

}  // namespace
