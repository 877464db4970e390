// The route over the room map: walls and bodies dark, standing hazards red,
// gates violet, slow ground tinted; the dog's way in white, where it
// waited in yellow rings, where it died in red crosses.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bot.hpp"
#include "runtime/render/renderer.hpp"

namespace bot {
namespace {

// Paints a run into an RGBA buffer and writes it as a PNG. write_picture lays the ground first,
// from a ready picture if one can be read or else cell by cell from the grid, then draws the
// trail, waits, deaths, couch, missed points and both ends, so later marks cover earlier ones. The
// shape helpers take room units, turn them into pixels with at, and plot through put, which drops
// whatever falls outside the picture.
constexpr int kPx = 2;  // pixels per cell: one pixel for 4 units

struct Canvas {
  int w, h;
  std::vector<std::uint8_t> px;
  // Starts as opaque white, which stays visible wherever a smaller base picture does not reach.
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_ * 4, 255) {}
  void put(int x, int y, unsigned rgb, double a = 1) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    const double c[3] = {double((rgb >> 16) & 255), double((rgb >> 8) & 255), double(rgb & 255)};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(p[i] * (1 - a) + c[i] * a);
    p[3] = 255;
  }
  // Room units to pixels.
  static int at(double u) { return static_cast<int>(std::floor(u / kCell * kPx)); }
  void dot(double x, double y, double r, unsigned rgb) {
    // A radius of 14 units is 3.5 pixels, cut to 3; the floor of 1 keeps tiny dots visible.
    const int cx = at(x), cy = at(y), pr = std::max(1, static_cast<int>(r / kCell * kPx));
    for (int yy = -pr; yy <= pr; ++yy)
      for (int xx = -pr; xx <= pr; ++xx)
        if (xx * xx + yy * yy <= pr * pr) put(cx + xx, cy + yy, rgb);
  }
  void ring(double x, double y, double r, unsigned rgb) {
    const int cx = at(x), cy = at(y);
    const double pr = r / kCell * kPx;
    for (int k = 0; k < 64; ++k) {
      const double a = k * 6.2831853 / 64;
      put(cx + static_cast<int>(std::lround(pr * std::cos(a))),
          cy + static_cast<int>(std::lround(pr * std::sin(a))), rgb);
    }
  }
  void line(Point a, Point b, unsigned rgb) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // Samples lie less than 4 units apart, one pixel, so the line has no gaps; at least one step
    // avoids dividing by zero when both ends coincide.
    const int n = std::max(1, static_cast<int>(len / 2));
    for (int i = 0; i <= n; ++i) {
      const double t = static_cast<double>(i) / n;
      put(at(a.x + (b.x - a.x) * t), at(a.y + (b.y - a.y) * t), rgb);
    }
  }
};

}  // namespace

bool write_picture(const std::string& path, const Grid& g, const Result& r,
                   const std::string& base, std::string& error) {
  // The product is taken in double so that a huge grid cannot overflow int before the limit of 64
  // million pixels is tested.
  if (g.nx <= 0 || g.ny <= 0 || static_cast<double>(g.nx) * g.ny * kPx * kPx > 64e6) {
    error = "no picture of this room";
    return false;
  }
  Canvas c(g.nx * kPx, g.ny * kPx);
  // Over room_map's drawing of the room when there is one (at 4 units a
  // pixel, as here), else over the autoplayer's own map.
  std::vector<std::uint8_t> under;
  int uw = 0, uh = 0;
  if (!base.empty() && rt::render::read_png(base, under, uw, uh)) {
    // Copies only the part both pictures share, aligned at the top left, so a base of another size
    // is never read or written out of bounds.
    for (int y = 0; y < std::min(uh, c.h); ++y)
      for (int x = 0; x < std::min(uw, c.w); ++x)
        for (int k = 0; k < 4; ++k)
          c.px[(static_cast<std::size_t>(y) * c.w + x) * 4 + k] =
              under[(static_cast<std::size_t>(y) * uw + x) * 4 + k];
  }
  // A loaded base picture skips this loop altogether. Later tests win: a hazard hides a solid
  // cell, and a gate hides both.
  for (int i = 0; i < g.nx * g.ny && under.empty(); ++i) {
    unsigned col = 0x6f9a55;
    if (g.cost[i] > 1.3f) col = 0x56803f;
    if (g.solid[i]) col = 0x23331c;
    if (g.hazard[i]) col = 0xd03020;
    for (const GateCells& gc : g.gates)
      if (std::find(gc.cells.begin(), gc.cells.end(), i) != gc.cells.end())
        col = gc.open ? 0xb090d0 : 0x7030a0;
    const int cx = (i % g.nx) * kPx, cy = (i / g.nx) * kPx;
    for (int y = 0; y < kPx; ++y)
      for (int x = 0; x < kPx; ++x) c.put(cx + x, cy + y, col);
  }
  for (std::size_t i = 1; i < r.trail.size(); ++i) c.line(r.trail[i - 1], r.trail[i], 0xffffff);
  for (const Point& w : r.waits) {
    c.ring(w.x, w.y, 14, 0xffe000);
    c.ring(w.x, w.y, 15, 0xffe000);
  }
  for (int k : r.deaths_at) {
    // A death is stored as an index into the trail; one that points outside it has no position to
    // mark.
    if (k < 0 || static_cast<std::size_t>(k) >= r.trail.size()) continue;
    const Point p = r.trail[k];
    c.line({p.x - 12, p.y - 12}, {p.x + 12, p.y + 12}, 0xff2020);
    c.line({p.x - 12, p.y + 12}, {p.x + 12, p.y - 12}, 0xff2020);
  }
  c.dot(r.couch.x, r.couch.y, 14, 0x2050d0);
  for (const Point& m : r.missed) c.dot(m.x, m.y, 8, 0xff00ff);
  if (!r.trail.empty()) {
    c.dot(r.trail.front().x, r.trail.front().y, 10, 0x10c010);
    c.dot(r.trail.back().x, r.trail.back().y, 10, r.finished ? 0x2050d0 : 0xff2020);
  }
  if (!rt::render::write_png(path, c.px.data(), c.w, c.h)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace bot
