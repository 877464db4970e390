// The car hazard: a small old car, 69 long, nose toward +x, origin in the
// middle of its footprint on the ground. The panels are hand-shaped from
// key points; the lamps, wheels and bumpers follow exact rules.
#include <functional>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"
#include "models/hazards/hazard_models.hpp"

namespace {
using geo::Vec3;

// One corner of a hand-shaped panel: a position with its texture coordinates, which stay 0 until a
// mapping function or the caller fills them. It carries no normal, because the finished list is
// smoothed as a whole.
struct Pt {
  Vec3 p;
  double u = 0, v = 0;
};
using UV = std::function<void(Pt&)>;

// One car side: s is +1 for the +y side and -1 for its mirror image.
Vec3 side(double s, double x, double y, double z) {
  // Only y changes sign, so a point with y = 0 lands in the same place for both values of s. That
  // lets the two halves of the hood bevel and the grille meet on the centre line without a gap.
  return {x, s * y, z};
}

// Collects the car's triangles in `list`. quad, strip and polygon break their shapes into calls of
// tri, which settles the winding and passes the corners on to raw. The lamps and wheels call raw
// directly, because their corner order already fixes the facing.
class Builder {
 public:
  geo::TriList list;

  // Writes the triangle so that it faces away from `ref` (toward it when
  // `inward`): the hand-shaped panels name their inside point instead of
  // spelling out every winding.
  void tri(Pt a, Pt b, Pt c, const Vec3& ref, bool inward = false) {
    // The direction of this product follows the winding. Only its sign against `out` is used, so
    // it is not brought to unit length.
    Vec3 n = geo::cross(b.p - a.p, c.p - a.p);
    Vec3 mid = (a.p + b.p + c.p) * (1.0 / 3);
    Vec3 out = inward ? ref - mid : mid - ref;
    // Swapping two whole corners turns the face round while each u, v stays with its own position.
    // A product of exactly 0 leaves the given order, so `ref` has to lie off the plane of the
    // triangle for the choice to mean anything.
    if (geo::dot(n, out) < 0) std::swap(b, c);
    raw(a, b, c);
  }
  // A triangle whose corner order is fixed by the model.
  void raw(const Pt& a, const Pt& b, const Pt& c) { list.add(corner(a), corner(b), corner(c), 0); }
  // The corners must follow the edge, in either direction. The split runs from a to c and each
  // half is oriented by itself, so a quad that is not flat folds along that diagonal. Starting the
  // list one corner later would move the fold.
  void quad(const Pt& a, const Pt& b, const Pt& c, const Pt& d, const Vec3& ref,
            bool inward = false) {
    tri(a, b, c, ref, inward);
    tri(c, d, a, ref, inward);
  }
  // A band between two edge lines, n + m - 2 triangles, taking the shorter
  // diagonal at each step.
  void strip(const std::vector<Pt>& A, const std::vector<Pt>& B, const Vec3& ref,
             bool inward = false) {
    // A[i] and B[j] are the two ends of the edge the band has reached. Each step moves one end
    // forward, so lines of 7 and 6 points give 11 triangles. Both lines need at least one point
    // and must run the same way along the band.
    size_t i = 0, j = 0;
    while (i + 1 < A.size() || j + 1 < B.size()) {
      bool adv_a;
      // A line that has reached its last point leaves the remaining steps to the other one, which
      // then fans around that point. Between two equal diagonals, A moves first.
      if (i + 1 >= A.size())
        adv_a = false;
      else if (j + 1 >= B.size())
        adv_a = true;
      else
        adv_a = geo::length(A[i + 1].p - B[j].p) <= geo::length(B[j + 1].p - A[i].p);
      if (adv_a) {
        tri(A[i], A[i + 1], B[j], ref, inward);
        ++i;
      } else {
        tri(A[i], B[j + 1], B[j], ref, inward);
        ++j;
      }
    }
  }
  // A polygon in order around its edge, n - 2 triangles by ear clipping in
  // the plane that drops `axis` (0 x, 1 y, 2 z).
  void polygon(std::vector<Pt> poly, int axis, const Vec3& ref, bool inward = false) {
    // Dropping y gives a view of the opposite handedness to the other two. This does no harm,
    // because the sense of the corners is measured in the same flat view.
    auto flat = [axis](const Vec3& p) {
      if (axis == 0) return std::pair{p.y, p.z};
      if (axis == 1) return std::pair{p.x, p.z};
      return std::pair{p.x, p.y};
    };
    auto cross2 = [&](const Pt& a, const Pt& b, const Pt& c) {
      auto [ax, ay] = flat(a.p);
      auto [bx, by] = flat(b.p);
      auto [cx, cy] = flat(c.p);
      return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    };
    // Twice the signed area, summed as a fan from poly[0]. Its sign tells which way the corners
    // run in the flat view, so callers may list them either way round.
    double area = 0;
    for (size_t k = 0; k < poly.size(); ++k)
      area += cross2(poly[0], poly[k], poly[(k + 1) % poly.size()]);
    double sense = area > 0 ? 1 : -1;
    while (poly.size() > 3) {
      size_t n = poly.size();
      size_t best = n;
      for (size_t k = 0; k < n && best == n; ++k) {
        const Pt& a = poly[(k + n - 1) % n];
        const Pt& b = poly[k];
        const Pt& c = poly[(k + 1) % n];
        // Hollow and straight corners are passed over. The trunk lid, for example, runs clockwise
        // from above, so its sense is -1; at (-18, 5) cross2 gives 20, the product is -20, and
        // this hollow corner is not cut.
        if (sense * cross2(a, b, c) <= 1e-9) continue;
        bool clear = true;
        for (size_t q = 0; q < n && clear; ++q) {
          if (q == k || q == (k + 1) % n || q == (k + n - 1) % n) continue;
          const Pt& p = poly[q];
          // Another corner blocks the ear only when it lies strictly inside all three edges; one
          // that sits exactly on an edge does not.
          clear = !(sense * cross2(a, b, p) > 0 && sense * cross2(b, c, p) > 0 &&
                    sense * cross2(c, a, p) > 0);
        }
        if (clear) best = k;
      }
      // If no corner qualifies, the first one is cut anyway. Each pass therefore removes a point
      // and the loop is sure to end.
      if (best == n) best = 0;
      tri(poly[(best + n - 1) % n], poly[best], poly[(best + 1) % n], ref, inward);
      poly.erase(poly.begin() + long(best));
    }
    // The last three corners form the final triangle, so the polygon must start with at least
    // three.
    tri(poly[0], poly[1], poly[2], ref, inward);
  }

