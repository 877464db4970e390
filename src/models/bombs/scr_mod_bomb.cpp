// The rolling bomb: a faceted sphere of radius 8 on the origin with a bent
// hexagonal fuse on top. The body must stay centred so the roll reads true.
#include "engine/model_scripts.hpp"
#include "models/bombs/bomb_models.hpp"

namespace bombs {
namespace {
using geo::Vec3;

struct Ring {
  Vec3 c;
  double tilt;
};

// Corner s of a fuse ring, the ring tilted about its diameter along y.
Vec3 ring_corner(const Ring& r, int s) {
  double a = geo::rad(60.0 * (s % 6));
  double t = geo::rad(r.tilt);
  return r.c + Vec3{std::cos(a) * std::cos(t), std::sin(a), std::cos(a) * std::sin(t)};
}

double fuse_v(int s) {
  return 0.0831 - 0.0135 * s;
}

// Body texture columns, in 64ths: u at L, E, U and v at L, E, U.
struct Column {
  double ul, ue, uu, vl, ve, vu;
};
constexpr Column kColumns[9] = {
    {118, 118, 119, 54, 36, 20}, {126, 126, 132, 54, 36, 20}, {135, 135, 136, 54, 36, 20},
    {145, 145, 146, 54, 36, 20}, {160, 160, 161, 54, 36, 20}, {179, 179, 180, 54, 36, 20},
    {187, 187, 188, 54, 36, 20}, {195, 195, 196, 53, 35, 19}, {204, 204, 205, 52, 34, 18},
};
}  // namespace

geo::TriList bomb_triangles() {
  geo::TriList list;
  const Ring a{{0, 0, 7}, 0}, b{{-0.0838, 0, 11.8177}, 10}, c{{-1.8143, 0, 15.9748}, 20};
  const Vec3 tip = c.c;
  const double lo = 0.005, hi = 0.245;
  // Each side quad is split from the lower ring's corner s to the upper's s+1.
  for (int s = 0; s < 6; ++s) {
    list.add(ring_corner(a, s), lo, fuse_v(s), ring_corner(a, s + 1), lo, fuse_v(s + 1),
             ring_corner(b, s + 1), hi, fuse_v(s + 1));
    list.add(ring_corner(b, s + 1), hi, fuse_v(s + 1), ring_corner(b, s), hi, fuse_v(s),
             ring_corner(a, s), lo, fuse_v(s));
  }
  for (int s = 0; s < 6; ++s) {
    list.add(ring_corner(b, s), lo, fuse_v(s), ring_corner(b, s + 1), lo, fuse_v(s + 1),
             ring_corner(c, s + 1), hi, fuse_v(s + 1));
    list.add(ring_corner(c, s + 1), hi, fuse_v(s + 1), ring_corner(c, s), hi, fuse_v(s),
             ring_corner(b, s), lo, fuse_v(s));
    // The cap shows only the strip's end column.
    double vt = (fuse_v(s) + fuse_v(s + 1)) / 2;
    list.add(ring_corner(c, s + 1), hi, fuse_v(s + 1), tip, hi, vt, ring_corner(c, s), hi,
             fuse_v(s));
  }

  const double r45 = 8 * std::cos(geo::rad(45));
  auto node = [&](int k, double radius, double z) {
    double az = geo::rad(45.0 * (k % 8));
    return Vec3{radius * std::cos(az), radius * std::sin(az), z};
  };
  const double q = 1.0 / 64;
  geo::Corner S, N;
  S.p = {0, 0, -8};
  N.p = {0, 0, 8};
  for (int k = 0; k < 8; ++k) {
    const Column& c0 = kColumns[k];
    const Column& c1 = kColumns[k + 1];
    auto mk = [](Vec3 p, double u, double v) {
      geo::Corner c;
      c.p = p, c.u = u, c.v = v;
      return c;
    };
    geo::Corner L0 = mk(node(k, r45, -r45), c0.ul * q, c0.vl * q);
    geo::Corner L1 = mk(node(k + 1, r45, -r45), c1.ul * q, c1.vl * q);
    geo::Corner E0 = mk(node(k, 8, 0), c0.ue * q, c0.ve * q);
    geo::Corner E1 = mk(node(k + 1, 8, 0), c1.ue * q, c1.ve * q);
    geo::Corner U0 = mk(node(k, r45, r45), c0.uu * q, c0.vu * q);
    geo::Corner U1 = mk(node(k + 1, r45, r45), c1.uu * q, c1.vu * q);
    // Every pole triangle has a pole coordinate of its own; the first two
    // north ones start at row 7 to stay clear of the fuse's strip.
    S.u = (128 + 8 * k) * q, S.v = 1;
    N.u = (136 + 8 * k) * q, N.v = (k < 2 ? 7 : 0) * q;
    list.add(L0, L1, E1);
    list.add(L1, L0, S);
    list.add(E0, E1, U1);
    list.add(E1, E0, L0);
    list.add(U0, U1, N);
    list.add(U1, U0, E0);
  }
  for (auto& t : list.tris()) t.group = 0;
  return list;
}

}  // namespace bombs

model scr_mod_bomb() {
  geo::TriList list = bombs::bomb_triangles();
  // A 90 degree crease keeps the cap's edge sharp where it turns away.
  list.smooth_normals_crease(90);
  return geo::write_model(list, geo::Writer::normal_texture);
}

namespace {
model run_bomb(const std::vector<double>&) {
  return scr_mod_bomb();
}
POBBEL_REGISTER_MODEL({"scr_mod_bomb", "bombs", run_bomb, "txt_bomb", prim_triangle_list});
}  // namespace
