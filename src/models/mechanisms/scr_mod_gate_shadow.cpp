// The shadow quad of a gate whose row runs along x: the parallelogram the
// bars cast toward -x and -y, black at half opacity over the shadow image.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/mechanisms/gate_shadow_quad.hpp"

namespace {

model build(const std::vector<double>&) {
  // The corners' texture coordinates sit a hair inside and outside 0..1, as
  // the shadow image was fitted to them.
  global.mod_gate_shadow = gate_shadow::write({{{-30, 0, -0.0031, 1.0056},
                                                {-80, -49, 0.0031, 0.0031},
                                                {-19, -49, 1.0006, 0.0031},
                                                {-19, -49, 1.0006, 0.0031},
                                                {31, 0, 0.9975, 1.0056},
                                                {-30, 0, -0.0031, 1.0056}}});
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_gate_shadow", "mechanisms", build, "txt_sdw_gate",
                       prim_triangle_list});

}  // namespace
