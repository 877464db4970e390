// The police station: a flat-roofed block with four corner towers, a
// pediment over the front, and a porch on columns with two black doors.
// Drawn with txt_metal_2, tinted by the vertex colours.
#include <cmath>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

namespace {

constexpr int kGrey = 12632256, kBlack = 0;

// A vertical face of an axis-aligned box. `out` is its outward axis; u runs
// from u0 to u1 starting at the end the texture rule names (the -x end of a
// face toward +y, the +y end toward +x, the +x end toward -y, the -y end
// toward -x), v from vb at z0 to vt at z1.
void side(TriList& l, Vec3 out, double plane, double lo, double hi, double z0, double z1, double u0,
          double u1, double vb, double vt, int colour) {
  auto at = [&](double t, double z) {
    // t along the face from its starting end
    if (out.y > 0) return Vec3{lo + (hi - lo) * t, plane, z};
    if (out.x > 0) return Vec3{plane, hi - (hi - lo) * t, z};
    if (out.y < 0) return Vec3{hi - (hi - lo) * t, plane, z};
    return Vec3{plane, lo + (hi - lo) * t, z};
  };
  quad(l, C(at(0, z0), u0, vb, colour), C(at(1, z0), u1, vb, colour), C(at(1, z1), u1, vt, colour),
       C(at(0, z1), u0, vt, colour), out);
}

// A horizontal face over x0..x1, y0..y1, u across x and v across y.
void top(TriList& l, double x0, double x1, double y0, double y1, double z, double ux0, double ux1,
         double vy0, double vy1, int colour) {
  quad(l, C({x0, y0, z}, ux0, vy0, colour), C({x1, y0, z}, ux1, vy0, colour),
       C({x1, y1, z}, ux1, vy1, colour), C({x0, y1, z}, ux0, vy1, colour), {0, 0, 1});
}

}  // namespace

