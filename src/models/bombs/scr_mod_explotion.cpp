// The blast dome: half a sphere of radius 51.2 whose lowest band flares out
// to a ground rim of radius 64. Open underneath; seen only from outside.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/bombs/bomb_models.hpp"

namespace {
using geo::Vec3;

// The rim's texture coordinates; six of them sit off the inscribed circle.
constexpr double kRimUV[12][2] = {
    {1, 0.5}, {0.933, 0.75}, {0.7656, 0.9799}, {0.5, 1}, {0.1875, 0.9643}, {0.0045, 0.7813},
    {0, 0.5}, {0.067, 0.25}, {0.2187, 0.0357}, {0.5, 0}, {0.8125, 0.0982}, {0.9955, 0.2812},
};

geo::Corner sphere_point(int k, double lat) {
  double th = geo::rad(30.0 * (k % 12)), ph = geo::rad(lat);
  geo::Corner c;
  c.p = Vec3{std::cos(ph) * std::cos(th), std::cos(ph) * std::sin(th), std::sin(ph)} * 51.2;
  double rho = 0.375 * std::cos(ph);
  c.u = 0.5 + rho * std::cos(th);
  c.v = 0.5 + rho * std::sin(th);
  return c;
}

geo::Corner rim(int k) {
  double th = geo::rad(30.0 * (k % 12));
  geo::Corner c;
  c.p = {64 * std::cos(th), 64 * std::sin(th), 0};
  c.u = kRimUV[k % 12][0], c.v = kRimUV[k % 12][1];
  return c;
}
}  // namespace

void scr_mod_explotion() {
  geo::TriList list;
  geo::Corner P = sphere_point(0, 90);
  P.p = {0, 0, 51.2}, P.u = 0.5, P.v = 0.5;
  for (int k = 0; k < 12; ++k) {
    geo::Corner R0 = rim(k), R1 = rim(k + 1);
    geo::Corner L0 = sphere_point(k, 30), L1 = sphere_point(k + 1, 30);
    geo::Corner U0 = sphere_point(k, 60), U1 = sphere_point(k + 1, 60);
    list.add(R0, R1, L1, 0);
    list.add(L0, L1, U1, 0);
    list.add(L1, L0, R0, 0);
    list.add(U0, U1, P, 0);
    list.add(U1, U0, L0, 0);
  }
  list.smooth_normals();
  global.mod_explotion = geo::write_model(list, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_explotion();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_explotion", "bombs", run, "txt_explotion", prim_triangle_list});
}  // namespace
