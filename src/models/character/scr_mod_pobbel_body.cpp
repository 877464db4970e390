// The dog's body, drawn with txt_player.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/character/pobbel_shape.hpp"

// Builds the body's triangles and stores the written model in a global; the registered run ignores
// its parameters and returns -1 rather than the model.
void scr_mod_pobbel_body() {
  global.mod_pobbel_body = geo::write_model(pobbel_shape::body(), geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_pobbel_body();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_pobbel_body", "character", run, "txt_player", prim_triangle_list});
}  // namespace
