// The asian building: a walled hall under two stacked pyramid roofs, each
// with eight narrow ribs, and a framed door on the -x side. txt_building
// holds the wall image on its left half and the roofs, the frame strip and
// the door colour on its right.
#include <cmath>
#include <map>
#include <vector>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

namespace {

struct RoofTri {
  Corner c[3];
  bool rib = false;
  int rib_id = 0, side = 0;  // side 1..6 of a rib's hexagon
};

Vec3 face_of(const RoofTri& t) {
  return geo::face_normal(t.c[0].p, t.c[1].p, t.c[2].p);
}

// The lower roof's faces and ribs, positions and texture only; apex last in
// every triangle.
std::vector<RoofTri> lower_roof() {
  std::vector<RoofTri> out;
  const Vec3 apex{0, 0, 256};
  const double e = 115.2;
  // Faces: eave corners in the order that takes v 0 then v 1 (the +y face
  // runs the other way from the three others).
  const Vec3 v0[4] = {{e, e, 128}, {e, e, 128}, {-e, -e, 128}, {e, -e, 128}};
  const Vec3 v1[4] = {{e, -e, 128}, {-e, e, 128}, {-e, e, 128}, {-e, -e, 128}};
  const Vec3 dir[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  for (int k = 0; k < 4; ++k) {
    RoofTri t;
    t.c[0] = C(v0[k], 0.5156, 0);
    t.c[1] = C(v1[k], 0.5156, 1);
    t.c[2] = C(apex, 0.9922, 0.5234);
    if (geo::dot(face_of(t), dir[k]) < 0) std::swap(t.c[0], t.c[1]);
    out.push_back(t);
  }
  // Ribs: a corner rib and a mid-side rib, each turned by quarter turns.
  for (int q = 0; q < 4; ++q) {
    geo::Mat3 turn = geo::Rz(90.0 * q);
    for (int kind = 0; kind < 2; ++kind) {
      Vec3 centre = kind == 0 ? Vec3{121.6, 121.6, 128} : Vec3{120.768, 0, 128};
      double first = kind == 0 ? 0 : -45;
      for (int k = 1; k <= 6; ++k) {
        if (k == 4 || k == 5) continue;  // the two sides facing the roof's middle
        double a0 = geo::rad(first + 60.0 * (k - 1)), a1 = geo::rad(first + 60.0 * k);
        Vec3 p0 = centre + Vec3{6.4 * std::cos(a0), 6.4 * std::sin(a0), 0};
        Vec3 p1 = centre + Vec3{6.4 * std::cos(a1), 6.4 * std::sin(a1), 0};
        RoofTri t;
        t.rib = true, t.rib_id = q * 2 + kind, t.side = k;
        double hi = 1 - (k - 1) / 6.0, lo = 1 - k / 6.0;
        t.c[0] = C(turn * p0, 0.5156, hi);
        t.c[1] = C(turn * p1, 0.5156, lo);
        t.c[2] = C(apex, 1, (hi + lo) / 2);
        Vec3 outward = turn * ((p0 + p1) * 0.5 - centre);
        if (geo::dot(face_of(t), outward) < 0) std::swap(t.c[0], t.c[1]);
        out.push_back(t);
      }
    }
  }
  return out;
}

// Normals: faces flat at the eaves with the given apex normal (for the +x
// face, turned in quarter turns for the others); ribs smooth over their
// upward sides 6, 1 and 2 at the base, and blended with their neighbouring
// sides at the tip.
void roof_normals(std::vector<RoofTri>& tris, const Vec3& apex_plus_x) {
  std::map<std::pair<int, int>, Vec3> side_normal;
  for (const auto& t : tris)
    if (t.rib) side_normal[{t.rib_id, t.side}] = face_of(t);
  auto has = [&](int rib, int side) { return side_normal.count({rib, side}) > 0; };
  for (auto& t : tris) {
    Vec3 f = face_of(t);
    for (auto& c : t.c) c.n = f;
    if (!t.rib) {
      int q = std::abs(f.x) > std::abs(f.y) ? (f.x > 0 ? 0 : 2) : (f.y > 0 ? 1 : 3);
      t.c[2].n = geo::Rz(90.0 * q) * apex_plus_x;
      continue;
    }
    int prev = t.side == 1 ? 6 : t.side - 1, next = t.side == 6 ? 1 : t.side + 1;
    auto smooth_side = [](int s) { return s == 6 || s == 1 || s == 2; };
    // Which base corner borders which neighbour: the corner with the
    // higher v lies at the lower angle, shared with the previous side.
    for (int k = 0; k < 2; ++k) {
      bool lower_angle = t.c[k].v > t.c[1 - k].v;
      int other = lower_angle ? prev : next;
      if (smooth_side(t.side) && smooth_side(other) && has(t.rib_id, other))
        t.c[k].n = geo::normalize(f + side_normal[{t.rib_id, other}]);
    }
    Vec3 tip = f;
    if (has(t.rib_id, prev)) tip = tip + side_normal[{t.rib_id, prev}];
    if (has(t.rib_id, next)) tip = tip + side_normal[{t.rib_id, next}];
    t.c[2].n = geo::normalize(tip);
  }
}

void append(TriList& l, const std::vector<RoofTri>& tris) {
  for (const auto& t : tris) l.add(t.c[0], t.c[1], t.c[2]);
}

// The door frame's strip: t along the post's or lintel's length, s across it.
Corner strip(const Vec3& p, double t, double s) {
  return C(p, 0.6609 - 0.0078 * t + 0.08 * s, 0.0078 + 0.9922 * t);
}

}  // namespace

void scr_mod_asian_building() {
  TriList l;
  // Walls: the wall image lies turned, u up the height and v along the wall.
  const double w = 102.4;
  const Vec3 corner[4] = {{w, -w, 0}, {w, w, 0}, {-w, w, 0}, {-w, -w, 0}};
  const Vec3 out[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  for (int i = 0; i < 4; ++i) {
    Vec3 s = corner[i], e = corner[(i + 1) % 4], up{0, 0, 128};
    quad(l, C(s, 0, 0), C(e, 0, 1), C(e + up, 0.5, 1), C(s + up, 0.5, 0), out[i]);
  }
  l.flat_normals();

  auto lower = lower_roof();
  std::vector<RoofTri> upper = lower;
  for (auto& t : upper) {
    for (auto& c : t.c) c.p = {c.p.x / 2, -c.p.y / 2, c.p.z + 76.8};
    std::swap(t.c[0], t.c[1]);  // the mirroring turned every face inside out
  }
  roof_normals(lower, {0.7575, 0.1154, 0.6425});
  roof_normals(upper, {0.9404, 0.0161, 0.3397});
  append(l, lower);
  append(l, upper);

  TriList frame;
  const double fx = -108.8, bx = -102.4;  // front and back planes of the frame
  for (int m = 0; m < 2; ++m) {
    double sy = m == 0 ? 1 : -1;  // the +y post is the mirror image of the -y one
    double outer = -38.4 * sy, inner = -25.6 * sy;
    auto P = [&](double x, double y, double z) { return Vec3{x, y, z}; };
    double h = 83.2;
    // Inner side: small u at the front edge.
    quad(frame, strip(P(fx, inner, 0), 0, 0), strip(P(bx, inner, 0), 0, 1),
         strip(P(bx, inner, h), 1, 1), strip(P(fx, inner, h), 1, 0), {0, sy, 0});
    // Outer side: small u at the back edge.
    quad(frame, strip(P(bx, outer, 0), 0, 0), strip(P(fx, outer, 0), 0, 1),
         strip(P(fx, outer, h), 1, 1), strip(P(bx, outer, h), 1, 0), {0, -sy, 0});
    // Front: small u at the outer edge.
    quad(frame, strip(P(fx, outer, 0), 0, 0), strip(P(fx, inner, 0), 0, 1),
         strip(P(fx, inner, h), 1, 1), strip(P(fx, outer, h), 1, 0), {-1, 0, 0});
  }
  const double ly = 51.2, lz0 = 83.2, lz1 = 96;
  quad(frame, strip({fx, -ly, lz0}, 0, 0), strip({fx, ly, lz0}, 1, 0), strip({fx, ly, lz1}, 1, 1),
       strip({fx, -ly, lz1}, 0, 1), {-1, 0, 0});
  quad(frame, strip({fx, -ly, lz1}, 0, 0), strip({fx, ly, lz1}, 1, 0), strip({bx, ly, lz1}, 1, 1),
       strip({bx, -ly, lz1}, 0, 1), {0, 0, 1});
  for (double sy : {-1.0, 1.0})
    quad(frame, strip({fx, sy * ly, lz0}, 0, 0), strip({bx, sy * ly, lz0}, 0, 1),
         strip({bx, sy * ly, lz1}, 1, 1), strip({fx, sy * ly, lz1}, 1, 0), {0, sy, 0});
  // The door panel shows the single colour of one texel.
  const double du = 0.6641, dv = 0.1094;
  quad(frame, C({-105.6, -25.6, 0}, du, dv), C({-105.6, 25.6, 0}, du, dv),
       C({-105.6, 25.6, 83.2}, du, dv), C({-105.6, -25.6, 83.2}, du, dv), {-1, 0, 0});
  frame.flat_normals();
  l.append(frame);
  global.mod_asian_building = geo::write_model(l, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_asian_building();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_asian_building", "buildings", run, "txt_building",
                       prim_triangle_list});
}  // namespace
