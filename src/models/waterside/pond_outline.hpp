#pragma once
// The pond's shared outline: ten spokes with an outer, a crest and an inner
// (rim) point. Spoke 9 has no inner point of its own; spoke 10's serves.
#include "models/buildings/shape_kit.hpp"

namespace pond {

struct Spoke {
  double ox, oy;  // outer, on the ground
  double cx, cy;  // crest, z 1
  double ix, iy;  // inner, the water line at z 0.5
};

inline constexpr Spoke kSpokes[10] = {
    {24, -2, 22, 0, 19, 1},    {21, -14.5, 19, -12.5, 17, -11.5}, {14, -19.5, 12, -18.5, 10, -17.5},
    {10, -25, 8, -23, 7, -22}, {-16, -28, -16, -26, -15, -24},    {-25, -12, -22, -12, -19, -12},
    {-19, 7, -18, 5, -16, 3},  {-4, 15, -3, 13, -1, 11},          {15, 17, 15, 14, 16, 11},
    {23, 13, 20, 12, 16, 11},
};

// Bank and basin share one top-down picture: about 1/51 texture per unit.
inline kit::Corner ground(double x, double y, double z) {
  return kit::C({x, y, z}, 0.0196 * x + 0.4825, 0.0196 * y + 0.6664);
}

}  // namespace pond
