#include "models/buildings/small_shed.hpp"

using namespace kit;

namespace small_shed {

TriList build(bool opened) {
  TriList l;
  // Walls, walked counterclockwise from the +x side; all four share one
  // region of the texture, a quarter turn against the door's.
  const double w = 36, h = 67.5;
  const Vec3 start[4] = {{w, -w, 0}, {w, w, 0}, {-w, w, 0}, {-w, -w, 0}};
  const Vec3 out[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  for (int i = 0; i < 4; ++i) {
    Vec3 s = start[i], e = start[(i + 1) % 4], up{0, 0, h};
    quad(l, C(s, 0.497, 0.117), C(e, 0.5, 0.975), C(e + up, 0.003, 0.974), C(s + up, 0.002, 0.115),
         out[i]);
  }
  // Gables repeat their wall's top corners.
  tri(l, C({w, w, h}, 0.002, 0.115), C({-w, w, h}, 0.003, 0.974), C({0, w, 94.5}, 0.2525, 0.542),
      {0, 1, 0});
  tri(l, C({-w, -w, h}, 0.002, 0.115), C({w, -w, h}, 0.003, 0.974), C({0, -w, 94.5}, 0.2525, 0.542),
      {0, -1, 0});
  // Roof: the -x slope is the +x one given a half turn, so both read alike.
  for (int s = -1; s <= 1; s += 2) {
    double sx = s, sy = s;
    quad(l, C({48 * sx, 42 * sy, 60}, 0.535, 0.185), C({0, 42 * sy, 96}, 0.935, 0.185),
         C({0, -42 * sy, 96}, 0.93, 0.79), C({48 * sx, -42 * sy, 60}, 0.53, 0.79),
         {0.6 * sx, 0, 0.8});
  }
  // Doorway: one flat colour just in front of the wall.
  const double du = 0.7461, dv = 0.2637;
  quad(l, C({-13.5, 36.75, 1.5}, du, dv), C({16.5, 36.75, 1.5}, du, dv),
       C({16.5, 36.75, 51}, du, dv), C({-13.5, 36.75, 51}, du, dv), {0, 1, 0});

  // Door, ajar by 20 degrees; corners in x and y.
  Vec3 hi{16.5, 36, 0}, ho{17.526, 38.8188, 0}, fi{-13.1004, 46.7736, 0}, fo{-12.0744, 49.593, 0};
  Vec3 n_outer{0.342, 0.9397, 0}, n_free{-0.9397, 0.342, 0};
  TriList door;
  const double z0 = 1.5, z1 = 51;
  auto at = [](Vec3 p, double z) { return Vec3{p.x, p.y, z}; };
  quad(door, C(at(fo, z0), 0, 0), C(at(ho, z0), 0.5, 0), C(at(ho, z1), 0.5, 1), C(at(fo, z1), 0, 1),
       n_outer);
  quad(door, C(at(hi, z0), 0, 0), C(at(fi, z0), 0.5, 0), C(at(fi, z1), 0.5, 1), C(at(hi, z1), 0, 1),
       -n_outer);
  quad(door, C(at(fi, z0), 0, 0), C(at(fo, z0), 0.5, 0), C(at(fo, z1), 0.5, 1), C(at(fi, z1), 0, 1),
       n_free);
  quad(door, C(at(ho, z0), 0, 0), C(at(hi, z0), 0.5, 0), C(at(hi, z1), 0.5, 1), C(at(ho, z1), 0, 1),
       -n_free);
  quad(door, C(at(fi, z1), 0, 0), C(at(hi, z1), 0.5, 0), C(at(ho, z1), 0.5, 1), C(at(fo, z1), 0, 1),
       {0, 0, 1});
  if (opened) {
    for (auto& t : door.tris())
      for (auto& c : t.c) c.p.x = 33 - c.p.x;
    flip(door);  // the mirror turned every face inside out
  }
  l.append(door);
  l.flat_normals();
  return l;
}

}  // namespace small_shed
