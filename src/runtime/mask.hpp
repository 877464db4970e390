#pragma once
// Collision masks: a rectangle in the type's own frame that the instance's
// scale and turn carry into the room, or none. Overlap means a shared area
// of more than zero; boxes that only touch along an edge do not overlap.
namespace rt {

// An axis-aligned box, left <= right, top <= bottom.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  bool contains(double px, double py) const {
    return px >= left && px < right && py >= top && py < bottom;
  }
};

// A rectangle turned by an angle: centre, half sizes and unit axes.
struct OrientedBox {
  double cx = 0, cy = 0;
  double hw = 0, hh = 0;  // half width along ux, half height along uy
  double ux = 1, uy = 0;  // the box's own x axis in the room
  double vx = 0, vy = 1;  // the box's own y axis in the room
  bool valid = false;     // false: no mask

  Box bounds() const;
  bool overlaps(const OrientedBox& o) const;
  bool overlaps_circle(double px, double py, double r) const;
  bool overlaps_box(const Box& b) const;
  bool contains(double px, double py) const;
};

struct Mask {
  bool none = true;
  // The rectangle relative to the instance's origin, before scale and turn.
  double left = 0, top = 0, right = 0, bottom = 0;

  static Mask rect(double left, double top, double right, double bottom) {
    return Mask{false, left, top, right, bottom};
  }
  // A w x h rectangle with the origin at (ox, oy) inside it.
  static Mask sized(double w, double h, double ox = 0, double oy = 0) {
    return Mask{false, -ox, -oy, w - ox, h - oy};
  }
  static Mask empty() { return Mask{}; }
  bool operator==(const Mask&) const = default;

  // The mask placed at (x, y) with scales and turn (degrees, counter-clockwise on screen).
  OrientedBox place(double x, double y, double xscale, double yscale, double angle) const;
};

// The gap between two boxes, 0 when they touch or overlap.
double box_gap(const Box& a, const Box& b);

}  // namespace rt
