// The ring marker: sixteen segments between radii 16 and 8.748, a very
// shallow cone, blue over dark blue.
#include <cmath>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/pickups/marker_layers.hpp"

namespace {

geo::Corner at(int k, bool outer) {
  // Angles run from +y toward +x.
  double a = geo::rad(22.5 * (k % 16));
  double r = outer ? 16 : 8.748;
  geo::Corner c;
  c.p = {r * std::sin(a), r * std::cos(a), outer ? 2 : 1.979};
  c.colour = 16711680;
  return c;
}

model build(const std::vector<double>&) {
  geo::TriList list;
  for (int k = 0; k < 16; ++k) {
    list.add(at(k, true), at(k, false), at(k + 1, true), 0);
    list.add(at(k, false), at(k + 1, false), at(k + 1, true), 0);
  }
  list.smooth_normals();
  markers::add_dark_layer(list, 5963776);
  global.mod_O = geo::write_model(list, geo::Writer::normal_color);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_O", "pickups", build, "txt_white", prim_triangle_list});

}  // namespace
