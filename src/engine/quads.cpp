/*
 * Builds floors and walls as four-corner triangle fans. Both functions only lay out the corners;
 * build_quad writes them, except for a floor with alpha -1, which goes through the legacy model
 * calls.
 */
#include "engine/quads.hpp"

namespace {

struct Corner {
  double x, y, z, u, v;
};

// The corners are written in array order, so the caller's order sets the winding.
model build_quad(const Corner (&c)[4], double colour, double alpha) {
  model m = d3d_model_create_2();
  d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 0), prim_triangle_fan);
  // Only white at exactly alpha 1 leaves the colour to the writer's filler.
  bool plain = colour == 16777215 && alpha == 1;
  for (const Corner& k : c) {
    if (plain)
      d3d_model_vertex_texture_2(m, k.x, k.y, k.z, k.u, k.v);
    else
      d3d_model_vertex_texture_color_2(m, k.x, k.y, k.z, k.u, k.v, colour, alpha);
  }
  d3d_model_primitive_end_2(m);
  return m;
}

}  // namespace

model d3d_create_floor(double x1, double y1, double z1, double x2, double y2, double z2,
                       double hrepeat, double vrepeat, double colour, double alpha) {
  // The height goes with x alone: both x1 corners take z1 and both x2 corners z2, so the quad
  // slopes along x and stays flat along y.
  const Corner c[4] = {{x2, y2, z2, hrepeat, vrepeat},
                       {x1, y2, z1, 0, vrepeat},
                       {x1, y1, z1, 0, 0},
                       {x2, y1, z2, hrepeat, 0}};
  // Tested before build_quad, which would write -1 as a vertex alpha. The colour argument is not
  // used here.
  if (alpha == -1) {
    model m = d3d_legacy_model_create();
    d3d_legacy_model_primitive_begin(m, prim_triangle_fan);
    for (const Corner& k : c) d3d_legacy_model_vertex_texture(m, k.x, k.y, k.z, k.u, k.v);
    d3d_legacy_model_primitive_end(m);
    return m;
  }
  return build_quad(c, colour, alpha);
}

model d3d_create_wall(double xa, double ya, double zb, double xb, double yb, double zt, double ub,
                      double vt, double ua, double vb, double colour, double alpha) {
  const Corner c[4] = {
      {xa, ya, zb, ua, vb}, {xb, yb, zb, ub, vb}, {xb, yb, zt, ub, vt}, {xa, ya, zt, ua, vt}};
  return build_quad(c, colour, alpha);
}
