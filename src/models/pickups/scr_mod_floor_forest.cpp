// Level-select ground: the forest region.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/pickups/floor_rects.hpp"

namespace {

using floors::Order;

model build(const std::vector<double>&) {
  // The three rectangles meet at x 656 and y 480 without overlapping. A repeat covers about 85.3
  // units, as in 320 / 3.75, except across the second, where 96 / 1.3125 gives 73.1.
  global.mod_floor_forest = floors::write({
      {560, 880, 480, 528, 0, 3.75, 0, 0.5625, Order::RSP_PQR},
      {560, 656, 368, 480, 0, 1.3125, 0, 1.3125, Order::RSP_PQR},
      {656, 1696, -544, 480, 0, 12, 0, 12, Order::RSP_PQR},
  });
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_floor_forest", "pickups", build, "txt_forest_floor",
                       prim_triangle_list});

}  // namespace
