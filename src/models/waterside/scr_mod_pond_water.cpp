// The pond's water: a sunk basin under a flat surface that fills the
// bank's rim. The basin comes first in the list, so the blended surface is
// drawn over it. Drawn with txt_pond; the surface reads the corner patch.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/waterside/pond_outline.hpp"

using namespace kit;

namespace {

// The nine rim points, in order round the pond.
struct Rim {
  double x, y;
  double lx, ly;  // the inset loop point of the surface
};
constexpr Rim kRim[9] = {{19, 1, 16.5, 1},     {17, -11.5, 15.5, -10}, {10, -17.5, 8, -16.5},
                         {7, -22, 5, -20.5},   {-15, -24, -13.5, -22}, {-19, -12, -16, -11.5},
                         {-16, 3, -14.5, 1.5}, {-1, 11, -0.5, 9},      {16, 11, 13, 7.5}};

// The surface patch, seen from above at about 1/160 per unit.
Corner surface(double x, double y) {
  return C({x, y, 0.5}, 0.0062816 * (x - 19), 0.016 + 0.0064714 * (y + 24));
}

}  // namespace

void scr_mod_pond_water() {
  TriList l;
  const Vec3 up{0, 0, 1};
  auto rim = [](int i) { return pond::ground(kRim[i % 9].x, kRim[i % 9].y, 0.5); };
  Corner d1 = pond::ground(10, 4, -4), d2 = pond::ground(-1, -7, -4),
         d3 = pond::ground(-8, -13, -4);
  // Basin: every rim edge down to one deepest point, then the two segments
  // of the deepest line.
  for (int i : {6, 7, 8, 0}) tri(l, rim(i), rim(i + 1), d1, up, 0);
  tri(l, rim(1), rim(2), d2, up, 0);
  for (int i : {2, 3, 4, 5}) tri(l, rim(i), rim(i + 1), d3, up, 0);
  tri(l, d1, d2, rim(1), up, 0);
  tri(l, d1, d2, rim(6), up, 0);
  tri(l, d2, d3, rim(2), up, 0);
  tri(l, d2, d3, rim(6), up, 0);
  // Surface: a strip between the rim and an inset loop, then the loop.
  for (int i = 0; i < 9; ++i) {
    int j = (i + 1) % 9;
    Corner ra = surface(kRim[i].x, kRim[i].y), rb = surface(kRim[j].x, kRim[j].y);
    Corner la = surface(kRim[i].lx, kRim[i].ly), lb = surface(kRim[j].lx, kRim[j].ly);
    quad(l, ra, rb, lb, la, up, 0);
  }
  for (int i = 1; i < 8; ++i)
    tri(l, surface(kRim[0].lx, kRim[0].ly), surface(kRim[i].lx, kRim[i].ly),
        surface(kRim[i + 1].lx, kRim[i + 1].ly), up, 0);
  // Rim points share one smoothed normal between basin and surface.
  l.smooth_normals();
  global.mod_pond_water = geo::write_model(l, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_pond_water();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_pond_water", "waterside", run, "txt_pond", prim_triangle_list});
}  // namespace
