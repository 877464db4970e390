// The trimmed tree: ten open ten-sided cones stacked on one axis, each
// showing the whole hedge image from its tip to its rim.
#include <cmath>

#include "engine/model_scripts.hpp"
#include "models/nature/plant_models.hpp"
#include "models/nature/plant_parts.hpp"

namespace {

using geo::Vec3;

struct Tier {
  double z_ring, radius, first_deg, z_apex;
  bool tier3;
};
// In writing order: tiers 2, 1, 4, 6, 8, 9, 10, 7, 5 and 3.
const Tier kTiers[10] = {
    {14.5, 15, 0, 26.5, false},
    {10.15, 13.5, 270, 21.55, false},
    {23.65, 13.5, 270, 35.05, false},
    {33.7815, 15 * 0.729, 90, 41.1555, false},
    {43.653, 15 * 0.59049, 0, 48.696, false},
    {47.8089, 15 * 0.4782969, 270, 51.4287, false},
    {51.3252, 15 * 0.387420489, 180, 54.3998, false},
    {38.9534, 15 * 0.6561, 270, 44.39, false},
    {28.885, 15 * 0.81, 180, 36.745, false},
    {19.5, 14.25, 225, 31.5, true},
};

const double kUV[10][2] = {{1, 0.3438}, {1, 0.7031}, {1, 1}, {0.4844, 1}, {0, 1},
                           {0, 0.6875}, {0, 0.3594}, {0, 0}, {0.4844, 0}, {1, 0}};

// Four decimals, halves away from zero (the products land a hair off).
double store(double v) {
  return geo::round4(v + (v >= 0 ? 1e-9 : -1e-9));
}

}  // namespace

model scr_mod_tree_trimmed(double tint) {
  geo::TriList list;
  for (const Tier& t : kTiers) {
    double h = t.z_apex - t.z_ring, len = std::sqrt(h * h + t.radius * t.radius);
    geo::Corner corner[10];
    for (int k = 0; k < 10; ++k) {
      double a = geo::rad(t.first_deg + 36 * k);
      double x = store(t.radius * std::cos(a)), y = store(t.radius * std::sin(a));
      if (t.tier3) {
        // The third tier stores 14.25 sin 27 one step short.
        auto fix = [](double v) {
          return std::abs(std::abs(v) - 6.4694) < 1e-9 ? std::copysign(6.4693, v) : v;
        };
        x = fix(x), y = fix(y);
      }
      corner[k].p = {x, y, t.z_ring};
      corner[k].n = {h * std::cos(a) / len, h * std::sin(a) / len, t.radius / len};
      corner[k].u = kUV[k][0], corner[k].v = kUV[k][1];
    }
    geo::Corner apex;
    apex.p = {0, 0, t.z_apex};
    apex.n = {0, 0, 1};
    apex.u = 0.4844, apex.v = 0.5156;
    for (int j = 0; j < 10; ++j) list.add(corner[(j + 1) % 10], apex, corner[j]);
  }
  return plants::write_tinted(list, tint);
}

namespace {
model run(const std::vector<double>& args) {
  return scr_mod_tree_trimmed(args.empty() ? 16777215 : args[0]);
}
POBBEL_REGISTER_MODEL(
    {"scr_mod_tree_trimmed", "plants", run, "txt_hedge", prim_triangle_list, {16777215}});
}  // namespace
