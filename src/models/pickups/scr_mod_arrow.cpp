// The pointer arrow: a thick golden arrow standing on its tip at the
// origin, its broad side in the x-z plane.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"

namespace {

using geo::Vec3;

constexpr int kGold = 50943;

// Outline corners in order around the shape, right half first.
enum { kTip, kHeadR, kNeckR, kShaftR, kNotch, kShaftL, kNeckL, kHeadL };
const double kOutline[8][3] = {{0, 1.5, 0},           {11.5572, 3.561, 14}, {3.6788, 2.1718, 12},
                               {4.6636, 2.3455, 27},  {0, 1.5, 25},         {-4.6636, 2.3455, 27},
                               {-3.6788, 2.1718, 12}, {-11.5572, 3.561, 14}};

Vec3 pos(int k, bool front) {
  return {kOutline[k][0], front ? kOutline[k][1] : -kOutline[k][1], kOutline[k][2]};
}

geo::Corner c(int k, bool front) {
  geo::Corner r;
  r.p = pos(k, front);
  r.colour = kGold;
  return r;
}

// Adds the triangle wound so that it faces `out`.
void add_facing(geo::TriList& l, geo::Corner a, geo::Corner b, geo::Corner d, const Vec3& out,
                int group) {
  if (geo::dot(geo::cross(b.p - a.p, d.p - a.p), out) < 0) std::swap(a, b);
  l.add(a, b, d, group);
}

// A rim quad between outline corners s and e, split along the front copy
// of `fd` to the back copy of `bd` (each one of s and e).
void rim(geo::TriList& l, int s, int e, int fd, int bd, int group) {
  int fo = fd == s ? e : s, bo = bd == s ? e : s;
  // The outline runs counterclockwise seen from the front (x right, z up),
  // so an edge's outward side is its direction turned clockwise.
  Vec3 d = e == (s + 1) % 8 ? pos(e, true) - pos(s, true) : pos(s, true) - pos(e, true);
  Vec3 out{d.z, 0, -d.x};
  add_facing(l, c(fd, true), c(bd, false), c(fo, true), out, group);
  add_facing(l, c(fd, true), c(bd, false), c(bo, false), out, group);
}

model build(const std::vector<double>&) {
  geo::TriList list;
  rim(list, kTip, kHeadR, kHeadR, kTip, -1);
  rim(list, kHeadR, kNeckR, kHeadR, kNeckR, -1);
  rim(list, kNeckR, kShaftR, kShaftR, kNeckR, -1);
  // The two halves of the top shade smoothly across the notch.
  rim(list, kNotch, kShaftR, kNotch, kShaftR, 1);
  rim(list, kShaftL, kNotch, kNotch, kShaftL, 1);
  rim(list, kShaftL, kNeckL, kShaftL, kNeckL, -1);
  rim(list, kNeckL, kHeadL, kHeadL, kNeckL, -1);
  rim(list, kHeadL, kTip, kHeadL, kTip, -1);
  const int fan[6][2] = {{kHeadR, kNeckR},  {kNeckR, kShaftR}, {kShaftR, kNotch},
                         {kNotch, kShaftL}, {kShaftL, kNeckL}, {kNeckL, kHeadL}};
  for (bool front : {true, false})
    for (auto& f : fan)
      add_facing(list, c(kTip, front), c(f[0], front), c(f[1], front), {0, front ? 1.0 : -1.0, 0},
                 front ? 2 : 3);
  list.smooth_normals();
  global.mod_arrow = geo::write_model(list, geo::Writer::normal_color);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_arrow", "pickups", build, "txt_white", prim_triangle_list});

}  // namespace
