// The pyramid's door-block overlay: one translucent black quad just over
// the lintel, drawn when the door looks toward the shade.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

void scr_mod_pyramid_shadow_2() {
  TriList l;
  quad(l, C({-1.52, 8, 1.52}), C({1.52, 8, 1.52}), C({1.52, 10.02, 1.52}), C({-1.52, 10.02, 1.52}),
       {0, 0, 1});
  l.set_colour(0, 0.5);
  l.smooth_normals();
  global.mod_pyramid_shadow_2 = geo::write_model(l, geo::Writer::normal_color);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_pyramid_shadow_2();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_pyramid_shadow_2", "buildings", run, "txt_white",
                       prim_triangle_list});
}  // namespace
