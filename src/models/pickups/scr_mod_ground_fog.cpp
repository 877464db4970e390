// The ground fog: eleven unit sheets stacked from z 0 to 1, lowest first,
// so that seen from above each blends over those below it. Every vertex
// samples the fog image's top-left corner.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"

namespace {

model build(const std::vector<double>&) {
  model m = d3d_model_create_2();
  global.mod_ground_fog = m;
  d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 0), prim_triangle_list);
  const double corners[6][2] = {{0.5, 0.5},   {-0.5, 0.5}, {-0.5, -0.5},
                                {-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}};
  for (int k = 0; k <= 10; ++k)
    for (auto& c : corners) d3d_model_vertex_texture_2(m, c[0], c[1], k / 10.0, 0, 0);
  d3d_model_primitive_end_2(m);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_ground_fog", "pickups", build, "txt_snow_fog", prim_triangle_list});

}  // namespace
