#pragma once
// The two gate shadow quads share their writing: six corners at z 0 facing
// up, black at alpha 0.5.
#include <array>

#include "engine/model.hpp"

namespace gate_shadow {

struct Corner {
  double x, y, u, v;
};

inline model write(const std::array<Corner, 6>& corners) {
  model m = d3d_model_create_2();
  d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 1), prim_triangle_list);
  for (const Corner& c : corners)
    d3d_model_vertex_normal_texture_color_2(m, c.x, c.y, 0, 0, 0, 1, c.u, c.v, 0, 0.5);
  d3d_model_primitive_end_2(m);
  return m;
}

}  // namespace gate_shadow
