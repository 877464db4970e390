// Level-select ground: the grass region.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/pickups/floor_rects.hpp"

namespace {

using floors::Order;

model build(const std::vector<double>&) {
  // One repeat covers 128 units, as in 1280 / 10 or 96 / 0.75, except along y in the first
  // rectangle, where 256 / 2.56 gives 100.
  global.mod_floor_grass = floors::write({
      {-400, 880, 528, 784, 0, 10, 0, 2.56, Order::RSP_PQR},
      {-464, 560, -496, 528, 0, 8, 0, 8, Order::RSP_PQR},
      {560, 656, -656, 368, 0, 0.75, 0, 8, Order::RSP_PQR},
  });
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_floor_grass", "pickups", build, "txt_grass", prim_triangle_list});

}  // namespace
