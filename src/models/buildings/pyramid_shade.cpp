/*
 * Works out a pyramid's overlay shift and door shading from its angle alone.
 */
#include "models/buildings/pyramid_shade.hpp"

#include <cmath>

PyramidShadeOffset pyramid_shade_offset(double image_angle) {
  // Rounded so that a turn of 89.7 still matches 90 below.
  long a = std::lround(image_angle);
  if (a == 90) return {0, -1};
  if (a == 180) return {-1, -1};
  if (a == 270 || a == -90) return {-1, 0};
  return {};
}

bool pyramid_door_shaded(double image_angle) {
  // The bounds are exclusive: 135 leaves the door unshaded, 136 shades it.
  return (image_angle > 135 && image_angle < 315) || (image_angle > -235 && image_angle < -45);
}
