// The wood pile: a long shell of stacked logs, a side silhouette carried
// across x, closed on both sides and over the top, with five log stubs.
#include <cmath>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/nature/plant_parts.hpp"
#include "models/yard/yard_models.hpp"

namespace {

using geo::Vec3;

const double kProfile[29][2] = {
    {60, 0},   {60, 8},   {58, 14},  {52, 18},  {50, 24},  {46, 26},  {44, 30},  {40, 32},
    {32, 30},  {28, 32},  {18, 30},  {12, 32},  {8, 30},   {4, 32},   {2, 34},   {-2, 32},
    {-8, 30},  {-14, 32}, {-20, 30}, {-26, 32}, {-38, 28}, {-44, 30}, {-52, 24}, {-58, 22},
    {-60, 16}, {-64, 12}, {-64, 8},  {-66, 4},  {-66, 0},
};

geo::Corner side(double x, double y, double z) {
  geo::Corner c = plants::at({x, y, z}, 1.03125 + 0.02 * y, 1 - 0.014 * z);
  c.n = {x > 0 ? 1.0 : -1.0, 0, 0};
  return c;
}

struct Stub {
  double inner_x, outer_x;
  double a[2], b[2], c[2], d[2];
};
const Stub kStubs[5] = {
    {-14, -17, {4.4, 10.9}, {7.8, 20.1}, {16.26, 12.98}, {10, 9}},
    {14, 17, {-45.6, 11.3}, {-42.2, 20.5}, {-33.74, 13.38}, {-39, 9}},
    {14, 18, {15.2, 23.65}, {16.9, 28.25}, {21.13, 24.69}, {19, 22}},
    {-14, -16, {-34.8, 23.65}, {-33.1, 28.25}, {-28.87, 24.69}, {-31, 22}},
    {-14, -16, {-9.2, 5.475}, {-6.65, 12.375}, {-0.305, 7.035}, {-4, 3}},
};

}  // namespace

void scr_mod_wood_pile() {
  geo::TriList list;
  // Side faces: fans from the hub on the ground over the profile.
  for (int i = 0; i < 28; ++i)
    list.add(side(14, 0, 0), side(14, kProfile[i][0], kProfile[i][1]),
             side(14, kProfile[i + 1][0], kProfile[i + 1][1]));
  for (int i = 0; i < 28; ++i)
    list.add(side(-14, kProfile[i][0], kProfile[i][1]), side(-14, 0, 0),
             side(-14, kProfile[i + 1][0], kProfile[i + 1][1]));
  // Top strip, smoothed along the profile; u jumps by whole repeats between
  // runs of quads so that it stays near the image.
  for (int i = 0; i < 28; ++i) {
    int k = i < 4 ? -1 : i < 22 ? 0 : 1;
    auto corner = [&](int j, double x) {
      double y = kProfile[j][0], z = kProfile[j][1];
      return plants::at({x, y, z}, 0.828125 + 0.02 * y + 2 * k, x > 0 ? 0.00125 : 0.49875);
    };
    list.add(corner(i, 14), corner(i, -14), corner(i + 1, 14), 0);
    list.add(corner(i, -14), corner(i + 1, -14), corner(i + 1, 14), 0);
  }
  list.smooth_normals();
  // Log stubs, flat.
  for (const Stub& s : kStubs) {
    auto at = [&](const double p[2], double x) { return Vec3{x, p[0], p[1]}; };
    Vec3 ao = at(s.a, s.outer_x), bo = at(s.b, s.outer_x), co = at(s.c, s.outer_x),
         dox = at(s.d, s.outer_x);
    Vec3 ai = at(s.a, s.inner_x), bi = at(s.b, s.inner_x), ci = at(s.c, s.inner_x);
    double vi = 0.3275, vo = 0.3475;
    geo::Corner cap_a = plants::at(ao, 1.15125, 0.8289), cap_b = plants::at(bo, 1.1913, 0.7449);
    geo::Corner cap_c = plants::at(co, 1.35125, 0.8289), cap_d = plants::at(dox, 1.3113, 0.9409);
    geo::Corner s_ao = plants::at(ao, 1.0153, vo), s_ai = plants::at(ai, 1.0153, vi);
    geo::Corner s_bo = plants::at(bo, 1.0433, vo), s_bi = plants::at(bi, 1.0433, vi);
    geo::Corner s_co = plants::at(co, 1.1553, vo), s_ci = plants::at(ci, 1.1553, vi);
    geo::TriList stub;
    stub.add(cap_a, cap_b, cap_c);
    stub.add(cap_a, cap_c, cap_d);
    stub.add(s_ci, s_co, s_bo);
    stub.add(s_bo, s_ao, s_bi);
    stub.add(s_ao, s_ai, s_bi);
    stub.add(s_bo, s_bi, s_ci);
    if (s.outer_x > 0)  // the +x side mirrors the winding
      for (auto& t : stub.tris()) std::swap(t.c[0], t.c[1]);
    stub.flat_normals();
    list.append(stub);
  }
  global.mod_wood_pile = geo::write_model(list, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_wood_pile();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_wood_pile", "yard", run, "txt_wood_pile", prim_triangle_list});
}  // namespace
