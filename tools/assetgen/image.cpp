/*
 * Draws shapes, text and other images into an RGBA buffer of 8 bits per channel with straight
 * alpha, and makes repeatable noise for textures. The antialiased shapes and the glyphs work out
 * how much of each pixel they cover, scale the colour's alpha by it and hand the pixel to blend(),
 * which mixes it over what is there and stores it through set(). Those two also decide what
 * happens outside the image: with wrap_ on, coordinates come back at the opposite side, otherwise
 * the pixel is dropped. Blur and outline work on the whole buffer, and save_png writes it out.
 */
#include "image.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "stb_image_write.h"
#include "stb_truetype.h"

namespace assetgen {

// The casts keep the low byte of each shift, so 0x336699 gives 0x33, 0x66 and 0x99. Bits above the
// lowest 24 are ignored; alpha comes from its own argument.
RGBA rgb(uint32_t hex, uint8_t a) {
  return {uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex), a};
}

// The difference is taken as int, so it may be negative: from 200 to 100 at 0.25 gives 175.
static uint8_t lerp8(uint8_t a, uint8_t b, double t) {
  double v = a + (b - a) * t;
  return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

RGBA mix(RGBA a, RGBA b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {lerp8(a.r, b.r, t), lerp8(a.g, b.g, t), lerp8(a.b, b.b, t), lerp8(a.a, b.a, t)};
}

// A factor above 1 brightens until the channel is full: 200 * 1.5 stops at 255. Alpha is kept.
RGBA shade(RGBA c, double f) {
  auto s = [f](uint8_t v) { return uint8_t(std::clamp(std::lround(v * f), 0L, 255L)); };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

Image::Image(int w, int h, RGBA fill_colour) : w_(w), h_(h), px_(size_t(w) * h * 4) {
  fill(fill_colour);
}

// Reading wraps whatever wrap_ says. The % of a negative number is negative in C++, hence the
// second step: x = -1 in a width of 64 gives 63.
RGBA Image::get(int x, int y) const {
  x = ((x % w_) + w_) % w_;
  y = ((y % h_) + h_) % h_;
  const uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, RGBA c) {
  if (wrap_) x = ((x % w_) + w_) % w_, y = ((y % h_) + h_) % h_;
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

// Source-over blending. Each colour is weighted by its share of the final alpha, so over a fully
// transparent pixel c keeps its own colour; 200 at alpha 128 over an opaque 100 gives 150.
void Image::blend(int x, int y, RGBA c) {
  if (wrap_) x = ((x % w_) + w_) % w_, y = ((y % h_) + h_) % h_;
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  RGBA d = get(x, y);
  double sa = c.a / 255.0, da = d.a / 255.0;
  double oa = sa + da * (1 - sa);
  // With both alphas at 0 the division below would have no meaning.
  if (oa <= 0) return set(x, y, {0, 0, 0, 0});
  auto ch = [&](uint8_t s, uint8_t dd) {
    return uint8_t(std::clamp(std::lround((s * sa + dd * da * (1 - sa)) / oa), 0L, 255L));
  };
  set(x, y, {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), uint8_t(std::lround(oa * 255))});
}

void Image::fill(RGBA c) {
  fill_rect(0, 0, w_, h_, c);
}

// x1 and y1 are exclusive. The range is cut to the image first, so a rectangle does not wrap even
// with wrap_ on.
void Image::fill_rect(int x0, int y0, int x1, int y1, RGBA c) {
  for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) set(x, y, c);
}

// Rounds outwards, so a partly covered pixel is filled completely: 0.25 to 0.55 of a width of 10
// fills columns 2 to 5.
void Image::fill_uv(double u0, double v0, double u1, double v1, RGBA c) {
  fill_rect(int(std::floor(u0 * w_)), int(std::floor(v0 * h_)), int(std::ceil(u1 * w_)),
            int(std::ceil(v1 * h_)), c);
}

// A pixel belongs to the circle when its centre lies within r, which gives a hard rim without
// antialiasing. With soft, alpha falls evenly from the centre and is half at r / 2.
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

void Image::fill_ellipse(double cx, double cy, double rx, double ry, RGBA c, bool soft) {
  for (int y = int(std::floor(cy - ry)) - 1; y <= int(cy + ry) + 1; ++y)
    for (int x = int(std::floor(cx - rx)) - 1; x <= int(cx + rx) + 1; ++x) {
      // Dividing by the radii turns the ellipse into a unit circle, so d is 1 on the rim; both
      // radii must be above 0.
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      double d = std::sqrt(dx * dx + dy * dy);
      // One pixel of antialiasing at the rim.
      double edge = std::clamp((1 - d) * std::min(rx, ry) + 0.5, 0.0, 1.0);
      if (edge <= 0) continue;
      double a = edge * (soft ? std::clamp(1 - d, 0.0, 1.0) : 1.0);
      RGBA cc = c;
      cc.a = uint8_t(std::lround(c.a * a));
      if (cc.a) blend(x, y, cc);
    }
}

void Image::fill_polygon(const std::vector<std::pair<double, double>>& pts, RGBA c) {
  if (pts.size() < 3) return;
  double x0 = pts[0].first, x1 = x0, y0 = pts[0].second, y1 = y0;
  for (auto [x, y] : pts)
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  // Even-odd test: each edge crossed to the right of the point flips the answer, so an area
  // covered twice is a hole. The comparison of the two ends counts a shared corner once and skips
  // level edges, which keeps the divisor from being 0.
  auto inside = [&](double px, double py) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      auto [xi, yi] = pts[i];
      auto [xj, yj] = pts[j];
      if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
  // 4 x 4 samples per pixel give the coverage.
  for (int y = int(std::floor(y0)); y <= int(std::ceil(y1)); ++y)
    for (int x = int(std::floor(x0)); x <= int(std::ceil(x1)); ++x) {
      int n = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) n += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
      if (!n) continue;
      RGBA cc = c;
      // 8 hits of 16 turn alpha 255 into 128.
      cc.a = uint8_t(std::lround(c.a * n / 16.0));
      blend(x, y, cc);
    }
}

