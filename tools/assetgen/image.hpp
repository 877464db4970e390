#pragma once
// A small RGBA canvas for the texture generators, with deterministic noise.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct RGBA {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};
// From 0xRRGGBB, the way artists write colours (not the game's 0xBBGGRR).
RGBA rgb(uint32_t hex, uint8_t a = 255);
RGBA mix(RGBA a, RGBA b, double t);
RGBA shade(RGBA c, double f);  // multiplies r, g, b by f

class Image {
 public:
  Image(int w, int h, RGBA fill = {0, 0, 0, 0});
  int width() const { return w_; }
  int height() const { return h_; }
  RGBA get(int x, int y) const;      // wraps around the edges
  void set(int x, int y, RGBA c);    // ignores pixels outside
  void blend(int x, int y, RGBA c);  // source-over
  void fill(RGBA c);
  // Rectangles in pixels, [x0, x1) by [y0, y1).
  void fill_rect(int x0, int y0, int x1, int y1, RGBA c);
  // Rectangles in texture coordinates (0..1, v downward).
  void fill_uv(double u0, double v0, double u1, double v1, RGBA c);
  void fill_circle(double cx, double cy, double r, RGBA c, bool soft = false);
  // Antialiased shapes, blended source-over; coordinates in pixels.
  void fill_ellipse(double cx, double cy, double rx, double ry, RGBA c, bool soft = false);
  void fill_polygon(const std::vector<std::pair<double, double>>& pts, RGBA c);
  void draw_line(double x0, double y0, double x1, double y1, double width, RGBA c);
  // Text in a DejaVu face from the system's font folder; x is the left,
  // centre or right edge by align (-1, 0, 1), y the baseline. Returns the
  // width drawn, or -1 when the font cannot be read.
  double draw_text(const std::string& utf8, double x, double y, double px, RGBA c,
                   const std::string& font_file = "DejaVuSans-Bold.ttf", int align = 0);
  // Ground and wall textures draw with wrap on, so stamps that cross an
  // edge come back on the other side and the image tiles.
  void set_wrap(bool on) { wrap_ = on; }
  // Separable box blur, three passes (close to a Gaussian); wraps when wrap is on.
  void blur(int radius);
  // A copy whose transparent pixels next to opaque ones take the colour c:
  // the dark cartoon outline of sprites and logos.
  Image outlined(RGBA c, int radius) const;
  // Draws another image over this one, source-over, at (x, y).
  void draw_image(const Image& src, int x, int y, double alpha = 1.0);
  bool save_png(const std::string& path) const;
  const std::vector<uint8_t>& data() const { return px_; }

 private:
  int w_, h_;
  bool wrap_ = false;
  std::vector<uint8_t> px_;
};

// Deterministic value noise in [0, 1), tileable with the given period.
class Noise {
 public:
  explicit Noise(uint32_t seed);
  double at(double x, double y, int period) const;
  // Sum of octaves, tileable over `period` at the base frequency.
  double fractal(double x, double y, int period, int octaves, double falloff = 0.5) const;

 private:
  double lattice(int x, int y) const;
  uint32_t seed_;
};

}  // namespace assetgen
