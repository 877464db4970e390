/*
 * Builds flat shapes and images as short vertex lists and hands them to draw_vertices. Filled
 * shapes and images go out in one call from a single shared vertex buffer. Outlines first gather
 * their points in a separate list, then outline_path sends each edge through shape_line as its own
 * quad. That separation matters, because shape_line clears and refills the shared buffer for every
 * edge.
 */
#include "runtime/render/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/render/renderer.hpp"

namespace rt::render {
namespace {

constexpr double kPi = 3.14159265358979323846;

Vertex at(double x, double y, Paint p, double u = 0, double v = 0) {
  Vertex w;
  w.x = static_cast<float>(x), w.y = static_cast<float>(y), w.z = 0;
  w.u = static_cast<float>(u), w.v = static_cast<float>(v);
  // Red sits in the low byte, so 0x0000FF gives r = 255 with g and b at 0.
  w.r = p.colour & 0xFF, w.g = (p.colour >> 8) & 0xFF, w.b = (p.colour >> 16) & 0xFF;
  w.a = static_cast<uint8_t>(std::lround(std::clamp(p.alpha, 0.0, 1.0) * 255));
  return w;
}

// Reused so that steady drawing allocates nothing.
std::vector<Vertex>& buf() {
  // One buffer serves every caller, so a reference from here holds its vertices only until the
  // next call. Finish and draw one shape before starting another.
  static std::vector<Vertex> b;
  b.clear();
  return b;
}

// A closed outline as a strip of quads one pixel wide, centred on the path.
void outline_path(const std::vector<double>& xy, Paint p) {
  if (xy.size() < 4) return;
  size_t n = xy.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    // The modulo joins the last point back to the first, so callers must not repeat the starting
    // point.
    size_t j = (i + 1) % n;
    shape_line(xy[i * 2], xy[i * 2 + 1], xy[j * 2], xy[j * 2 + 1], 1, p);
  }
}

}  // namespace

void shape_rectangle(double x1, double y1, double x2, double y2, bool outline, Paint p) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (outline) {
    static std::vector<double> box;
    // Moved in by half a pixel so the one pixel lines stay inside the box: for x from 0 to 10 the
    // side lines centre on 0.5 and 9.5, covering 0 to 1 and 9 to 10.
    box = {x1 + 0.5, y1 + 0.5, x2 - 0.5, y1 + 0.5, x2 - 0.5, y2 - 0.5, x1 + 0.5, y2 - 0.5};
    outline_path(box, p);
    return;
  }
  auto& b = buf();
  b.push_back(at(x1, y1, p));
  b.push_back(at(x2, y1, p));
  b.push_back(at(x2, y2, p));
  b.push_back(at(x1, y2, p));
  draw_vertices(6, b.data(), 4, -1);
}

void shape_round_rectangle(double x1, double y1, double x2, double y2, double r, bool outline,
                           Paint p) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  r = std::clamp(r, 0.0, std::min(x2 - x1, y2 - y1) / 2);
  // A negative radius, or a box with no width or height, also ends up here after the clamp.
  if (r <= 0) return shape_rectangle(x1, y1, x2, y2, outline, p);
  static RoundRim rim;
  round_rectangle_rim(x1, y1, x2, y2, r, rim);
  if (outline) {
    static std::vector<double> path;
    path.assign(rim.xy, rim.xy + RoundRim::points * 2);
    return outline_path(path, p);
  }
  auto& b = buf();
  b.push_back(at((x1 + x2) / 2, (y1 + y2) / 2, p));
  for (int i = 0; i < RoundRim::points; ++i) b.push_back(at(rim.xy[i * 2], rim.xy[i * 2 + 1], p));
  // The first rim point again, to close the gap between the last corner and the first.
  b.push_back(at(rim.xy[0], rim.xy[1], p));
  draw_vertices(6, b.data(), static_cast<int>(b.size()), -1);
}

