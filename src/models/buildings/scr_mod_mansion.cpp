// The mansion: a gabled main block, a green-walled east wing under a single
// slope and a low lean-to annex on the west, with window and door quads
// leaning just off the walls. Drawn with txt_building_2.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

namespace {

constexpr int kWing = 4700296;  // #88B847, tints the east wing's walls

struct Opening {
  double a0, a1, z0, z1;  // extent along the wall and in height
  double u0, u1, v0, v1;  // u0 at the end the layout names, v0 at the top
};

}  // namespace

void scr_mod_mansion() {
  TriList l;
  auto at = [](double a, double b, double t) { return lerp(a, b, t); };

  // Main block: gabled front and back, plain side walls.
  for (int f = 0; f < 2; ++f) {
    double y = f == 0 ? 9.6 : -10.4;
    Vec3 out{0, f == 0 ? 1.0 : -1.0, 0};
    auto P = [&](double x, double z) {
      double t = f == 0 ? (x + 9) / 18 : (9 - x) / 18;
      return C({x, y, z}, at(0.4527, 0.7323, t), at(0.8142, 0.476, z / 20));
    };
    Corner peak = C({0, y, 28}, 0.6079, 0.3408);
    quad(l, P(-9, 0), P(9, 0), P(9, 20), P(-9, 20), out);
    tri(l, P(-9, 20), P(9, 20), peak, out);
  }
  for (int s = 0; s < 2; ++s) {
    double x = s == 0 ? -9 : 9;
    auto P = [&](double y, double z) {
      double t = (9.6 - y) / 20;
      return C({x, y, z}, s == 0 ? at(0.4527, 0.7323, t) : at(0.7323, 0.4527, t),
               at(0.8142, 0.476, z / 20));
    };
    quad(l, P(9.6, 0), P(-10.4, 0), P(-10.4, 20), P(9.6, 20), {x > 0 ? 1.0 : -1.0, 0, 0});
  }
  // Main roof, flush with the walls.
  for (int s = -1; s <= 1; s += 2) {
    quad(l, C({s * 9.0, 9.6, 20}, 0.0093, 0.4454), C({s * 9.0, -10.4, 20}, 0.4351, 0.4442),
         C({0, -10.4, 28}, 0.4351, 0.6662), C({0, 9.6, 28}, 0.0093, 0.6672),
         {s * 0.6644, 0, 0.7474});
  }

  // East wing walls, tinted green.
  {
    TriList wing;
    // Front and back: a rectangle up to z 15 and a sloped triangle above it.
    auto fr = [](double x, double z) {
      double v = z == 0 ? 0.7968 : z == 15 ? 0.4488 : 0.3792;
      return C({x, 12.6, z}, lerp(0.7039, 0.9171, (x - 9) / 10), v);
    };
    quad(wing, fr(9, 0), fr(19, 0), fr(19, 15), fr(9, 15), {0, 1, 0});
    tri(wing, fr(9, 15), fr(19, 15), fr(9, 18), {0, 1, 0});
    Corner b0 = C({9, -20.4, 0}, 0.6741, 0.8094), b1 = C({19, -20.4, 0}, 0.8871, 0.8094);
    Corner b2 = C({19, -20.4, 15}, 0.8863, 0.4492), b3 = C({9, -20.4, 15}, 0.6733, 0.4446);
    Corner b4 = C({9, -20.4, 18}, 0.6741, 0.392);
    quad(wing, b0, b1, b2, b3, {0, -1, 0});
    tri(wing, b3, b2, b4, {0, -1, 0});
    quad(wing, C({19, 12.6, 0}, 0.4417, 0.7632), C({19, -20.4, 0}, 0.9329, 0.7632),
         C({19, -20.4, 15}, 0.9329, 0.4152), C({19, 12.6, 15}, 0.4417, 0.4152), {1, 0, 0});
    // The two strips of its west wall that stand out past the main block.
    quad(wing, C({9, 9.6, 0}, 0.6401, 0.7948), C({9, 12.6, 0}, 0.7039, 0.7968),
         C({9, 12.6, 18}, 0.7039, 0.3792), C({9, 9.6, 18}, 0.6381, 0.3798), {-1, 0, 0});
    quad(wing, C({9, -20.4, 0}, 0.6741, 0.8094), C({9, -10.4, 0}, 0.8871, 0.8094),
         C({9, -10.4, 18}, 0.8871, 0.392), C({9, -20.4, 18}, 0.6741, 0.392), {-1, 0, 0});
    wing.set_colour(kWing);
    l.append(wing);
  }
  quad(l, C({19, -20.4, 15}, 0.0031, 0.4346), C({19, 12.6, 15}, 0.4347, 0.4346),
       C({9, 12.6, 18}, 0.4347, 0.6666), C({9, -20.4, 18}, 0.0031, 0.6666), {0.2873, 0, 0.9578});

  // West annex: front, back, west wall and its roof; it leans on the block.
  for (int f = 0; f < 2; ++f) {
    double y = f == 0 ? 8.6 : 0.6;
    Vec3 out{0, f == 0 ? 1.0 : -1.0, 0};
    quad(l, C({-21, y, 0}, 0.0477, 0.9525), C({-9, y, 0}, 0.3036, 0.9525),
         C({-9, y, 10}, 0.3036, 0.7207), C({-21, y, 7}, 0.0477, 0.7902), out);
  }
  quad(l, C({-21, 0.6, 0}, 0.0031, 0.9257), C({-21, 8.6, 0}, 0.1685, 0.9252),
       C({-21, 8.6, 7}, 0.1685, 0.7629), C({-21, 0.6, 7}, 0.0031, 0.7633), {-1, 0, 0});
  quad(l, C({-21, 0.6, 7}, 0.2359, 0.4554), C({-21, 8.6, 7}, 0.0889, 0.4554),
       C({-9, 8.6, 10}, 0.0889, 0.6664), C({-9, 0.6, 10}, 0.2359, 0.6664), {-0.2425, 0, 0.9701});

  // Openings: each quad's lower edge stands 0.1 off its wall, its upper
  // edge in the wall plane, so they never fight the wall for depth.
  const Opening front[8] = {
      {-6, 3, 0, 8, 0.1295, 0.3905, 0.0055, 0.4015},   // entrance
      {4, 7, 3, 8, 0.8749, 0.9285, 0.0369, 0.1195},    // ground-floor window
      {-8, -5, 12, 17, 0.553, 0.6067, 0.174, 0.2566},  // upper windows
      {-4, -1, 12, 17, 0.6639, 0.7176, 0.0227, 0.1053},
      {0, 3, 12, 17, 0.8679, 0.9215, 0.1756, 0.2582},
      {4, 7, 12, 17, 0.7884, 0.842, 0.0225, 0.105},
      {-4, -1, 18, 23, 0.664, 0.7175, 0.1806, 0.2633},  // attic windows
      {0, 3, 18, 23, 0.7748, 0.8285, 0.1825, 0.2651},
  };
  for (const auto& o : front) {
    // Small u at the lower x.
    quad(l, C({o.a0, 9.7, o.z0}, o.u0, o.v1), C({o.a1, 9.7, o.z0}, o.u1, o.v1),
         C({o.a1, 9.6, o.z1}, o.u1, o.v0), C({o.a0, 9.6, o.z1}, o.u0, o.v0), {0, 1, 0});
  }
  // Back door (small u at x -4) and back window (small u at x -1).
  const Opening back[2] = {{-4, -7, 0, 7, 0.3935, 0.5255, 0.0005, 0.3105},
                           {-1, 2, 17, 22, 0.5516, 0.6054, 0.0131, 0.0957}};
  for (const auto& o : back) {
    quad(l, C({o.a0, -10.5, o.z0}, o.u0, o.v1), C({o.a1, -10.5, o.z0}, o.u1, o.v1),
         C({o.a1, -10.4, o.z1}, o.u1, o.v0), C({o.a0, -10.4, o.z1}, o.u0, o.v0), {0, -1, 0});
  }
  // Six east windows sharing one picture, small u at the higher y.
  const double ey[6] = {10.6, 5.6, 0.6, -4.4, -9.4, -14.4};
  for (double y1 : ey) {
    double y0 = y1 - 4;
    quad(l, C({19.1, y1, 6}, 0.0071, 0.2175), C({19.1, y0, 6}, 0.1255, 0.2175),
         C({19, y0, 11}, 0.1255, 0.0815), C({19, y1, 11}, 0.0071, 0.0815), {1, 0, 0});
  }
  l.flat_normals();
  global.mod_mansion = geo::write_model(l, geo::Writer::normal_texture_color);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_mansion();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_mansion", "buildings", run, "txt_building_2", prim_triangle_list});
}  // namespace
