#pragma once
// Flat shapes and images, drawn at z 0 under the current transform and
// projection (overlay pixels, or world units under a 3D transform). Colours
// are 0xBBGGRR with an alpha from 0 to 1. Shapes are unlit and show from
// both sides.
#include <cstdint>

namespace rt::render {

struct Paint {
  uint32_t colour = 0xFFFFFF;
  double alpha = 1;
};

void shape_rectangle(double x1, double y1, double x2, double y2, bool outline, Paint p);
// Corners rounded with radius r (clamped to half the shorter side).
void shape_round_rectangle(double x1, double y1, double x2, double y2, double r, bool outline,
                           Paint p);
// The rim of a rounded rectangle (corners clamped as above, r above 0):
// quarter circles of 9 points each, from the top right corner round through
// the top left, as x, y pairs.
struct RoundRim {
  static constexpr int points = 36;
  double xy[points * 2];
};
void round_rectangle_rim(double x1, double y1, double x2, double y2, double r, RoundRim& rim);
void shape_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline,
                    Paint p);
void shape_circle(double x, double y, double r, bool outline, Paint p, int segments = 32);
void shape_line(double x1, double y1, double x2, double y2, double width, Paint p);

// An image with its origin (ox, oy, in image pixels) placed at (x, y),
// scaled and turned counterclockwise on the screen by `angle` degrees.
void image_draw(int tex, double x, double y, double ox, double oy, double xscale, double yscale,
                double angle, Paint p);
// An image stretched over the box from (x, y), w by h.
void image_draw_stretched(int tex, double x, double y, double w, double h, Paint p);

}  // namespace rt::render
