// Level-select ground: the sand region.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/pickups/floor_rects.hpp"

namespace {

using floors::Order;

model build(const std::vector<double>&) {
  global.mod_floor_sand = floors::write({
      // Mirrored left to right: u = (464 - x) / 128.
      {464, 560, 784, 928, 0, -0.75, 0, 1.1256, Order::QRS_SPQ},
      {-560, 464, 784, 1808, 8, 0, 0, 8, Order::QRS_SPQ},
  });
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_floor_sand", "pickups", build, "txt_beach_sand",
                       prim_triangle_list});

}  // namespace
