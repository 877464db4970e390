// Level-select ground: the beach region.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/pickups/floor_rects.hpp"

namespace {

using floors::Order;

model build(const std::vector<double>&) {
  // Bounds come first, then texture ranges: 1024 units across take 12 repeats, about 85.3 units
  // each, and 304 take 3.375.
  global.mod_floor_beach = floors::write({
      {880, 1904, 480, 784, 0, 12, 0, 3.375, Order::RSP_PQR},
  });
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_floor_beach", "pickups", build, "txt_soil", prim_triangle_list});

}  // namespace
