// Level-select ground: the snow region.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/pickups/floor_rects.hpp"

namespace {

using floors::Order;

model build(const std::vector<double>&) {
  // Repeats are 64 units wide, from 176 / 2.75 and 336 / 5.25. The rectangles meet at y 928, and
  // each starts its own count at 0.
  global.mod_floor_snow = floors::write({
      {560, 736, 784, 928, 0, 2.75, 0, 2.22, Order::RSP_PQR},
      {464, 800, 928, 1952, 0, 5.25, 0, 16, Order::RSP_PQR},
  });
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_floor_snow", "pickups", build, "txt_snow", prim_triangle_list});

}  // namespace