void round_rectangle_rim(double x1, double y1, double x2, double y2, double r, RoundRim& rim) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  r = std::clamp(r, 0.0, std::min(x2 - x1, y2 - y1) / 2);
  // Four quarter circles joined by the straight sides.
  const int per = 8;
  // Arc centres in the order top right, top left, bottom left, bottom right, matching the quarter
  // turn that c selects below.
  const double cx[4] = {x2 - r, x1 + r, x1 + r, x2 - r};
  const double cy[4] = {y1 + r, y1 + r, y2 - r, y2 - r};
  int i = 0;
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k <= per; ++k) {
      // Both ends of each quarter are included, so 4 corners of per + 1 points fill
      // RoundRim::points exactly; change the two together. For c = 1, k = 4 the angle is 135
      // degrees.
      double a = (c * 90.0 + k * 90.0 / per) * kPi / 180;
      rim.xy[i++] = cx[c] + r * std::cos(a);
      // Sine is subtracted because y grows downwards, so 90 degrees lands on the top edge.
      rim.xy[i++] = cy[c] - r * std::sin(a);
    }
}

void shape_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline,
                    Paint p) {
  if (outline) {
    static std::vector<double> tri;
    tri = {x1, y1, x2, y2, x3, y3};
    return outline_path(tri, p);
  }
  auto& b = buf();
  b.push_back(at(x1, y1, p));
  b.push_back(at(x2, y2, p));
  b.push_back(at(x3, y3, p));
  draw_vertices(4, b.data(), 3, -1);
}

void shape_circle(double x, double y, double r, bool outline, Paint p, int segments) {
  segments = std::clamp(segments, 4, 256);
  static std::vector<double> rim;
  rim.clear();
  for (int k = 0; k < segments; ++k) {
    double a = 2 * kPi * k / segments;
    rim.push_back(x + r * std::cos(a));
    rim.push_back(y - r * std::sin(a));
  }
  if (outline) return outline_path(rim, p);
  auto& b = buf();
  b.push_back(at(x, y, p));
  // Runs one step past the last segment; the modulo then picks rim point 0 again and closes the
  // circle.
  for (int k = 0; k <= segments; ++k)
    b.push_back(at(rim[(k % segments) * 2], rim[(k % segments) * 2 + 1], p));
  draw_vertices(6, b.data(), static_cast<int>(b.size()), -1);
}

void shape_line(double x1, double y1, double x2, double y2, double width, Paint p) {
  double dx = x2 - x1, dy = y2 - y1;
  double len = std::sqrt(dx * dx + dy * dy);
  // A line without length has no direction, and dividing by len below would fail.
  if (len <= 0) return;
  // Half the width along the normal: from (0, 0) to (10, 0) at width 2 this is (0, 1), so the quad
  // spans y from -1 to 1.
  double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  auto& b = buf();
  b.push_back(at(x1 + nx, y1 + ny, p));
  b.push_back(at(x2 + nx, y2 + ny, p));
  b.push_back(at(x2 - nx, y2 - ny, p));
  b.push_back(at(x1 - nx, y1 - ny, p));
  draw_vertices(6, b.data(), 4, -1);
}

void image_draw(int tex, double x, double y, double ox, double oy, double xscale, double yscale,
                double angle, Paint p) {
  double w = texture_width(tex), h = texture_height(tex);
  // Without a usable size the quad becomes 1 by 1, so the scales alone set its extent.
  if (w <= 0 || h <= 0) w = h = 1;
  double a = angle * kPi / 180, ca = std::cos(a), sa = std::sin(a);
  // Local (lx, ly), y down, turned counterclockwise as seen on the screen.
  auto place = [&](double lx, double ly, double u, double v) {
    // The origin is taken off before scaling, which keeps it fixed at (x, y) whatever the scale or
    // angle.
    lx = (lx - ox) * xscale, ly = (ly - oy) * yscale;
    // At 90 degrees a local (10, 0) goes to (x, y - 10), straight up on the screen.
    return at(x + lx * ca + ly * sa, y - lx * sa + ly * ca, p, u, v);
  };
  auto& b = buf();
  b.push_back(place(0, 0, 0, 0));
  b.push_back(place(w, 0, 1, 0));
  b.push_back(place(w, h, 1, 1));
  b.push_back(place(0, h, 0, 1));
  draw_vertices(6, b.data(), 4, tex);
}

void image_draw_stretched(int tex, double x, double y, double w, double h, Paint p) {
  auto& b = buf();
  // Texture corners stay tied to their vertices, so a negative w or h mirrors the image across (x,
  // y).
  b.push_back(at(x, y, p, 0, 0));
  b.push_back(at(x + w, y, p, 1, 0));
  b.push_back(at(x + w, y + h, p, 1, 1));
  b.push_back(at(x, y + h, p, 0, 1));
  draw_vertices(6, b.data(), 4, tex);
}

}  // namespace rt::render
