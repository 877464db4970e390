// The birch: a thin five-sided trunk and fourteen leaf cards hanging from
// the trunk's axis, shrinking toward the top.
#include <cmath>

#include "engine/model_scripts.hpp"
#include "models/nature/plant_models.hpp"
#include "models/nature/plant_parts.hpp"

namespace {

using geo::Vec3;
using plants::at;

struct Card {
  double s, phi, z_in;
};
const Card kCards[14] = {
    {1, 180, 27},
    {1.2, 80, 32.4},
    {1.2, 240, 32.4},
    {1.2, 340, 37.4},
    {1.08, 160, 40.86},
    {1.08, 70, 50.86},
    {0.972, 340, 60.374},
    {0.972, 160, 70.374},
    {0.8748, 70, 72.3366},
    {0.8748, 230, 72.3366},
    {0.8748, 290, 82.3366},
    {0.708588, 350, 84.7926},
    {0.708588, 110, 84.7926},
    {0.5739563, 170, 96.782},
};

}  // namespace

model scr_mod_simple_birch_tree(double tint) {
  geo::TriList list;
  // Trunk: its colour comes from one small spot of the leaf picture.
  Vec3 b[6];
  for (int k = 0; k < 6; ++k) b[k] = plants::dir(72 * (k % 5)) * 2;
  const Vec3 top{0, 0, 100};
  for (int k = 0; k < 5; ++k)
    list.add(at(b[k], 0.625 + 0.001 * k, 0.5469), at(b[k + 1], 0.625 + 0.001 * (k + 1), 0.5469),
             at(top, 0.6255 + 0.001 * k, 0.5569), 0);
  // Cards: the inner edge crosses the trunk's axis, the outer edge lies 30s
  // out and 14s lower.
  int group = 1;
  for (const Card& c : kCards) {
    Vec3 d = plants::dir(c.phi), w{std::sin(geo::rad(c.phi)), -std::cos(geo::rad(c.phi)), 0};
    double z_out = c.z_in - 14 * c.s;
    Vec3 A = w * (13 * c.s) + Vec3{0, 0, c.z_in};
    Vec3 B = w * (13 * c.s) + d * (30 * c.s) + Vec3{0, 0, z_out};
    Vec3 C = w * (-20 * c.s) + d * (30 * c.s) + Vec3{0, 0, z_out};
    Vec3 D = w * (-20 * c.s) + Vec3{0, 0, c.z_in};
    list.add(at(A, 1, 1), at(B, 0, 1), at(C, 0, 0), group);
    list.add(at(C, 0, 0), at(D, 1, 0), at(A, 1, 1), group);
    ++group;
  }
  list.smooth_normals();
  return plants::write_tinted(list, tint);
}

namespace {
model run(const std::vector<double>& args) {
  return scr_mod_simple_birch_tree(args.empty() ? 16777215 : args[0]);
}
POBBEL_REGISTER_MODEL(
    {"scr_mod_simple_birch_tree", "plants", run, "txt_birch_tree", prim_triangle_list, {16777215}});
}  // namespace
