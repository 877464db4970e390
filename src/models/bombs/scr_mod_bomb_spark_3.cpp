// Spark frame 3 of a lit bomb's fuse, drawn in the bomb's own frame.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/bombs/bomb_models.hpp"
#include "models/bombs/spark_frames.hpp"

void scr_mod_bomb_spark_3() {
  global.mod_bomb_spark_3 = geo::write_model(bombs::spark_frame(3), geo::Writer::normal_color);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_bomb_spark_3();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_bomb_spark_3", "bombs", run, "txt_white", prim_triangle_list});
}  // namespace
