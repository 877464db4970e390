#pragma once
// How obj_pyramid lays its shade overlays over the turned body. The light
// never turns, so the main overlay is drawn unturned and moved by one unit
// (scaled) where a quarter turn moves the off-centre footprint.

// Offset of the main overlay, in model units (multiply by image_xscale and
// image_yscale), from the instance's image_angle rounded to whole degrees.
struct PyramidShadeOffset {
  double xo = 0, yo = 0;
};
PyramidShadeOffset pyramid_shade_offset(double image_angle);

// Whether the door-block overlay is drawn: when the door looks toward
// world -y or -x.
bool pyramid_door_shaded(double image_angle);