void scr_mod_police_station() {
  TriList l;
  // Main block: grey roof, white walls.
  top(l, -220, 220, -100, 100, 180, 0.3146, 3.2479, 0.4896, 1.8229, kGrey);
  side(l, {0, 1, 0}, 100, -220, 220, 0, 180, 0, 2, 0, 1, kWhite);
  side(l, {0, -1, 0}, -100, -220, 220, 0, 180, 0, 2, 0, 1, kWhite);
  side(l, {1, 0, 0}, 220, -100, 100, 0, 180, 0, 1, 0, 1, kWhite);
  side(l, {-1, 0, 0}, -220, -100, 100, 0, 180, 0, 1, 0, 1, kWhite);

  // Pediment: front and back flat, the slopes and top one smooth surface
  // shading from white at the front edge to grey at the back.
  {
    auto fu = [](double x) { return 0.5 + x * 0.140625 / 60; };
    Corner f[4] = {C({-60, 100, 180}, fu(-60), 0), C({60, 100, 180}, fu(60), 0),
                   C({20, 100, 210}, fu(20), 0.0469), C({-20, 100, 210}, fu(-20), 0.0469)};
    quad(l, f[0], f[1], f[2], f[3], {0, 1, 0});
    auto bu = [](double x) { return 0.5 - x / 100; };
    Corner b[4] = {C({60, 80, 180}, bu(60), 0.7, kGrey), C({-60, 80, 180}, bu(-60), 0.7, kGrey),
                   C({-20, 80, 210}, bu(-20), 0.4, kGrey), C({20, 80, 210}, bu(20), 0.4, kGrey)};
    quad(l, b[0], b[1], b[2], b[3], {0, -1, 0});
    auto s = [](double x, double y, double z) {
      return C({x, y, z}, 0.5 + x / 100, y > 90 ? 0.5 : 0.3, y > 90 ? kWhite : kGrey);
    };
    // Each slope or top quad is split along the diagonal the shading needs.
    quad(l, s(60, 100, 180), s(20, 100, 210), s(20, 80, 210), s(60, 80, 180), {0.6, 0, 0.8}, 0);
    quad(l, s(20, 100, 210), s(-20, 100, 210), s(-20, 80, 210), s(20, 80, 210), {0, 0, 1}, 0);
    quad(l, s(-20, 80, 210), s(-60, 80, 180), s(-60, 100, 180), s(-20, 100, 210), {-0.6, 0, 0.8},
         0);
  }

  // Corner towers: front-left, back-left, back-right, front-right.
  const double tx[4] = {-220, -220, 220, 220}, ty[4] = {100, -100, -100, 100};
  for (int i = 0; i < 4; ++i) {
    double x0 = tx[i] - 10, x1 = tx[i] + 10, y0 = ty[i] - 10, y1 = ty[i] + 10;
    top(l, x0, x1, y0, y1, 190, 0.1406, 0.891, 0.2969, 0.9217, kWhite);
    side(l, {0, 1, 0}, y1, x0, x1, 0, 190, 1.1093, 1.3593, 0.1877, 2.6877, kWhite);
    side(l, {1, 0, 0}, x1, y0, y1, 0, 190, 1.1093, 1.3593, 0.1877, 2.6877, kWhite);
    side(l, {0, -1, 0}, y0, x0, x1, 0, 190, 1.1093, 1.3593, 0.1877, 2.6877, kWhite);
    side(l, {-1, 0, 0}, x0, y0, y1, 0, 190, 1.1093, 1.3593, 0.1877, 2.6877, kWhite);
  }

  // Porch panel: its front and both ends; the ends' u also climbs with z.
  side(l, {0, 1, 0}, 110, -80, 70, 0, 90, 0.1406, 0.891, 0.2969, 0.9217, kWhite);
  {
    auto end = [&](double x, Vec3 out, double y_start, double y_far) {
      quad(l, C({x, y_start, 0}, 0.0352, 0.8907), C({x, y_far, 0}, 0.2228, 0.8907),
           C({x, y_far, 90}, 0.3341, 2.7651), C({x, y_start, 90}, 0.0527, 2.7651), out);
    };
    end(-80, {-1, 0, 0}, 100, 110);
    end(70, {1, 0, 0}, 110, 100);
  }

  // Doors: top, front and the outer end only, black.
  for (int d = 0; d < 2; ++d) {
    double x0 = d == 0 ? -75 : 25, x1 = d == 0 ? -35 : 65;
    top(l, x0, x1, 110, 115, 60, 0.1406, 0.891, 0.2969, 0.9217, kBlack);
    side(l, {0, 1, 0}, 115, x0, x1, 0, 60, 0.1406, 0.891, 0.2969, 0.9217, kBlack);
    if (d == 0)
      side(l, {-1, 0, 0}, -75, 110, 115, 0, 60, 0.1406, 0.891, 0.2969, 0.9217, kBlack);
    else
      side(l, {1, 0, 0}, 65, 110, 115, 0, 60, 0.1406, 0.891, 0.2969, 0.9217, kBlack);
  }

  // Porch slab: top, front edge and both end edges; no underside.
  top(l, 70, -80, 100, 200, 90, 0.2109, 1.3365, 0.2969, 0.9217, kWhite);
  side(l, {0, 1, 0}, 200, -80, 70, 80, 90, 1.3365, 0.2109, 0.2969, 0.9217, kWhite);
  quad(l, C({70, 110, 80}, 0.0527, 0.8907), C({70, 200, 80}, 0.0527, 2.7651),
       C({70, 200, 90}, 0.3341, 2.7651), C({70, 110, 90}, 0.3341, 0.8907), {1, 0, 0});
  quad(l, C({-80, 110, 90}, 0.0527, 0.8907), C({-80, 200, 90}, 0.0527, 2.7651),
       C({-80, 200, 80}, 0.3341, 2.7651), C({-80, 110, 80}, 0.3341, 0.8907), {-1, 0, 0});

  // Columns: open octagonal prisms, each its own smooth surface.
  const double cx[4] = {-65, 55, 55, -65}, cy[4] = {185, 185, 145, 145};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 8; ++i) {
      double a0 = geo::rad(45.0 * i), a1 = geo::rad(45.0 * (i + 1));
      Vec3 p0{cx[k] + 5 * std::cos(a0), cy[k] + 5 * std::sin(a0), 0};
      Vec3 p1{cx[k] + 5 * std::cos(a1), cy[k] + 5 * std::sin(a1), 0};
      double u0 = 0.01 * i, u1 = 0.01 * (i + 1);
      Vec3 up{0, 0, 80};
      Corner b0 = C(p0, u0, 0), b1 = C(p1, u1, 0), t0 = C(p0 + up, u0, 0.5),
             t1 = C(p1 + up, u1, 0.5);
      l.add(b0, b1, t1, 10 + k);
      l.add(t1, t0, b0, 10 + k);
    }
  }
  l.smooth_normals();
  global.mod_police_station = geo::write_model(l, geo::Writer::normal_texture_color);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_police_station();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_police_station", "buildings", run, "txt_metal_2",
                       prim_triangle_list});
}  // namespace