 private:
  static geo::Corner corner(const Pt& p) {
    geo::Corner c;
    c.p = p.p, c.u = p.u, c.v = p.v;
    return c;
  }
};

Pt pt(Vec3 p, const UV& uv) {
  // The position has to be in place first, because the mapping functions derive u and v from it.
  Pt r{p};
  uv(r);
  return r;
}

double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}
double clamp(double v, double lo, double hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

// The atlas regions of the car's image, each a near-planar unwrap.
void roof_uv(Pt& q) {
  const Vec3& p = q.p;
  // The front roof edge at x = 8.1 fails this strict test and takes 0.348 from the branch below,
  // so it belongs to the roof and not to the windshield. Changing that x in cabin_top means
  // changing it here too.
  if (p.x > 8.1)  // windshield, down to the cowl
    q.u = p.z >= 19.5 ? 0.376 : p.z >= 17 ? 0.380 : 0.384;
  else if (p.x >= -8.5)
    q.u = 0.247 + (p.x + 8.5) / 16.6 * 0.101;
  else  // rear window, down to its foot
    q.u = clamp(0.223 + (p.z - 17) / 7.5 * 0.024, 0.223, 0.247);
  q.v = 0.867 + p.y * 0.004;
}
void window_uv(Pt& q) {
  const Vec3& p = q.p;
  // The roof edge lies at y = 7 and the beltline at y = 13, so the size of y alone tells the two
  // apart, on both sides of the car.
  if (std::abs(p.y) < 10) {  // roof edge
    q.u = 0.523 + (p.x + 8.5) / 16.6 * 0.319;
    q.v = 0.029;
  } else {  // beltline
    q.u = 0.509 + (p.x + 15) / 24 * 0.341;
    q.v = 0.278 - (p.x + 15) / 24 * 0.018;
  }
}
void door_uv(Pt& q) {
  const Vec3& p = q.p;
  // The door's upper corners get exactly the values the window's lower corners have, so the image
  // runs on across the joint. The door's foot, at z = 4.5, goes on to the formulas below.
  if (p.z > 10) return window_uv(q);  // shares the beltline
  q.u = 0.485 + (p.x + 15) / 24 * 0.376;
  q.v = 0.595 - (p.x + 15) / 24 * 0.008;
}
void hood_uv(Pt& q) {
  q.u = 0.2545 - q.p.y * 0.01519;
  // The windshield foot at z = 19.5 has a fixed v. Elsewhere v grows toward the nose: x = 10 gives
  // 0.299 and x = 34 gives 0.602.
  q.v = q.p.z >= 19.5 ? 0.273 : 0.299 + (q.p.x - 10) * 0.012625;
}
void grille_uv(Pt& q) {
  bool top = q.p.z > 10;
  // Three columns of points exist: y near 3, 0 and -3. The margin of 0.1 puts the centre line in
  // the last branch for both halves, so they share u = 0.918 there.
  if (q.p.y > 0.1)
    q.u = top ? 0.878 : 0.891;
  else if (q.p.y < -0.1)
    q.u = top ? 0.957 : 0.947;
  else
    q.u = 0.918;
  q.v = top ? 0.4245 : 0.623;
}
void nose_uv(Pt& q) {
  // t is 0 at the door edge, x = 9, and 1 at the grille, x = 33.5. As y is not used, both sides of
  // the car show the same part of the image.
  double t = (q.p.x - 9) / 24.5;
  if (q.p.z > 10)
    q.u = lerp(0.570, 0.762, t), q.v = lerp(0.606, 0.617, t);
  else
    q.u = lerp(0.573, 0.809, t), q.v = lerp(0.678, 0.720, t);
}
void trunk_uv(Pt& q) {
  // v depends on the distance from the centre line and is the same on both sides, while u keeps
  // the sign of y and runs across the lid.
  double ay = std::abs(q.p.y);
  q.u = 0.421 + q.p.y * 0.005636;
  q.v = q.p.z > 14 ? (ay > 8 ? 0.526 : 0.523) : (ay > 6 ? 0.605 : 0.611);
}
void rear_side_uv(Pt& q) {
  // The limits match the panel's ends: x = -15 gives 0.219 and x = -33.2 comes to 0.048. A point
  // moved further back would stay at the limit and stretch the image.
  q.u = clamp(0.219 + (q.p.x + 15) * 0.0093956, 0.048, 0.219);
  q.v = clamp(0.614 + (17 - q.p.z) * 0.00933, 0.614, 0.739);
}
void rear_panel_uv(Pt& q) {
  q.u = 0.24 + q.p.y * 0.0125;
  q.v = 0.328 + (12 - q.p.z) * 0.012706;
}
UV front_fender_uv(int edge) {  // 0 inner edge, 1 crest, 2 outer edge
  // The returned function holds its own copy of `edge`, so it stays valid after this call. Along
  // each line u follows x and v follows height within a range of its own; on the outer edge z = 0
  // gives 0.089 and z = 7 gives 0.057.
  return [edge](Pt& q) {
    q.u = clamp(0.04 + (q.p.x - 9) / 23.5 * 0.42, 0.038, 0.46);
    if (edge == 0) q.v = clamp(0.181 - 0.019 * (q.p.z - 4.5) / 7, 0.162, 0.181);
    if (edge == 1) q.v = clamp(0.144 - 0.014 * (q.p.z - 2) / 9.2, 0.130, 0.144);
    if (edge == 2) q.v = clamp(0.089 - 0.032 * q.p.z / 7, 0.057, 0.089);
  };
}
UV rear_fender_uv(int edge) {  // 0 inner edge, 1 crest, 2 skirt edge
  return [edge](Pt& q) {
    q.v = clamp(0.011 + (-16.2 - q.p.x) / 15.7 * 0.362, 0.011, 0.373);
    // Each edge line runs across its band of the atlas from its front end
    // to its back end: inner edge, crest, skirt edge.
    const double front = edge == 0 ? -16.2 : edge == 1 ? -17.8 : -19.6;
    const double back = edge == 0 ? -31.8 : edge == 1 ? -31.9 : -31.3;
    const double lo = edge == 0 ? 0.860 : edge == 1 ? 0.909 : 0.951;
    const double hi = edge == 0 ? 0.872 : edge == 1 ? 0.943 : 0.9852;
    // For the crest at x = -25 the fraction is 7.2 / 14.1, about 0.511, so u is 0.909 + 0.034 *
    // 0.511, about 0.926.
    q.u = lo + (hi - lo) * clamp((front - q.p.x) / (front - back), 0, 1);
  };
}
void interior_floor_uv(Pt& q) {
  q.u = 0.591 + (q.p.x + 16) * (0.163 / 26.5);
  q.v = 0.903 + q.p.y * 0.00611;
}
void interior_wall_uv(Pt& q) {
  q.v = 0.903 + q.p.y * 0.00611;
  if (q.p.z > 10)
    q.u = clamp(0.622 + (19.5 - q.p.z) * 0.0048, 0.622, 0.641);
  else
    q.u = clamp(0.681 + (std::abs(q.p.x) - (q.p.x < 0 ? 12.5 : 7)) * 0.006, 0.681, 0.702);
}
UV interior_side_uv(double s) {
  // Here s only picks the columns of the image for one side wall; it does not mirror the position,
  // which the caller gives in full.
  return [s](Pt& q) {
    bool top = q.p.z > 10;
    q.u = s > 0 ? (top ? 0.690 : 0.722) : (top ? 0.610 : 0.634);
    q.v = 0.823 + (q.p.x + 16) / 26.5 * 0.16;
  };
}

const Vec3 kCabin{-3, 0, 12};  // inside the cabin, for its shell and interior

// Closes the cabin above the beltline, except for the rear side windows, which
// doors_and_rear_windows adds. Corners are repeated exactly wherever panels meet, also along the
// hood, trunk and doors, so moving one here means moving it in those functions as well.
void cabin_top(Builder& b) {
  auto R = [](double s, double x, double y, double z) { return pt(side(s, x, y, z), roof_uv); };
  auto W = [](double s, double x, double y, double z) { return pt(side(s, x, y, z), window_uv); };
  // Roof top and rear roof slope.
  b.quad(R(1, -0.5, 7, 26.5), R(1, 8.1, 7, 26.5), R(-1, 8.1, 7, 26.5), R(-1, -0.5, 7, 26.5),
         kCabin);
  b.quad(R(1, -8.5, 7, 24.5), R(1, -0.5, 7, 26.5), R(-1, -0.5, 7, 26.5), R(-1, -8.5, 7, 24.5),
         kCabin);
  auto rear_corner = [&](double s) {
    b.tri(R(s, -16, 11, 17), R(s, -15, 13, 16), R(s, -8.5, 7, 24.5), kCabin);
  };
  auto wind_corner = [&](double s) {
    b.tri(R(s, 9, 13, 15.5), R(s, 10, 11, 17), R(s, 8.1, 7, 26.5), kCabin);
  };
  auto wind_side = [&](double s) {
    b.tri(R(s, 8.1, 7, 26.5), R(s, 10, 11, 17), R(s, 12.5, 5, 19.5), kCabin);
  };
  auto rear_side = [&](double s) {
    b.tri(R(s, -8.5, 7, 24.5), R(s, -16, 11, 17), R(s, -18, 5, 17), kCabin);
  };
  auto front_window = [&](double s) {
    b.quad(W(s, -3, 13, 15.5), W(s, 9, 13, 15.5), W(s, 8.1, 7, 26.5), W(s, -0.5, 7, 26.5), kCabin);
  };
  rear_corner(-1);
  wind_corner(-1);
  b.quad(R(1, 8.1, 7, 26.5), R(1, 12.5, 5, 19.5), R(-1, 12.5, 5, 19.5), R(-1, 8.1, 7, 26.5),
         kCabin);
  wind_side(-1);
  wind_side(1);
  wind_corner(1);
  front_window(1);
  rear_corner(1);
  b.quad(R(1, -8.5, 7, 24.5), R(1, -18, 5, 17), R(-1, -18, 5, 17), R(-1, -8.5, 7, 24.5), kCabin);
  rear_side(-1);
  rear_side(1);
  front_window(-1);
}

void hood(Builder& b) {
  const Vec3 ref{20, 0, 0};
  auto H = [](double s, double x, double y, double z) { return pt(side(s, x, y, z), hood_uv); };
  for (double s : {1.0, -1.0}) {
    // Each side's bevel joins the top's outline at z = 17 to a line at z = 15.5 and takes 5 + 5 -
    // 2 = 8 triangles. Both lines end on the centre line, where the two sides meet.
    b.strip(
        {H(s, 10, 11, 17), H(s, 13, 11, 17), H(s, 25, 7.5, 17), H(s, 32.5, 2, 17), H(s, 33, 0, 17)},
        {H(s, 9, 13, 15.5), H(s, 14, 12.5, 15.5), H(s, 25.5, 9, 15.5), H(s, 33.5, 3, 15.5),
         H(s, 34, 0, 15.5)},
        ref);
  }
  // The top faces up everywhere; by the bevels' inside point its steep
  // triangle at the windshield foot would turn inward.
  b.polygon({H(1, 12.5, 5, 19.5), H(1, 10, 11, 17), H(1, 13, 11, 17), H(1, 25, 7.5, 17),
             H(1, 32.5, 2, 17), H(1, 33, 0, 17), H(-1, 32.5, 2, 17), H(-1, 25, 7.5, 17),
             H(-1, 13, 11, 17), H(-1, 10, 11, 17), H(-1, 12.5, 5, 19.5)},
            2, Vec3{20, 0, -1000});
}

void grille_and_nose(Builder& b) {
  const Vec3 ref{20, 0, 10};
  auto G = [](double s, double x, double y, double z) { return pt(side(s, x, y, z), grille_uv); };
  for (double s : {1.0, -1.0})
    b.quad(G(s, 34, 0, 5), G(s, 33.5, 2.5, 5), G(s, 33.5, 3, 15.5), G(s, 34, 0, 15.5), ref);
  auto N = [](double s, double x, double y, double z) { return pt(side(s, x, y, z), nose_uv); };
  // The upper line repeats the hood bevel's lower edge point for point, in reverse order, which
  // keeps the seam closed.
  for (double s : {1.0, -1.0})
    b.strip({N(s, 33.5, 3, 15.5), N(s, 25.5, 9, 15.5), N(s, 14, 12.5, 15.5), N(s, 9, 13, 15.5)},
            {N(s, 33.5, 2.5, 5), N(s, 23.5, 9, 4), N(s, 14.5, 12.5, 4), N(s, 9, 13, 4.5)}, ref);
}

// Builds one arched fender from three lines that all run from front to back. The crest serves both
// strips with the same points and mapping, so neither the surface nor the image breaks there. It
// takes 12 + 11 = 23 triangles.
void front_fender(Builder& b, double s) {
  auto F = [s](int e, double x, double y, double z) {
    return pt(side(s, x, y, z), front_fender_uv(e));
  };
  std::vector<Pt> inner = {F(0, 32.5, 2, 5),    F(0, 30.5, 4.5, 9), F(0, 28, 7, 11.5),
                           F(0, 25, 8.5, 11.6), F(0, 21.5, 10, 11), F(0, 15, 11.8, 8.5),
                           F(0, 9, 13, 4.5)};
  std::vector<Pt> crest = {F(1, 32, 13.5, 3),      F(1, 30, 13.5, 8),    F(1, 27, 13.5, 11),
                           F(1, 24.5, 13.5, 11.2), F(1, 22, 13.5, 10.5), F(1, 15.5, 13.5, 8),
                           F(1, 9, 14, 2)};
  std::vector<Pt> outer = {F(2, 29.5, 15, 0), F(2, 27.5, 15, 4), F(2, 24, 15, 7),
                           F(2, 21, 15, 7),   F(2, 16, 15, 6),   F(2, 11, 15, 4)};
  // This point lies under the arch and is mirrored together with the panel, so the winding comes
  // out right on either side.
  const Vec3 ref = side(s, 21, 6, 2);
  b.strip(inner, crest, ref);
  b.strip(crest, outer, ref);
}

// A lamp is a 12-sided disc at x = 31, centred at y = c, with a cone behind it that narrows to x =
// 28. The tables hold 1.75 times the sine and cosine of 30-degree steps, starting at the top and
// turning toward +y.
void headlamp(Builder& b, double c) {
  const double sn[12] = {0, 0.875,  1.5156,  1.75,  1.5156,  0.875,
                         0, -0.875, -1.5156, -1.75, -1.5156, -0.875};
  const double cs[12] = {1.75,  1.5156,  0.875,  0, -0.875, -1.5156,
                         -1.75, -1.5156, -0.875, 0, 0.875,  1.5156};
  auto face = [&](int k) {
    Pt q{{31, c + sn[k % 12], 13.25 + cs[k % 12]}};
    q.u = 0.3011 - 0.01816 * (q.p.y - c);
    q.v = 0.6657 - 0.01816 * (q.p.z - 13.25);
    return q;
  };
  auto shell = [&](int k) {
    Pt q{{31, c + sn[k % 12], 13.25 + cs[k % 12]}};
    // Counting from the top in both directions keeps u free of a jump there: side 11 runs from -1
    // to 0 and side 0 from 0 to 1.
    int off = k % 12 >= 8 ? k % 12 - 12 : k % 12;  // -4 .. 4 around the top
    q.u = 0.465 + off * 0.0222;
    q.v = 0.698 + 0.013 * std::abs(off) / 4;
    return q;
  };
  Pt centre{{31, c, 13.25}};
  centre.u = 0.3011, centre.v = 0.6657;
  Pt apex{{28, c, 13.25}};
  apex.u = 0.465, apex.v = 0.666;
  for (int k = 0; k < 12; ++k) {
    // The shell's lowest four sides stay open.
    if (k <= 3 || k >= 8) b.raw(shell(k), k == 11 ? shell(12) : shell(k + 1), apex);
    // With the centre in the middle of the order, the disc faces forward, toward +x.
    b.raw(face(k), centre, face(k + 1));
  }
}

void doors_and_rear_windows(Builder& b) {
  auto D = [](double s, double x, double y, double z) { return pt(side(s, x, y, z), door_uv); };
  auto W = [](double s, double x, double y, double z) { return pt(side(s, x, y, z), window_uv); };
  auto front_door = [&](double s) {
    b.quad(D(s, -3, 13, 4.5), D(s, 9, 13, 4.5), D(s, 9, 13, 15.5), D(s, -3, 13, 15.5), kCabin);
  };
  auto rear_door = [&](double s) {
    b.quad(D(s, -15, 13, 4.5), D(s, -3, 13, 4.5), D(s, -3, 13, 15.5), D(s, -15, 13, 16), kCabin);
  };
  // Shares its slanted front edge, from (-3, 13, 15.5) to (-0.5, 7, 26.5), with front_window in
  // cabin_top. Both use window_uv, so the glass image continues across it.
  auto rear_window = [&](double s) {
    b.quad(W(s, -15, 13, 16), W(s, -3, 13, 15.5), W(s, -0.5, 7, 26.5), W(s, -8.5, 7, 24.5), kCabin);
  };
  front_door(1);
  front_door(-1);
  rear_window(-1);
  rear_door(-1);
  rear_window(1);
  rear_door(1);
}

void trunk(Builder& b) {
  const Vec3 ref{-20, 0, 0};
  auto T = [](double s, double x, double y, double z) { return pt(side(s, x, y, z), trunk_uv); };
  // The lid is hollow along the rear window, where its edge dips from x = -16 to -18, so it is cut
  // by ear clipping into 6 triangles. The reference point on the ground below makes them face up.
  b.polygon({T(1, -16, 11, 17), T(1, -18, 5, 17), T(-1, -18, 5, 17), T(-1, -16, 11, 17),
             T(-1, -29.8, 8.4, 12), T(-1, -33.4, 3, 12), T(1, -33.4, 3, 12), T(1, -29.8, 8.4, 12)},
            2, ref);
  auto S = [](double s, double x, double y, double z) {
    return pt(side(s, x, y, z), rear_side_uv);
  };
  for (double s : {1.0, -1.0})
    b.quad(S(s, -15, 13, 16), S(s, -16, 11, 17), S(s, -29.8, 8.4, 12), S(s, -28.6, 11.4, 11.4),
           ref);
}

void rear_quarter(Builder& b, double s) {
  const Vec3 ref{-20, 0, 8};
  auto S = [s](double x, double y, double z) { return pt(side(s, x, y, z), rear_side_uv); };
  auto P = [s](double x, double y, double z) { return pt(side(s, x, y, z), rear_panel_uv); };
  b.quad(S(-15, 13, 4.5), S(-15, 13, 16), S(-28.6, 11.4, 11.4), S(-28.6, 12, 3.6), ref);
  b.quad(S(-28.6, 11.4, 11.4), S(-28.6, 12, 3.6), S(-33.2, 7.8, 4.2), S(-29.8, 8.4, 12), ref);
  // This corner piece uses the rear panel's mapping, not the side's, because it shares an edge
  // with that panel and continues its image.
  b.tri(P(-33.4, 3, 12), P(-29.8, 8.4, 12), P(-33.2, 7.8, 4.2), ref);
}

// Works like front_fender, with a skirt as the third line. All three lines have 7 points, which
// gives 24 triangles a side.
void rear_fender(Builder& b, double s) {
  auto F = [s](int e, double x, double y, double z) {
    return pt(side(s, x, y, z), rear_fender_uv(e));
  };
  std::vector<Pt> inner = {F(0, -16.2, 12.6, 4.7), F(0, -17.5, 12.6, 9),    F(0, -19.5, 12.5, 11.5),
                           F(0, -23, 12, 11.2),    F(0, -26.5, 11.5, 10.5), F(0, -29.5, 10.2, 8.2),
                           F(0, -31.8, 8.4, 4.5)};
  std::vector<Pt> crest = {F(1, -17.8, 15.4, 3.6), F(1, -19, 15.5, 8.5), F(1, -21.5, 15.5, 11),
                           F(1, -25, 15.4, 10.5),  F(1, -28, 15.2, 9.5), F(1, -30.5, 13.5, 7.5),
                           F(1, -31.9, 10.9, 4.2)};
  std::vector<Pt> skirt = {F(2, -19.6, 15.4, 3.6), F(2, -20.2, 15.4, 7.7), F(2, -22, 15.4, 8.3),
                           F(2, -25, 15.4, 8.3),   F(2, -28, 15.3, 8.3),   F(2, -30, 14.6, 6.8),
                           F(2, -31.3, 13.3, 4.2)};
  const Vec3 ref = side(s, -24, 10, 3);
  b.strip(inner, crest, ref);
  b.strip(crest, skirt, ref);
}

void rear_panel(Builder& b) {
  auto P = [](double x, double y, double z) { return pt({x, y, z}, rear_panel_uv); };
  // The lower edge runs from y = 3.5 to -2.5 and is not symmetric, so the outline is written out
  // in full instead of being mirrored.
  b.polygon({P(-33.2, 7.8, 4.2), P(-34, 3.5, 3.5), P(-34, -2.5, 3.5), P(-33.2, -7.8, 4.2),
             P(-33.4, -3, 12), P(-33.4, 3, 12)},
            0, {0, 0, 8});
}

// A bumper: a middle facet and two end facets turned back toward the car.
// `u_at` gives u for a point along the band from one outer end to the other.
void bumper(Builder& b, double xm, double xe, double ym, double ye, double zb, double zt,
            double lift, bool front) {
  const Vec3 ref{0, 0, 8};
  auto P = [&](double x, double y, double z, double u, bool top) {
    Pt q{{x, y, z}};
    q.u = u, q.v = top ? 0.192 : 0.246;
    return q;
  };
  // The front bumper's +y end and the rear bumper's -y end sit at u 0.080.
  double sgn = front ? 1 : -1;
  auto end_facet = [&](double s) {
    // For the rear bumper sgn is -1, so the -y end with s = -1 gives 1 and counts as the low end.
    // The inner value `um` must agree with mid_u at the same y, or the image would jump where two
    // facets meet.
    bool low = s * sgn > 0;
    double ue = low ? 0.080 : 0.408, um = low ? 0.149 : 0.327;
    b.quad(P(xm, s * ym, zb, um, false), P(xe, s * ye, zb + lift, ue, false),
           P(xe, s * ye, zt + lift, ue, true), P(xm, s * ym, zt, um, true), ref);
  };
  auto mid_u = [&](double y) { return front ? (y > 0 ? 0.149 : 0.327) : (y < 0 ? 0.149 : 0.327); };
  double first = front ? -1 : 1;
  end_facet(first);
  b.quad(P(xm, -ym, zb, mid_u(-ym), false), P(xm, ym, zb, mid_u(ym), false),
         P(xm, ym, zt, mid_u(ym), true), P(xm, -ym, zt, mid_u(-ym), true), ref);
  end_facet(-first);
}

// `r` is the rim's y and `h` the hub's, both signed, and the sign of `r` picks the side of the
// car. The hub lies 0.5 nearer the car than the rim, so the wheel is slightly dished. With
// half-height 5.25 around z = 5.25, it just touches the ground.
void wheel(Builder& b, double x0, double h, double r) {
  bool plus = r > 0;
  auto R = [&](int deg) {
    // Brings the angle into 0 to 359, since the callers ask for angles such as 360 and -45; the
    // latter becomes 315.
    deg = ((deg % 360) + 360) % 360;
    double c = std::cos(geo::rad(deg)), s = std::sin(geo::rad(deg));
    // The diagonal points are written with the offsets the model gives.
    double dx = deg % 90 == 0 ? 5 * c : (c > 0 ? 3.5356 : -3.5356);
    double dz = deg % 90 == 0 ? 5.25 * s : (s > 0 ? 3.7124 : -3.7124);
    Pt q{{x0 + dx, r, 5.25 + dz}};
    // u runs the opposite way on the -y side, so the wheel's image reads the same from outside on
    // both sides.
    q.u = plus ? 0.090 + 0.046 * c : 0.090 - 0.046 * c;
    q.v = 0.8245 - 0.0465 * s;
    return q;
  };
  Pt hub{{x0, h, 5.25}};
  hub.u = plus ? 0.0903 : 0.0923;
  hub.v = plus ? 0.8250 : 0.8334;
  for (int i = 0; i < 8; ++i) {
    // Going round in opposite directions makes the wheels on +y face +y and those on -y face -y.
    if (plus) {
      int a = 315 - 45 * i;
      b.raw(R(a), hub, R(a + 45));
    } else {
      int a = (360 - 45 * i) % 360;
      b.raw(R(a), hub, R(a - 45));
    }
  }
}

// Lines the cabin with a rear wall, a front wall, two sides and a floor, all turned toward kCabin
// by `inward`. The feet of the two sides differ slightly, so their points are written out and not
// mirrored. The floor repeats the walls' foot points to keep the seams closed.
void interior(Builder& b) {
  auto F = [](double x, double y) { return pt({x, y, 5.5}, interior_floor_uv); };
  auto W = [](double x, double y, double z) { return pt({x, y, z}, interior_wall_uv); };
  b.strip({W(-13, 11.5, 5.5), W(-16, -5, 5.5), W(-14, -10.5, 5.5), W(-12.5, -11.5, 5.5)},
          {W(-15, 13, 16), W(-16, 11, 17), W(-18, 5, 17), W(-18, -5, 17), W(-16, -11, 17),
           W(-15, -13, 16)},
          kCabin, true);
  b.strip({W(7.5, 11.5, 5.5), W(10.5, -5, 5.5), W(8.5, -10.5, 5.5), W(7, -11.5, 5.5)},
          {W(9, 13, 15.5), W(10, 11, 17), W(12.5, 5, 19.5), W(12.5, -5, 19.5), W(10, -11, 17),
           W(9, -13, 15.5)},
          kCabin, true);
  auto S = [](double s, double x, double y, double z) {
    return pt({x, y, z}, interior_side_uv(s));
  };
  // Lower triangle first, then the one along the beltline.
  b.quad(S(1, -13, 11.5, 5.5), S(1, 7.5, 11.5, 5.5), S(1, 9, 13, 15.5), S(1, -15, 13, 16), kCabin,
         true);
  b.quad(S(-1, 7, -11.5, 5.5), S(-1, -12.5, -11.5, 5.5), S(-1, -15, -13, 16), S(-1, 9, -13, 15.5),
         kCabin, true);
  b.polygon({F(7.5, 11.5), F(-13, 11.5), F(-16, -5), F(-14, -10.5), F(-12.5, -11.5), F(7, -11.5),
             F(8.5, -10.5), F(10.5, -5)},
            2, kCabin, true);
}
}  // namespace