// Measures from the pixel centre to the nearest point of the segment. Holding t within 0 to 1
// gives round ends, and a line of no length becomes a dot. With width 2, alpha is half at distance
// 1 and gone at 1.5.
void Image::draw_line(double x0, double y0, double x1, double y1, double width, RGBA c) {
  double r = width / 2, dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = int(std::floor(std::min(y0, y1) - r)) - 1; y <= int(std::max(y0, y1) + r) + 1; ++y)
    for (int x = int(std::floor(std::min(x0, x1) - r)) - 1; x <= int(std::max(x0, x1) + r) + 1;
         ++x) {
      double px = x + 0.5, py = y + 0.5;
      double t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0) : 0;
      double d = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
      double a = std::clamp(r - d + 0.5, 0.0, 1.0);
      if (a <= 0) continue;
      RGBA cc = c;
      cc.a = uint8_t(std::lround(c.a * a));
      blend(x, y, cc);
    }
}

namespace {

struct Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool ok = false;
};

// Each file is read once, and a failed load is remembered too. The reference holds only until a
// call adds another font, as the cache may then move its entries.
const Font& font(const std::string& file) {
  static std::vector<std::pair<std::string, Font>> cache;
  for (auto& [name, f] : cache)
    if (name == file) return f;
  Font f;
  std::ifstream in("/usr/share/fonts/truetype/dejavu/" + file, std::ios::binary);
  f.data.assign(std::istreambuf_iterator<char>(in), {});
  f.ok = !f.data.empty() && stbtt_InitFont(&f.info, f.data.data(), 0);
  // The font info points into the bytes of data. Moving the vector keeps that memory in place,
  // while a copy would still point at the old one.
  cache.emplace_back(file, std::move(f));
  return cache.back().second;
}

