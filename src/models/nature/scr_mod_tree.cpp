// The leafy tree: a thick five-sided trunk crowned by eleven flat leaf
// cards in three layers, hanging from edges near the trunk.
#include <cmath>

#include "engine/model_scripts.hpp"
#include "models/nature/plant_models.hpp"
#include "models/nature/plant_parts.hpp"

namespace {

using geo::Vec3;
using plants::at;

struct Card {
  double s, phi, mx, my, z_in;
};
// The scale sets the drop as well as the size: a card of scale 0.6 hangs 27 down, from 119.1 to
// 92.1. The smallest cards start above the trunk's top at 100.5.
const Card kCards[11] = {
    {1, 270, 0.5, 2, 76.5},
    {1, 150, 3.4821, 1.567, 76.5},
    {1, 70, 2.1478, -3.157, 76.5},
    {0.6, 190, 2.338, -0.6779, 119.1},
    {0.6, 70, 2.3929, -2.4851, 119.1},
    {0.6, 350, -0.5375, -2.1889, 119.1},
    {0.78, 70, -1.783, -1.3255, 95.73},
    {0.78, 310, -3.8532, -0.2127, 95.73},
    {0.78, 230, -1.615, 2.8939, 95.73},
    {1, 350, -2.7361, -2.6634, 76.5},
    {1, 230, -0.9385, 3.7012, 76.5},
};

}  // namespace

model scr_mod_tree(double tint) {
  geo::TriList list;
  // The sixth corner repeats the first, so the last side can use k + 1 and its u still ends at 0.5
  // instead of falling back to 0.
  Vec3 b[6];
  for (int k = 0; k < 6; ++k) {
    double a = geo::rad(72 * (k % 5));
    b[k] = {0.5 + 9.5 * std::cos(a), 1 + 10 * std::sin(a), 0};
  }
  const Vec3 top{0.5, 1, 100.5};
  for (int k = 0; k < 5; ++k)
    list.add(at(b[k], 0.1 * k, 0), at(b[k + 1], 0.1 * (k + 1), 0), at(top, 0.1 * k + 0.05, 1), 0);
  // Group 0 is the trunk; a group for each card keeps its shading apart from its neighbours.
  int group = 1;
  for (const Card& c : kCards) {
    // Level and square to the card's heading. For phi 270 it is +x, so the first card's inner edge
    // runs from x 36 to -35.
    Vec3 e{-std::sin(geo::rad(c.phi)), std::cos(geo::rad(c.phi)), 0};
    Vec3 o = plants::dir(c.phi) * (52 * c.s) + Vec3{0, 0, -45 * c.s};
    Vec3 m{c.mx, c.my, c.z_in};
    Vec3 A = m + e * (35.5 * c.s), B = m - e * (35.5 * c.s), C = B + o, D = A + o;
    list.add(at(A, 0.99, 0.995), at(B, 0.51, 0.995), at(C, 0.51, 0.0025), group);
    list.add(at(C, 0.51, 0.0025), at(D, 0.99, 0.0025), at(A, 0.99, 0.995), group);
    ++group;
  }
  list.smooth_normals();
  return plants::write_tinted(list, tint);
}

namespace {
model run(const std::vector<double>& args) {
  return scr_mod_tree(args.empty() ? 16777215 : args[0]);
}
POBBEL_REGISTER_MODEL(
    {"scr_mod_tree", "plants", run, "txt_tree_2", prim_triangle_list, {16777215}});
}  // namespace
