// A 96 by 96 textured quad facing up, written as a four-vertex fan; the
// caller keeps it and picks the texture and the scale.
#include "engine/model_scripts.hpp"
#include "models/pickups/generic_quads.hpp"

namespace {

model build(const std::vector<double>&) {
  return scr_mod_generic_floor();
}

POBBEL_REGISTER_MODEL({"scr_mod_generic_floor", "pickups", build, "txt_sparkle",
                       prim_triangle_fan});

}  // namespace

model scr_mod_generic_floor() {
  model m = d3d_model_create_2();
  d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 1), prim_triangle_fan);
  // u and v follow the position: the image's first row lies along y -48.
  d3d_model_vertex_normal_texture_2(m, 48, 48, 0, 0, 0, 1, 1, 1);
  d3d_model_vertex_normal_texture_2(m, -48, 48, 0, 0, 0, 1, 0, 1);
  d3d_model_vertex_normal_texture_2(m, -48, -48, 0, 0, 0, 1, 0, 0);
  d3d_model_vertex_normal_texture_2(m, 48, -48, 0, 0, 0, 1, 1, 0);
  d3d_model_primitive_end_2(m);
  return m;
}
