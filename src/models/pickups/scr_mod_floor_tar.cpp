// Level-select ground: the tar region.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/pickups/floor_rects.hpp"

namespace {

using floors::Order;

model build(const std::vector<double>&) {
  global.mod_floor_tar = floors::write({
      {736, 800, 784, 928, 0, 0.5, 0, 1.125, Order::RSP_PQR},
      // Turned a half turn against the first rectangle.
      {800, 1824, 784, 1808, 8, 0, 8, 0, Order::PQR_RSP},
  });
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_floor_tar", "pickups", build, "txt_tar", prim_triangle_list});

}  // namespace
