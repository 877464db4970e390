// A thin plate of ice with an irregular oval outline: a flat fan on top and
// a bevel down to the ground; no underside.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"
#include "models/hazards/hazard_models.hpp"

namespace {
using geo::Vec3;

// Pushes the two ellipses out of shape, the same at top and foot.
constexpr double kOffset[16][2] = {{10, -8}, {0, 0},  {6, 12}, {6, 12}, {6, 12},    {0, 0},
                                   {0, 4},   {0, 4},  {0, 0},  {0, 0},  {-10, -10}, {-10, -10},
                                   {0, 0},   {2, -4}, {2, -4}, {10, -8}};

geo::Corner projected(Vec3 p) {
  geo::Corner c;
  c.p = p;
  c.u = 0.49745 + p.x / 93.24;
  c.v = 0.4878 + p.y / 93.24;
  return c;
}
}  // namespace

void scr_mod_ice_patch() {
  auto top = [](int k) {
    k %= 16;
    double a = geo::rad(22.5 * k);
    return projected(
        {-4 + 38 * std::cos(a) + kOffset[k][0], -2 + 21 * std::sin(a) + kOffset[k][1], 1});
  };
  auto foot = [](int k) {
    k %= 16;
    double a = geo::rad(22.5 * k);
    return projected(
        {-4.4 + 41.8 * std::cos(a) + kOffset[k][0], -1.7 + 23.1 * std::sin(a) + kOffset[k][1], 0});
  };
  const geo::Corner apex = projected({-4, -2, 1});
  geo::TriList list;
  for (int k = 0; k < 16; ++k) {
    list.add(foot(k), foot(k + 1), top(k + 1), 0);
    list.add(top(k + 1), top(k), foot(k), 0);
    list.add(top(k + 1), apex, top(k), 0);
  }
  list.smooth_normals();
  list.set_colour(16777215, 1);
  global.mod_ice_patch = geo::write_model(list, geo::Writer::normal_texture_color);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_ice_patch();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_ice_patch", "hazards", run, "txt_ice", prim_triangle_list});
}  // namespace
