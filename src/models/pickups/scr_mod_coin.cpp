// The pickup coin: the upward face and the upper half of the rim of a
// nine-sided coin tilted 40 degrees toward +y, tinted by its argument.
#include <cmath>

#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"

namespace {

using geo::Vec3;

const Vec3 kN{0, std::sin(geo::rad(40)), std::cos(geo::rad(40))};
const Vec3 kA{1, 0, 0};
const Vec3 kB{0, std::cos(geo::rad(40)), -std::sin(geo::rad(40))};

Vec3 point(double deg, double h) {
  return kA * (5 * std::cos(geo::rad(deg))) + kB * (5 * std::sin(geo::rad(deg))) + kN * h;
}

// Face texture coordinates of the corners at 0, 40, ..., 360 degrees: a
// ring around the middle of the coin image, hand-placed on its art.
const double kFaceUV[10][2] = {{0.875, 0.5},    {0.7969, 0.75},  {0.5724, 0.9103}, {0.2969, 0.8438},
                               {0.1406, 0.625}, {0.1406, 0.375}, {0.2969, 0.1563}, {0.5724, 0.0897},
                               {0.8125, 0.25},  {0.875, 0.5}};

model build(const std::vector<double>& args) {
  int tint = args.empty() ? 16777215 : static_cast<int>(args[0]);
  geo::TriList list;
  auto face = [&](int i) {
    geo::Corner c;
    c.p = point(40.0 * i, 1);
    c.u = kFaceUV[i][0], c.v = kFaceUV[i][1];
    c.n = kN;
    return c;
  };
  geo::Corner centre;
  centre.p = kN, centre.u = 0.5, centre.v = 0.5, centre.n = kN;
  // Rim corners on the face edge (F) and the mid-plane (M); the strip runs
  // up the coin image's right edge, from v 0.37 at 160 degrees.
  auto rim = [&](int i, bool edge) {
    geo::Corner c;
    c.p = point(40.0 * i, edge ? 1 : 0);
    c.u = edge ? 1.0144 : 0.9344;
    c.v = 0.37 - 0.07 * (i - 4);
    return c;
  };
  auto wedge = [&](int i) { list.add(face(i + 1), centre, face(i), -2); };
  for (int i = 0; i < 4; ++i) wedge(i);
  std::vector<size_t> rim_tris;
  for (int i = 4; i < 9; ++i) {
    rim_tris.push_back(list.size());
    list.add(rim(i, false), rim(i + 1, false), rim(i + 1, true), 0);
    rim_tris.push_back(list.size());
    list.add(rim(i + 1, true), rim(i, true), rim(i, false), 0);
    wedge(i);
  }
  // The face keeps n; the rim is smoothed on its own.
  geo::TriList rims;
  for (size_t i : rim_tris) rims.tris().push_back(list.tris()[i]);
  rims.smooth_normals();
  for (size_t k = 0; k < rim_tris.size(); ++k) list.tris()[rim_tris[k]] = rims.tris()[k];
  list.set_colour(tint, 1);
  return geo::write_model(list, geo::Writer::normal_texture_color);
}

POBBEL_REGISTER_MODEL(
    {"scr_mod_coin", "pickups", build, "txt_coin", prim_triangle_list, {16777215}});

}  // namespace
