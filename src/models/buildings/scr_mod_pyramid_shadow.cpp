// The pyramid's main shade overlay: translucent black strips on the -x and
// -y ledges, drawn unturned and unlit over the body with txt_white.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

void scr_mod_pyramid_shadow() {
  TriList l;
  // One band on each ledge of tiers 1..8, as two tilted strips along the -x
  // and -y edges meeting in a mitre; the far ends are cut at 45 degrees.
  for (int n = 1; n <= 8; ++n) {
    double o = n - 9 - 0.01, i = n - 8, zo = n + 0.01, zi = n + 0.1;
    double far_in = 9 - n, far_out = far_in - 1.01;
    // -x strip, then its mirror across x = y.
    quad(l, C({o, o, zo}), C({o, far_out, zo}), C({i, far_in, zi}), C({i, i, zi}), {0, 0, 1});
    quad(l, C({o, o, zo}), C({far_out, o, zo}), C({far_in, i, zi}), C({i, i, zi}), {0, 0, 1});
  }
  l.set_colour(0, 0.5);
  l.smooth_normals();
  global.mod_pyramid_shadow = geo::write_model(l, geo::Writer::normal_color);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_pyramid_shadow();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_pyramid_shadow", "buildings", run, "txt_white",
                       prim_triangle_list});
}  // namespace
