// The slatted crate around the fan's rotor: corner posts, rails, roof and
// wall slats. It is higher on the -x side, where the air leaves.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/hazards/fan_parts.hpp"
#include "models/hazards/hazard_models.hpp"

namespace {
using geo::Vec3;
using hazards::add_quad;
using hazards::corner;

// The posts at x 5 and -10 have radius 1.25, so they just reach these two planes.
constexpr double kFront = 6.25, kBack = -11.25;

// A rail: half a hexagon in the y-z plane running the crate's depth, its
// profile centre at height z_front at +x and z_back at -x (sheared, not tilted).
void add_rail(geo::TriList& list, double y, double z_front, double z_back, int group) {
  // Corners of a hexagon of radius 1.25: 1.25 * cos 60 is 0.625 and 1.25 * sin 60 is 1.0825. The
  // underside and the ends stay open.
  const double prof[4][2] = {{-1.25, 0}, {-0.625, 1.0825}, {0.625, 1.0825}, {1.25, 0}};
  for (int i = 0; i < 3; ++i) {
    const double* a = prof[i];
    const double* b = prof[i + 1];
    // Each face takes a sixth of the texture's width, as on the posts; three faces fill u 0.5 to
    // 1.
    double ua = 0.5 + i / 6.0, ub = 0.5 + (i + 1) / 6.0;
    add_quad(list, corner({kFront, y + a[0], z_front + a[1]}, ua, 0),
             corner({kFront, y + b[0], z_front + b[1]}, ub, 0),
             corner({kBack, y + b[0], z_back + b[1]}, ub, 1),
             corner({kBack, y + a[0], z_back + a[1]}, ua, 1), group);
  }
}

// A hexagonal post standing on the ground, without caps.
void add_post(geo::TriList& list, double x, double y, double h, int group) {
  // The angles fall in steps of 60 so that the faces look outward; 180 stands for -180, and the
  // final 0 closes the ring.
  const double ang[7] = {0, -60, -120, 180, 120, 60, 0};
  for (int i = 0; i < 6; ++i) {
    double a = geo::rad(ang[i]), b = geo::rad(ang[i + 1]);
    Vec3 pa{x + 1.25 * std::cos(a), y + 1.25 * std::sin(a), 0};
    Vec3 pb{x + 1.25 * std::cos(b), y + 1.25 * std::sin(b), 0};
    // The seam has u 0 on one side and 1 on the other, yet still smooths, because corners are
    // matched by position and group alone.
    double ua = i / 6.0, ub = (i + 1) / 6.0;
    add_quad(list, corner(pa + Vec3{0, 0, h}, ua, 0), corner(pb + Vec3{0, 0, h}, ub, 0),
             corner(pb, ub, 1), corner(pa, ua, 1), group);
  }
}
}  // namespace

void scr_mod_fan_guard() {
  geo::TriList list;
  // Each rail and post takes its own number, 0 to 7, so smoothing never crosses from one piece to
  // another. The slats pass -1 and stay flat.
  int group = 0;
  add_rail(list, 16.25, 23.75, 28.75, group++);
  add_rail(list, -16.25, 23.75, 28.75, group++);
  add_rail(list, -16.25, 1.25, 1.25, group++);
  add_rail(list, 16.25, 1.25, 1.25, group++);

  // Centre x and height of each slat. Every slat is level, and the heights step along 25 + (5 - x)
  // / 3: x -5 gives 28.3333.
  const double roof[4][2] = {{5, 25}, {-10, 30}, {-5, 28.3333333333}, {0, 26.6666666667}};
  for (const auto& r : roof) {
    double c = r[0], z = r[1];
    add_quad(list, corner({c - 1.25, 16.875, z}, 1, 1), corner({c - 1.25, -16.875, z}, 0, 1),
             corner({c + 1.25, -16.875, z}, 0, 0), corner({c + 1.25, 16.875, z}, 1, 0), -1);
  }
  // Slats are 2.5 high with gaps of 2.5. These cover 2.5 to 5, 7.5 to 10 and so on, the bands left
  // open in the other three walls.
  for (double top : {25.0, 20.0, 15.0, 10.0, 5.0, 30.0}) {
    double bot = top - 2.5;
    add_quad(list, corner({kBack, -17.5, bot}, 1, 1), corner({kBack, -17.5, top}, 1, 0),
             corner({kBack, 17.5, top}, 0, 0), corner({kBack, 17.5, bot}, 0, 1), -1);
  }
  // Starting with the upright edge at the front makes this wall face -y; the +y wall below starts
  // along its bottom edge to face the other way.
  for (double top : {17.5, 22.5, 12.5, 7.5}) {
    double bot = top - 2.5;
    add_quad(list, corner({kFront, -17.5, bot}, 1, 1), corner({kFront, -17.5, top}, 1, 0),
             corner({kBack, -17.5, top}, 0, 0), corner({kBack, -17.5, bot}, 0, 1), -1);
  }
  add_post(list, 5, 16.25, 25, group++);
  add_post(list, 5, -16.25, 25, group++);
  add_post(list, -10, -16.25, 30, group++);
  add_post(list, -10, 16.25, 30, group++);
  for (double top : {7.5, 12.5, 17.5, 22.5}) {
    double bot = top - 2.5;
    add_quad(list, corner({kFront, -17.5, bot}, 0, 0), corner({kFront, 17.5, bot}, 1, 0),
             corner({kFront, 17.5, top}, 1, 1), corner({kFront, -17.5, top}, 0, 1), -1);
  }
  for (double top : {7.5, 12.5, 17.5, 22.5}) {
    double bot = top - 2.5;
    add_quad(list, corner({kFront, 17.5, bot}, 0, 0), corner({kBack, 17.5, bot}, 1, 0),
             corner({kBack, 17.5, top}, 1, 1), corner({kFront, 17.5, top}, 0, 1), -1);
  }
  // Needs the whole list, since a corner's normal sums faces from several quads of its piece.
  list.smooth_normals();
  global.mod_fan_guard = geo::write_model(list, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_fan_guard();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_fan_guard", "hazards", run, "txt_metal", prim_triangle_list});
}  // namespace
