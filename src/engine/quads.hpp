#pragma once
// Floor and wall quads: one four-corner fan each, with a repeating texture.
// White at alpha 1 is written without colours; a floor at alpha -1 is a
// legacy quad that takes the draw colour and alpha when it is drawn (drawn
// with d3d_legacy_model_draw, freed with d3d_legacy_model_free).
#include "engine/model.hpp"

// Corners (x1, y1) and (x2, y2); z1 is the height at x1, z2 at x2. u runs
// from 0 at x1 to hrepeat at x2, v from 0 at y1 to vrepeat at y2.
model d3d_create_floor(double x1, double y1, double z1, double x2, double y2, double z2,
                       double hrepeat, double vrepeat, double colour, double alpha);
// Upright from ground point a to b, between heights zb and zt. With zt
// above zb it faces the direction a->b turned by +90 degrees.
model d3d_create_wall(double xa, double ya, double zb, double xb, double yb, double zt, double ub,
                      double vt, double ua, double vb, double colour, double alpha);