std::vector<int> utf8_codepoints(const std::string& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = s[i];
    // The lead byte tells the length, and the mask below keeps its payload bits: C3 A9 gives 3,
    // then 3 << 6 | 0x29 = 0xE9. A sequence cut off by the end of the string uses the bytes it
    // has.
    int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    int cp = n == 1 ? b : b & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = cp << 6 | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

}  // namespace

// Measures the whole text first, because centring and right alignment need the width before the
// first glyph is placed. y is the baseline. Returns the width, or -1 with nothing drawn if the
// font did not load.
double Image::draw_text(const std::string& utf8, double x, double y, double px, RGBA c,
                        const std::string& font_file, int align) {
  const Font& f = font(font_file);
  if (!f.ok) return -1;
  float scale = stbtt_ScaleForPixelHeight(&f.info, float(px));
  auto cps = utf8_codepoints(utf8);
  double width = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&f.info, cps[i], &adv, &lsb);
    width += adv * scale;
    if (i + 1 < cps.size())
      width += scale * stbtt_GetCodepointKernAdvance(&f.info, cps[i], cps[i + 1]);
  }
  double pen = align < 0 ? x : align == 0 ? x - width / 2 : x - width;
  for (size_t i = 0; i < cps.size(); ++i) {
    int adv, lsb, x0, y0, x1, y1;
    stbtt_GetCodepointHMetrics(&f.info, cps[i], &adv, &lsb);
    // The fraction of the pen position goes to the rasteriser and the whole part to the pixel
    // offset: a pen at 10.3 draws from column 10 with a shift of 0.3.
    float fx = float(pen - std::floor(pen));
    stbtt_GetCodepointBitmapBoxSubpixel(&f.info, cps[i], scale, scale, fx, 0, &x0, &y0, &x1, &y1);
    int gw = x1 - x0, gh = y1 - y0;
    // A space has an empty box and just moves the pen.
    if (gw > 0 && gh > 0) {
      std::vector<unsigned char> bm(size_t(gw) * gh);
      stbtt_MakeCodepointBitmapSubpixel(&f.info, bm.data(), gw, gh, gw, scale, scale, fx, 0,
                                        cps[i]);
      int ox = int(std::floor(pen)) + x0, oy = int(std::lround(y)) + y0;
      for (int yy = 0; yy < gh; ++yy)
        for (int xx = 0; xx < gw; ++xx) {
          int a = bm[size_t(yy) * gw + xx];
          if (!a) continue;
          RGBA cc = c;
          cc.a = uint8_t(c.a * a / 255);
          blend(ox + xx, oy + yy, cc);
        }
    }
    // The pen must advance by the same amounts as in the measuring loop, or the aligned text would
    // be off.
    pen += adv * scale;
    if (i + 1 < cps.size())
      pen += scale * stbtt_GetCodepointKernAdvance(&f.info, cps[i], cps[i + 1]);
  }
  return width;
}

