// The fence: a twelve-sided, slightly oval post with a domed head and a
// flat top, and the pair of boards that runs to the next post.
#include <cmath>

#include "engine/model_scripts.hpp"
#include "models/nature/plant_parts.hpp"
#include "models/yard/yard_models.hpp"

namespace {

using geo::Vec3;

struct Ring {
  double z, f, s;  // height, size factor, scale of the view from above
};
const Ring kA{0, 0.9, 0}, kB{35, 1, 0.05}, kC{37.5, std::cos(geo::rad(30)), 0.0375},
    kD{39.2301, 0.5, 0.0375};

Vec3 ring_point(const Ring& r, int k) {
  double a = geo::rad(30.0 * (k % 12));
  return geo::round4(Vec3{7.5 * r.f * std::cos(a), 8 * r.f * std::sin(a), r.z});
}
// Side band: u around the post, v up it.
geo::Corner side(const Ring& r, int k) {
  return plants::at(ring_point(r, k), k / 12.0, r.z > 0 ? 1 : 0);
}
// Shoulder and cap: seen from above, centred on the image.
geo::Corner top(const Ring& r, int k) {
  Vec3 p = ring_point(r, k);
  return plants::at(p, 0.5 + r.s * p.x, 0.5 + r.s * p.y);
}

}  // namespace

model scr_mod_fence_post(double tint) {
  geo::TriList list;
  for (int k = 0; k < 12; ++k) {
    list.add(side(kA, k), side(kA, k + 1), side(kB, k + 1), 0);
    list.add(side(kB, k + 1), side(kB, k), side(kA, k), 0);
  }
  for (int k = 0; k < 12; ++k) {
    list.add(top(kB, k), top(kB, k + 1), top(kC, k + 1), 0);
    list.add(top(kC, k), top(kC, k + 1), top(kD, k + 1), 0);
    list.add(top(kC, k + 1), top(kC, k), top(kB, k), 0);
    list.add(top(kD, k + 1), top(kD, k), top(kC, k), 0);
  }
  const int cap[10][3] = {{4, 2, 3}, {4, 5, 2},  {5, 1, 2},  {5, 6, 1},   {6, 0, 1},
                          {6, 7, 0}, {7, 11, 0}, {7, 8, 11}, {8, 10, 11}, {9, 10, 8}};
  for (const auto& c : cap) list.add(top(kD, c[0]), top(kD, c[1]), top(kD, c[2]), 0);
  list.smooth_normals();
  return plants::write_tinted(list, tint);
}

model scr_mod_fence_boards(double tint) {
  geo::TriList list;
  for (double z0 : {24.0, 10.0}) {
    double z1 = z0 + 5;
    auto c = [](double x, double y, double z, double u, double v) {
      return plants::at({x, y, z}, u, v);
    };
    list.add(c(5, 1.5, z1, 0, 0), c(5, -1.5, z1, 0.5, 0), c(28, -1.5, z1, 0.5, 3));
    list.add(c(28, -1.5, z1, 0.5, 3), c(28, 1.5, z1, 0, 3), c(5, 1.5, z1, 0, 0));
    list.add(c(5, 1.5, z0, 0, 0), c(5, 1.5, z1, 0, 0.5), c(28, 1.5, z1, 2.5, 0.5));
    list.add(c(28, 1.5, z1, 2.5, 0.5), c(28, 1.5, z0, 2.5, 0), c(5, 1.5, z0, 0, 0));
    list.add(c(28, -1.5, z0, 0, 0), c(28, -1.5, z1, 0, 0.5), c(5, -1.5, z1, 2.5, 0.5));
    list.add(c(5, -1.5, z1, 2.5, 0.5), c(5, -1.5, z0, 2.5, 0), c(28, -1.5, z0, 0, 0));
  }
  list.flat_normals();
  return plants::write_tinted(list, tint);
}

namespace {
model run_post(const std::vector<double>& args) {
  return scr_mod_fence_post(args.empty() ? 16777215 : args[0]);
}
model run_boards(const std::vector<double>& args) {
  return scr_mod_fence_boards(args.empty() ? 16777215 : args[0]);
}
POBBEL_REGISTER_MODEL(
    {"scr_mod_fence_post", "yard", run_post, "txt_wood", prim_triangle_list, {16777215}});
POBBEL_REGISTER_MODEL(
    {"scr_mod_fence_boards", "yard", run_boards, "txt_wood", prim_triangle_list, {16777215}});
}  // namespace
