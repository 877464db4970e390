// The dog's front legs, drawn with txt_player.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/character/pobbel_shape.hpp"

// Builds the front leg pair, whose texture coordinates are borrowed from the back legs' sections,
// and stores the written model in a global; run itself returns -1.
void scr_mod_pobbel_front_legs() {
  global.mod_pobbel_front_legs =
      geo::write_model(pobbel_shape::front_legs(), geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_pobbel_front_legs();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_pobbel_front_legs", "character", run, "txt_player",
                       prim_triangle_list});
}  // namespace