void Image::blur(int radius) {
  if (radius <= 0) return;
  std::vector<double> buf(px_.size());
  for (size_t i = 0; i < px_.size(); ++i) buf[i] = px_[i];
  // Blur premultiplied colour so transparent pixels do not darken edges.
  for (size_t i = 0; i < buf.size(); i += 4)
    for (int k = 0; k < 3; ++k) buf[i + k] *= buf[i + 3] / 255.0;
  std::vector<double> tmp(buf.size());
  auto at = [&](int x, int y, bool& ok) -> size_t {
    ok = true;
    if (wrap_)
      x = ((x % w_) + w_) % w_, y = ((y % h_) + h_) % h_;
    else if (x < 0 || y < 0 || x >= w_ || y >= h_)
      ok = false;
    // The clamp keeps the index legal for a position outside; the caller skips that sample because
    // ok is false.
    return (size_t(std::clamp(y, 0, h_ - 1)) * w_ + std::clamp(x, 0, w_ - 1)) * 4;
  };
  // Three box blurs in each direction, taken in turn, come close to a Gaussian.
  for (int pass = 0; pass < 6; ++pass) {
    bool horiz = pass % 2 == 0;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        double sum[4] = {0, 0, 0, 0};
        for (int d = -radius; d <= radius; ++d) {
          bool ok;
          size_t j = horiz ? at(x + d, y, ok) : at(x, y + d, ok);
          if (!ok) continue;
          for (int k = 0; k < 4; ++k) sum[k] += buf[j + k];
        }
        size_t i = (size_t(y) * w_ + x) * 4;
        // The divisor stays the full width even where samples were skipped, so without wrapping
        // the outside counts as transparent and the borders fade.
        for (int k = 0; k < 4; ++k) tmp[i + k] = sum[k] / (2 * radius + 1);
      }
    buf.swap(tmp);
  }
  // Divides the alpha out of the colour again; a pixel with no alpha left becomes black instead of
  // dividing by 0.
  for (size_t i = 0; i < px_.size(); i += 4) {
    double a = buf[i + 3];
    for (int k = 0; k < 3; ++k)
      px_[i + k] = uint8_t(std::clamp(std::lround(a > 0 ? buf[i + k] * 255.0 / a : 0.0), 0L, 255L));
    px_[i + 3] = uint8_t(std::clamp(std::lround(a), 0L, 255L));
  }
}

// Gives each pixel the strongest alpha found within a disc around it, in colour c, then draws the
// original on top. The size does not grow, so the picture needs a clear margin of radius pixels
// for a complete outline.
Image Image::outlined(RGBA c, int radius) const {
  Image out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      int best = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          if (dx * dx + dy * dy > radius * radius) continue;
          int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= w_ || yy >= h_) continue;
          best = std::max(best, int(px_[(size_t(yy) * w_ + xx) * 4 + 3]));
        }
      RGBA o = c;
      o.a = uint8_t(c.a * best / 255);
      out.set(x, y, o);
    }
  out.draw_image(*this, 0, 0);
  return out;
}

// alpha scales the source and must lie within 0 to 1, or the result would not fit a byte.
void Image::draw_image(const Image& src, int x, int y, double alpha) {
  for (int yy = 0; yy < src.height(); ++yy)
    for (int xx = 0; xx < src.width(); ++xx) {
      RGBA c = src.get(xx, yy);
      c.a = uint8_t(std::lround(c.a * alpha));
      if (c.a) blend(x + xx, y + yy, c);
    }
}

bool Image::save_png(const std::string& path) const {
  return stbi_write_png(path.c_str(), w_, h_, 4, px_.data(), w_ * 4) != 0;
}

Noise::Noise(uint32_t seed) : seed_(seed) {}

// Hashes the seed and the grid point to a value in [0, 1), so equal input gives equal noise
// without a stored table. Unsigned arithmetic makes overflow and negative coordinates well
// defined.
double Noise::lattice(int x, int y) const {
  uint32_t h = seed_ * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return (h & 0xFFFFFF) / double(0x1000000);
}

// Blends the values at the four grid corners around the point. With a period the corners wrap, so
// the pattern tiles: at period 8, x = 7.5 lies between columns 7 and 0.
double Noise::at(double x, double y, int period) const {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  double fx = x - x0, fy = y - y0;
  auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
  // This curve is flat at 0 and 1, which hides creases along the grid lines.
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
    // The period doubles with the coordinates, so the finer layers tile over the same area; a
    // period of 0 stays 0 and never wraps.
    x *= 2, y *= 2, period *= 2;
  }
  // Dividing by the summed weights keeps the range of a single layer: three octaves at falloff 0.5
  // weigh 1.75. At least one octave is needed.
  return sum / norm;
}

}  // namespace assetgen
