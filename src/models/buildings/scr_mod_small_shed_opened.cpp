// The small shed with its door swung wide open, drawn with txt_house.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/small_shed.hpp"

void scr_mod_small_shed_opened() {
  global.mod_small_shed_opened =
      geo::write_model(small_shed::build(true), geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_small_shed_opened();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_small_shed_opened", "buildings", run, "txt_house",
                       prim_triangle_list});
}  // namespace
