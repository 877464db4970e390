// The lily pad: a flat disc of eleven sectors with a notch toward 45
// degrees (between +x and -y), drawn with txt_small_cactus.
#include <cmath>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

void scr_mod_lily_pad() {
  TriList l;
  auto rim = [](int k) {
    // Every 30 degrees counterclockwise with y down, so k = 1 is (5.1962, -3).
    double a = geo::rad(30.0 * k);
    Vec3 p{6 * std::cos(a), -6 * std::sin(a), 0};
    return C(p, 0.5 + p.x / 20, 0.5 + p.y / 20);
  };
  for (int k = 2; k < 13; ++k) tri(l, C({0, 0, 0}, 0.5, 0.5), rim(k), rim(k + 1), {0, 0, 1});
  l.flat_normals();
  global.mod_lily_pad = geo::write_model(l, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_lily_pad();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_lily_pad", "waterside", run, "txt_small_cactus",
                       prim_triangle_list});
}  // namespace
