// The fan's rotor: four pitched blades about the spin axis y 0, z 13. The
// hub square between their roots is left open.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/hazards/fan_parts.hpp"
#include "models/hazards/hazard_models.hpp"

namespace {
using geo::Vec3;

struct BladeCorner {
  double t, r, x;
};
// Root, shoulder and tip; the -t edge is set back toward -x, which pitches it.
constexpr BladeCorner kA{-1, 1, 0}, kB{1, 1, 0}, kC{4, 9, 0}, kD{2, 12, 0}, kE{-2, 12, -2},
    kF{-4, 9, -2};
}  // namespace

void scr_mod_fan_blades() {
  // Pointing direction and +t direction in (y, z), blade 1 pointing down.
  const double dirs[4][4] = {{0, -1, 1, 0}, {1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}};
  geo::TriList list;
  for (const auto& d : dirs) {
    auto at = [&](const BladeCorner& c) {
      return hazards::corner({c.x, c.t * d[2] + c.r * d[0], 13 + c.t * d[3] + c.r * d[1]},
                             0.5 - 0.07 * c.t, 0.8916 - 0.07 * c.r);
    };
    list.add(at(kA), at(kB), at(kF), 0);
    list.add(at(kB), at(kC), at(kF), 0);
    list.add(at(kC), at(kD), at(kF), 0);
    list.add(at(kD), at(kE), at(kF), 0);
  }
  list.smooth_normals();
  global.mod_fan_blades = geo::write_model(list, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_fan_blades();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_fan_blades", "hazards", run, "txt_metal", prim_triangle_list});
}  // namespace
