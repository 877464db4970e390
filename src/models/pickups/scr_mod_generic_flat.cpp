// The unit square from the origin to (1, 1), facing up. Written as a
// triangle list whose six vertices also read as a fan over the same square
// (the extra fan triangles have no area), since brick roads draw it as one.
#include "engine/model_scripts.hpp"
#include "models/pickups/generic_quads.hpp"

namespace {

model build(const std::vector<double>&) {
  return scr_mod_generic_flat();
}

POBBEL_REGISTER_MODEL({"scr_mod_generic_flat", "pickups", build, "txt_brick_road",
                       prim_triangle_fan});

}  // namespace

model scr_mod_generic_flat() {
  model m = d3d_model_create_2();
  d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 1), prim_triangle_list);
  const double corners[6][2] = {{1, 1}, {0, 1}, {0, 0}, {0, 0}, {1, 0}, {1, 1}};
  for (auto& c : corners) d3d_model_vertex_normal_texture_2(m, c[0], c[1], 0, 0, 0, 1, c[0], c[1]);
  d3d_model_primitive_end_2(m);
  return m;
}
