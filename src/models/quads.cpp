// The engine's quad builders, listed with the model scripts so that the
// model dump and the contact sheets reach them by name.
#include "engine/model_scripts.hpp"
#include "engine/quads.hpp"

namespace {

double arg(const std::vector<double>& a, size_t i, double fallback) {
  return i < a.size() ? a[i] : fallback;
}

model run_floor(const std::vector<double>& a) {
  return d3d_create_floor(arg(a, 0, 0), arg(a, 1, 0), arg(a, 2, 0), arg(a, 3, 32), arg(a, 4, 32),
                          arg(a, 5, 0), arg(a, 6, 1), arg(a, 7, 1), arg(a, 8, 16777215),
                          arg(a, 9, 1));
}

model run_wall(const std::vector<double>& a) {
  return d3d_create_wall(arg(a, 0, 0), arg(a, 1, 0), arg(a, 2, 0), arg(a, 3, 32), arg(a, 4, 0),
                         arg(a, 5, 32), arg(a, 6, 1), arg(a, 7, 1), arg(a, 8, 0), arg(a, 9, 0),
                         arg(a, 10, 16777215), arg(a, 11, 1));
}

}  // namespace

POBBEL_REGISTER_MODEL({"d3d_create_floor", "quads", run_floor, "txt_white", prim_triangle_fan,
                       {-32, -32, 0, 32, 32, 0, 2, 2, 16777215, 1}});
POBBEL_REGISTER_MODEL({"d3d_create_wall", "quads", run_wall, "txt_white", prim_triangle_fan,
                       {32, 0, 0, -32, 0, 32, 2, 1, 0, 0, 8421504, 1}});
