#include "image.hpp"

#include <algorithm>
#include <cmath>

#include "stb_image_write.h"

namespace assetgen {

RGBA rgb(uint32_t hex, uint8_t a) {
  return {uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex), a};
}

static uint8_t lerp8(uint8_t a, uint8_t b, double t) {
  double v = a + (b - a) * t;
  return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

RGBA mix(RGBA a, RGBA b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {lerp8(a.r, b.r, t), lerp8(a.g, b.g, t), lerp8(a.b, b.b, t), lerp8(a.a, b.a, t)};
}

RGBA shade(RGBA c, double f) {
  auto s = [f](uint8_t v) { return uint8_t(std::clamp(std::lround(v * f), 0L, 255L)); };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

Image::Image(int w, int h, RGBA fill_colour) : w_(w), h_(h), px_(size_t(w) * h * 4) {
  fill(fill_colour);
}

RGBA Image::get(int x, int y) const {
  x = ((x % w_) + w_) % w_;
  y = ((y % h_) + h_) % h_;
  const uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, RGBA c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

void Image::blend(int x, int y, RGBA c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  RGBA d = get(x, y);
  double sa = c.a / 255.0, da = d.a / 255.0;
  double oa = sa + da * (1 - sa);
  if (oa <= 0) return set(x, y, {0, 0, 0, 0});
  auto ch = [&](uint8_t s, uint8_t dd) {
    return uint8_t(std::clamp(std::lround((s * sa + dd * da * (1 - sa)) / oa), 0L, 255L));
  };
  set(x, y, {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), uint8_t(std::lround(oa * 255))});
}

void Image::fill(RGBA c) { fill_rect(0, 0, w_, h_, c); }

void Image::fill_rect(int x0, int y0, int x1, int y1, RGBA c) {
  for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) set(x, y, c);
}

void Image::fill_uv(double u0, double v0, double u1, double v1, RGBA c) {
  fill_rect(int(std::floor(u0 * w_)), int(std::floor(v0 * h_)), int(std::ceil(u1 * w_)),
            int(std::ceil(v1 * h_)), c);
}

void Image::fill_circle(double cx, double cy, double r, RGBA c, bool soft) {
  for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
    for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d > r) continue;
      RGBA cc = c;
      if (soft) cc.a = uint8_t(c.a * std::clamp(1.0 - d / r, 0.0, 1.0));
      blend(x, y, cc);
    }
}

bool Image::save_png(const std::string& path) const {
  return stbi_write_png(path.c_str(), w_, h_, 4, px_.data(), w_ * 4) != 0;
}

Noise::Noise(uint32_t seed) : seed_(seed) {}

double Noise::lattice(int x, int y) const {
  uint32_t h = seed_ * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return (h & 0xFFFFFF) / double(0x1000000);
}

double Noise::at(double x, double y, int period) const {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  double fx = x - x0, fy = y - y0;
  auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
  auto s = [](double t) { return t * t * (3 - 2 * t); };
  double a = lattice(wrap(x0), wrap(y0)), b = lattice(wrap(x0 + 1), wrap(y0));
  double c = lattice(wrap(x0), wrap(y0 + 1)), d = lattice(wrap(x0 + 1), wrap(y0 + 1));
  double top = a + (b - a) * s(fx), bottom = c + (d - c) * s(fx);
  return top + (bottom - top) * s(fy);
}

double Noise::fractal(double x, double y, int period, int octaves, double falloff) const {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += at(x, y, period) * amp;
    norm += amp;
    amp *= falloff;
    x *= 2, y *= 2, period *= 2;
  }
  return sum / norm;
}

}  // namespace assetgen
