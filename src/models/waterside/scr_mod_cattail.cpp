// The cattail: four leaves around a leaning stem with a brown head, drawn
// with txt_small_cactus. Leaves face the stem, so from above their inner
// sides show.
#include <cmath>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

namespace {

constexpr int kHead = 16512;  // #804000

struct Leaf {
  double deg, ub, uk, ut, vm;
};

}  // namespace

void scr_mod_cattail() {
  TriList l;
  // Leaves: direction counterclockwise from +x with y down.
  const Leaf leaves[4] = {{0, 0.0703, 0.5703, 0.9203, 0.5313},
                          {90, 0.0781, 0.5781, 0.9281, 0.6641},
                          {150, 0.0781, 0.5781, 0.9281, 0.5859},
                          {260, 0.0469, 0.5469, 0.8969, 0.4766}};
  for (const auto& f : leaves) {
    double a = geo::rad(f.deg);
    Vec3 dir{std::cos(a), -std::sin(a), 0}, across{-dir.y, dir.x, 0};
    Corner b0 = C(across * 1.5, f.ub, f.vm + 0.075), b1 = C(across * -1.5, f.ub, f.vm - 0.075);
    Corner k0 = C(dir * 4 + across + Vec3{0, 0, 9.5}, f.uk, f.vm + 0.05);
    Corner k1 = C(dir * 4 - across + Vec3{0, 0, 9.5}, f.uk, f.vm - 0.05);
    Corner tip = C(dir * 9 + Vec3{0, 0, 13}, f.ut, f.vm);
    Vec3 in = Vec3{0, 0, 1} - dir;  // toward the stem and up
    quad(l, b0, b1, k1, k0, in, 0);
    tri(l, k0, k1, tip, in, 0);
  }
  // Stem: a four-sided spike along an axis leaning 5 degrees toward -x.
  const Vec3 base{0, -0.25, 0};
  const double lean = geo::rad(5);
  const Vec3 axis{-std::sin(lean), 0, std::cos(lean)}, side{std::cos(lean), 0, std::sin(lean)},
      cross_y{0, 1, 0};
  const Vec3 stem_tip = base + axis * 20;
  const Corner sb[4] = {
      C(base + side * 0.75, 0.1328, 0.6719), C(base + cross_y * 0.75, 0.1328, 0.4219),
      C(base - side * 0.75, 0.1328, 0.6719), C(base - cross_y * 0.75, 0.1328, 0.4219)};
  for (int i = 0; i < 4; ++i) {
    const Corner &p = sb[i], &q = sb[(i + 1) % 4];
    Vec3 out = (p.p + q.p) * 0.5 - base;
    tri(l, p, q, C(stem_tip, 0.9688, 0.5625), out, 0);
  }
  // Head: a five-sided prism round the axis, pointed on top, open below.
  TriList head;
  auto ring = [&](double along, int k) {
    double t = geo::rad(72.0 * k);
    return C(base + axis * along + (side * std::cos(t) + cross_y * std::sin(t)) * 0.5, 0.4297,
             0.1875, kHead);
  };
  Corner point = C(base + axis * 22, 0.4297, 0.1875, kHead);
  for (int k = 0; k < 5; ++k) {
    Corner a0 = ring(17.5, k), a1 = ring(17.5, k + 1), b0 = ring(21.5, k), b1 = ring(21.5, k + 1);
    Vec3 out = (a0.p + a1.p) * 0.5 - (base + axis * 17.5);
    quad(head, a0, a1, b1, b0, out, 0);
  }
  for (int k = 0; k < 5; ++k) tri(head, ring(21.5, k), ring(21.5, k + 1), point, axis, 0);
  l.append(head);
  l.smooth_normals();
  global.mod_cattail = geo::write_model(l, geo::Writer::normal_texture_color);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_cattail();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_cattail", "waterside", run, "txt_small_cactus",
                       prim_triangle_list});
}  // namespace
