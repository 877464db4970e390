// The shadow quad of a gate whose row runs along y: the other quad with x
// and y exchanged, its corners reordered so that both triangles face up.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/mechanisms/gate_shadow_quad.hpp"

namespace {

model build(const std::vector<double>&) {
  global.mod_gate_shadow_v = gate_shadow::write({{{-49, -80, 0.0031, 0.0031},
                                                  {0, -30, -0.0031, 1.0056},
                                                  {-49, -19, 1.0006, 0.0031},
                                                  {0, 31, 0.9975, 1.0056},
                                                  {-49, -19, 1.0006, 0.0031},
                                                  {0, -30, -0.0031, 1.0056}}});
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_gate_shadow_v", "mechanisms", build, "txt_sdw_gate",
                       prim_triangle_list});

}  // namespace