void scr_mod_old_car() {
  Builder b;
  cabin_top(b);
  hood(b);
  grille_and_nose(b);
  front_fender(b, 1);
  front_fender(b, -1);
  headlamp(b, -6.75);
  headlamp(b, 6.75);
  doors_and_rear_windows(b);
  trunk(b);
  rear_quarter(b, 1);
  rear_fender(b, 1);
  rear_fender(b, -1);
  rear_quarter(b, -1);
  rear_panel(b);
  bumper(b, 34.5, 33.5, 7, 12.5, 6.5, 9.5, 1, true);
  wheel(b, 23.5, 13, 13.5);
  wheel(b, -23.5, 13.5, 14);
  wheel(b, -23.5, -14, -14.5);
  wheel(b, 23.5, -13, -13.5);
  interior(b);
  bumper(b, -34.5, -33.5, 5.6, 10, 4.2, 6.6, 0.8, false);
  // The parts add corners without normals, so smoothing has to wait until the last part is in the
  // list and must come before the model is written.
  b.list.smooth_normals();
  global.mod_old_car = geo::write_model(b.list, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  // The finished model is left in global.mod_old_car; the returned -1 does not refer to it.
  scr_mod_old_car();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_old_car", "hazards", run, "txt_car_purple", prim_triangle_list});
}  // namespace
