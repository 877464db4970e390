#include "models/bombs/spark_frames.hpp"

namespace bombs {
namespace {
using geo::Vec3;

enum Start { hub, first_tip, second_tip };

struct Ray {
  int colour;
  bool rises;
  // Plan offsets of the two tips from frame 1's hub; the first tip has the
  // smaller azimuth.
  double x1, y1, x2, y2;
  Start start13, start2;
};

const Vec3 kHub1{-1.8143, 0, 15.9748};

// The rising tips sit on whole room units; the falling ones follow their
// azimuth and distance, the three outermost set on the frame's bounds.
Ray ray(int colour, bool rises, double az1, double d1, double az2, double d2, Start s13, Start s2) {
  Ray r{colour,
        rises,
        d1 * std::cos(geo::rad(az1)),
        d1 * std::sin(geo::rad(az1)),
        d2 * std::cos(geo::rad(az2)),
        d2 * std::sin(geo::rad(az2)),
        s13,
        s2};
  if (rises) {
    auto snap = [](double plan, double hub) { return std::round(plan + hub) - hub; };
    r.x1 = snap(r.x1, kHub1.x), r.y1 = snap(r.y1, 0);
    r.x2 = snap(r.x2, kHub1.x), r.y2 = snap(r.y2, 0);
  }
  return r;
}

const std::vector<Ray>& rays() {
  static const std::vector<Ray> table = {
      ray(8454143, true, -156.5, 10.02, -132.6, 13.58, first_tip, first_tip),
      ray(698588, true, 118.0, 6.79, 153.9, 11.35, first_tip, first_tip),
      ray(33023, true, -80.6, 11.15, -54.0, 9.89, hub, second_tip),
      ray(12320767, true, -26.9, 15.49, -6.8, 16.93, hub, second_tip),
      ray(53970, true, 15.1, 15.34, 31.4, 11.50, hub, second_tip),
      ray(65535, false, 39.6, 13.57, 65.4, 10.74, first_tip, first_tip),
      ray(13828095, false, -111.8, 9.38, -89.2, 13.2434, first_tip, first_tip),
      ray(8716287, false, 173.7, 11.327, 187.7, 7.91, first_tip, first_tip),
      ray(318715, false, 77.96, 11.0954, 113.3, 10.98, first_tip, first_tip),
      ray(9549311, false, -4.9, 13.25, 14.7, 13.12, hub, second_tip),
      ray(5429483, false, -48.6, 13.33, -31.5, 11.94, first_tip, first_tip),
  };
  return table;
}

struct Frame {
  Vec3 hub;
  double scale;
  geo::Mat3 plan;  // acts on the horizontal part only
  bool mirrored;
};

Frame frame_of(int n) {
  if (n == 2) {
    // Mirror across the vertical plane at azimuth -15: a goes to -30 - a.
    geo::Mat3 m;
    double c = std::cos(geo::rad(-30)), s = std::sin(geo::rad(-30));
    m.m[0][0] = c, m.m[0][1] = s, m.m[1][0] = s, m.m[1][1] = -c;
    return {{-1.4141, -0.1836, 16.3773}, 0.9, m, true};
  }
  if (n == 3) return {{-1.8261, -0.0119, 16.5723}, 1.1, geo::Rz(-95), false};
  return {kHub1, 1, geo::Mat3{}, false};
}
}  // namespace

geo::TriList spark_frame(int n) {
  const Frame f = frame_of(n);
  auto place = [&](const Vec3& d) {
    Vec3 plan = f.plan * Vec3{d.x, d.y, 0};
    return f.hub + Vec3{plan.x, plan.y, d.z} * f.scale;
  };
  geo::TriList list;
  for (const Ray& r : rays()) {
    double dz = (r.rises ? 21.0 : 10.0) - kHub1.z;
    geo::Corner h, t1, t2;
    h.p = f.hub;
    t1.p = place({r.x1, r.y1, dz});
    t2.p = place({r.x2, r.y2, dz});
    // The mirror swaps which tip has the smaller azimuth; keep the corners
    // in the cyclic order hub, first tip, second tip so the face looks up.
    if (f.mirrored) std::swap(t1, t2);
    h.alpha = 1, t1.alpha = 0, t2.alpha = 0;
    geo::Corner ring[3] = {h, t1, t2};
    int s = 0;
    Start start = n == 2 ? r.start2 : r.start13;
    if (start == first_tip) s = 1;
    if (start == second_tip) s = 2;
    geo::Tri& t = list.add(ring[s], ring[(s + 1) % 3], ring[(s + 2) % 3]);
    for (auto& c : t.c) c.colour = r.colour;
  }
  list.flat_normals();
  return list;
}

}  // namespace bombs
