// The pine: a tall trunk with three tiers of branch cards hanging down and
// out, four small twisted cards under the top and a five-sided tip cone.
#include <cmath>

#include "engine/model_scripts.hpp"
#include "models/nature/plant_models.hpp"
#include "models/nature/plant_parts.hpp"

namespace {

using geo::Vec3;
using plants::at;

constexpr double kU0 = 0.5078, kU1 = 0.997;

// A card of size k facing phi from base height z0; tapered cards pull their
// outer corners in by 0.9.
void branch(geo::TriList& list, int group, double k, double phi, double z0, bool tapered) {
  Vec3 d = plants::dir(phi), w{std::sin(geo::rad(phi)), -std::cos(geo::rad(phi)), 0};
  auto plan = [&](double x, double y, double z) { return (w * x + d * y) * k + Vec3{0, 0, z}; };
  double f = tapered ? 0.9 : 1;
  Vec3 A = plan(44 * f, 86 * f, z0), B = plan(-34 * f, 86 * f, z0 + 2);
  Vec3 C = plan(-34, 1, z0 + 32), D = plan(44, 1, z0 + 30);
  list.add(at(A, kU1, 1), at(B, kU0, 1), at(C, kU0, 0), group);
  list.add(at(C, kU0, 0), at(D, kU1, 0), at(A, kU1, 1), group);
}

struct Branch {
  double k, phi, z0;
  bool tapered;
};
const Branch kTiers[12] = {
    {0.7, 90, 0, true},      {0.7, 355, 10, true},      {0.56, 260, 20, true},
    {0.74536, 165, 5, true}, {0.49, 355, 22, false},    {0.49, 260, 32, false},
    {0.392, 165, 42, false}, {0.521752, 70, 27, false}, {0.343, 260, 48, false},
    {0.343, 165, 58, false}, {0.2744, 70, 68, false},   {0.3652264, 335, 53, false},
};

const Vec3 kTop[4][4] = {
    {{8.7237, -10.27, 92.8},
     {13.1559, -0.765, 94.2},
     {3.1585, 2.4955, 112.68},
     {0.056, -4.158, 111.42}},
    {{-11.4912, -7.7954, 88.8},
     {-2.4087, -13.0392, 90.2},
     {3.864, -2.8991, 114.03},
     {-2.4938, 0.7716, 112.77}},
    {{-6.2642, 11.6269, 94.8},
     {-12.2796, 3.036, 96.2},
     {-1.5424, -2.4635, 114.48},
     {2.6684, 3.5501, 113.22}},
    {{12.6703, 5.6815, 85.8},
     {4.6363, 12.4228, 87.2},
     {-1.397, 3.2675, 113.13},
     {4.2268, -1.4514, 111.87}},
};

}  // namespace

model scr_mod_simple_pine_tree(double tint) {
  geo::TriList list;
  int group = 0;
  // Trunk: each side takes a strip 0.1 wide of the bark.
  Vec3 b[6];
  for (int k = 0; k < 6; ++k) b[k] = Vec3{0.5, 0.5, 0} + plants::dir(72 * (k % 5)) * 3.5;
  const Vec3 top{0.35, 0.35, 116.5};
  for (int k = 0; k < 5; ++k)
    list.add(at(b[k], 0.1 * k, 0), at(b[k + 1], 0.1 * (k + 1), 0), at(top, 0.1 * k + 0.05, 1),
             group);
  for (const Branch& br : kTiers) branch(list, ++group, br.k, br.phi, br.z0, br.tapered);
  for (const auto& c : kTop) {
    ++group;
    list.add(at(c[0], kU1, 1), at(c[1], kU0, 1), at(c[2], kU0, 0.3984), group);
    list.add(at(c[2], kU0, 0.3984), at(c[3], kU1, 0.3516), at(c[0], kU1, 1), group);
  }
  // Tip cone: the same triangle of the branch picture on every face,
  // mirrored on every other one.
  ++group;
  Vec3 p[6];
  for (int j = 0; j < 6; ++j) {
    double a = geo::rad(72 * (j % 5));
    p[j] = {1.25 + 8.25 * std::cos(a), 8.5 * std::sin(a), 96.5};
  }
  const Vec3 apex{0.75, 0, 118.5};
  for (int j = 0; j < 5; ++j)
    list.add(at(p[j], j % 2 ? kU1 : kU0, 1), at(p[j + 1], (j + 1) % 2 ? kU1 : kU0, 1),
             at(apex, 0.7813, 0.3359), group);
  branch(list, ++group, 0.3087, 270, 66, false);
  list.smooth_normals();
  return plants::write_tinted(list, tint);
}

namespace {
model run(const std::vector<double>& args) {
  return scr_mod_simple_pine_tree(args.empty() ? 16777215 : args[0]);
}
POBBEL_REGISTER_MODEL(
    {"scr_mod_simple_pine_tree", "plants", run, "txt_pine_tree", prim_triangle_list, {16777215}});
}  // namespace
