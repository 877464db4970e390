// The barn: a square body under a three-pitch roof whose upper panels run
// out into a pointed hood over the front gable, and a two-leaf door with
// battens and a latch block. Drawn with txt_house (walls, gables and door
// on the left half, the roof on the right).
#include <vector>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

namespace {

// Gable outline (x, z) and where each corner sits in the texture.
struct GablePoint {
  double x, z, u, v;
};
const GablePoint kGable[7] = {{-81, 81, 0.0344, 0.9188},      {-67.5, 121.5, 0.0677, 0.5188},
                              {-40.5, 148.5, 0.1344, 0.2521}, {0, 162, 0.2344, 0.1187},
                              {40.5, 148.5, 0.3344, 0.2521},  {67.5, 121.5, 0.401, 0.5188},
                              {81, 81, 0.4344, 0.9188}};

Corner gp(int i, double y) {
  return C({kGable[i].x, y, kGable[i].z}, kGable[i].u, kGable[i].v);
}

// A box of the door in front of the front wall: front, top and both
// ends, the front and top split at x 0 into two mirrored leaves. `front_uv`
// gives (u, v) on the front for a point (|x| from the outer end as 0..1, z).
template <typename F>
void door_box(TriList& l, double half, double y0, double y1, double z0, double z1, F front_uv,
              double end_u_back) {
  for (int side = -1; side <= 1; side += 2) {
    double xo = side * half;
    auto fc = [&](double x, double y, double z) {
      auto [u, v] = front_uv(1 - std::abs(x) / half, z);
      return C({x, y, z}, u, v);
    };
    Vec3 ox{double(side), 0, 0};
    quad(l, fc(xo, y1, z0), fc(0, y1, z0), fc(0, y1, z1), fc(xo, y1, z1), {0, 1, 0});
    quad(l, fc(xo, y0, z1), fc(0, y0, z1), fc(0, y1, z1), fc(xo, y1, z1), {0, 0, 1});
    // The end takes the front's outer edge; its back edge the tiny u given.
    auto [ub, vb] = front_uv(0, z0);
    auto [ut, vt] = front_uv(0, z1);
    quad(l, C({xo, y1, z0}, ub, vb), C({xo, y0, z0}, ub + end_u_back, vb),
         C({xo, y0, z1}, ut + end_u_back, vt), C({xo, y1, z1}, ut, vt), ox);
  }
}

}  // namespace

void scr_mod_barn() {
  TriList l;
  // Walls, walked from the front-left corner; each takes u 0..0.5.
  const Vec3 corner[4] = {{-81, 81, 0}, {81, 81, 0}, {81, -81, 0}, {-81, -81, 0}};
  const Vec3 out[4] = {{0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    Vec3 s = corner[i], e = corner[(i + 1) % 4], up{0, 0, 81};
    quad(l, C(s, 0, 0), C(e, 0.5, 0), C(e + up, 0.5, 1), C(s + up, 0, 1), out[i]);
  }
  // Back gable: a fan over the whole outline. Front gable: the six lower
  // corners only; the peak is left open under the hood.
  for (int i = 1; i < 6; ++i) tri(l, gp(0, -81), gp(i, -81), gp(i + 1, -81), {0, -1, 0});
  const int front[6] = {0, 1, 2, 4, 5, 6};
  for (int i = 1; i < 5; ++i)
    tri(l, gp(front[0], 81), gp(front[i], 81), gp(front[i + 1], 81), {0, 1, 0});

  // Roof panels, given for the +x side and mirrored in x for the other.
  for (int s = -1; s <= 1; s += 2) {
    auto P = [&](double x, double y, double z, double u, double v) {
      return C({s * x, y, z}, u, v);
    };
    const double e = 85.4999, ez = 67.4999, bx = 67.4999, bz = 121.4999;
    Vec3 o1{s * 0.9487, 0, 0.3162}, o2{s * 0.7071, 0, 0.7071}, o3{s * 0.3162, 0, 0.9487};
    quad(l, P(e, -e, ez, 0.5622, 0.0778), P(e, e, ez, 0.5622, 0.8597), P(bx, e, bz, 0.7135, 0.8597),
         P(bx, -e, bz, 0.7135, 0.0778), o1);
    quad(l, P(bx, -e, bz, 0.7135, 0.0778), P(bx, e, bz, 0.7135, 0.8597),
         P(40.5, 94.5, 148.5, 0.8313, 0.9042), P(40.5, -94.5, 148.5, 0.8313, 0.0333), o2);
    quad(l, P(40.5, -94.5, 148.5, 0.8313, 0.0333), P(40.5, 94.5, 148.5, 0.8313, 0.9042),
         P(0, 121.5, 162, 0.9844, 0.9979), P(0, -94.5, 162, 0.9844, 0.0333), o3);
  }

  // Door slab: each leaf shows the left half of the texture, mirrored.
  door_box(
      l, 50.625, 81, 82.6875, 0, 54,
      [](double t, double z) {
        return std::pair{0.5 * t, (54 - z) / 54};
      },
      0);
  // Battens repeat the strip of the door picture behind them.
  door_box(
      l, 50.625, 82.6875, 83.5313, 3.375, 6.75,
      [](double t, double z) {
        double k = (6.75 - z) / 3.375;
        return std::pair{0.5 * t, lerp(0.875, 0.938, k) + 0.002 * t};
      },
      0.0005);
  door_box(
      l, 50.625, 82.6875, 83.5313, 47.25, 50.625,
      [](double t, double z) {
        double k = (50.625 - z) / 3.375;
        return std::pair{0.5 * t, lerp(0.06, 0.123, k) + 0.002 * t};
      },
      0.0005);

  // Latch block: front, top chamfer and two end chamfers; open underneath.
  {
    const double by = 82.6875, fy = 84.375;
    const double bw = 15.1875, bz0 = 21.9375, bz1 = 30.375;
    const double fw = 13.5, fz0 = 23.625, fz1 = 28.6875;
    auto F = [&](double x, double z) {
      return C({x, fy, z}, lerp(0.5, 0.3631, std::abs(x) / fw),
               lerp(0.4621, 0.548, (fz1 - z) / (fz1 - fz0)));
    };
    auto B = [&](double x, double z) {
      double u = x == 0 ? 0.499 : 0.3485;
      return C({x, by, z}, u, lerp(0.431, 0.5803, (bz1 - z) / (bz1 - bz0)));
    };
    for (int s = -1; s <= 1; s += 2) {
      quad(l, F(s * fw, fz0), F(0, fz0), F(0, fz1), F(s * fw, fz1), {0, 1, 0});
      quad(l, B(s * bw, bz1), B(0, bz1), F(0, fz1), F(s * fw, fz1), {0, 0.7071, 0.7071});
      quad(l, B(s * bw, bz0), F(s * fw, fz0), F(s * fw, fz1), B(s * bw, bz1),
           {s * 0.7071, 0.7071, 0});
    }
  }
  l.flat_normals();
  global.mod_barn = geo::write_model(l, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_barn();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_barn", "buildings", run, "txt_house", prim_triangle_list});
}  // namespace
