// The check marker: an L of two bars turned 45 degrees, green over dark green.
#include <cmath>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/pickups/marker_layers.hpp"

namespace {

// Arm frame (u across the long arm, v along it) to the model.
geo::Corner at(double u, double v) {
  const double r = std::sqrt(0.5);
  geo::Corner c;
  c.p = {(u - v) * r, (u + v) * r, 2};
  c.n = {0, 0, 1};
  c.colour = 47872;
  return c;
}

model build(const std::vector<double>&) {
  auto A = at(0, -17), B = at(9, -17), C = at(9, 13), D = at(0, 4), E = at(-12, 13), F = at(-12, 4);
  geo::TriList list;
  list.add(A, B, C);
  list.add(C, D, A);
  list.add(E, F, C);
  list.add(D, C, F);
  markers::add_dark_layer(list, 25600);
  global.mod_CHECK = geo::write_model(list, geo::Writer::normal_color);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_CHECK", "pickups", build, "txt_white", prim_triangle_list});

}  // namespace
