// The gate: 21 white bars with pointed tops on three rails, shaded by the
// light alone. Cross-section corners are stored at three or four decimals
// (0.067, 0.933, 1.1495), which the list keeps.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"

namespace {

using geo::Vec3;

geo::Corner at(double x, double y, double z) {
  geo::Corner c;
  c.p = {x, y, z};
  return c;
}

model build(const std::vector<double>&) {
  geo::TriList list;
  for (double b : {12.25, 24.25, 36.25}) {
    auto ridge = [&](double x) { return at(x, 0.5, b + 0.75); };
    auto py = [&](double x) { return at(x, 0.933, b); };
    auto my = [&](double x) { return at(x, 0.067, b); };
    list.add(ridge(30), py(30), py(-29), 0);
    list.add(py(-29), ridge(-29), ridge(30), 0);
    list.add(my(30), ridge(30), ridge(-29), 0);
    list.add(ridge(-29), my(-29), my(30), 0);
  }
  // The middle bar, the ten toward +x, then the ten toward -x.
  std::vector<double> axes;
  for (int k = 0; k <= 10; ++k) axes.push_back(0.5 + 3 * k);
  for (int k = 1; k <= 10; ++k) axes.push_back(0.5 - 3 * k);
  for (double c : axes) {
    auto front = at(c + 0.75, 0.5, 48), plus = at(c - 0.375, 1.1495, 48),
         minus = at(c - 0.375, -0.1495, 48), apex = at(c, 0.5, 50);
    list.add(front, plus, apex, 0);
    list.add(plus, minus, apex, 0);
    list.add(minus, front, apex, 0);
  }
  for (double c : axes) {
    const double xy[3][2] = {{c + 0.5, 0.5}, {c - 0.25, 0.933}, {c - 0.25, 0.067}};
    for (int f = 0; f < 3; ++f) {
      const double* s = xy[f];
      const double* e = xy[(f + 1) % 3];
      list.add(at(s[0], s[1], 0), at(e[0], e[1], 0), at(e[0], e[1], 48), 0);
      list.add(at(e[0], e[1], 48), at(s[0], s[1], 48), at(s[0], s[1], 0), 0);
    }
  }
  list.smooth_normals();
  // The plain normal writer: white at alpha 1 comes from the writer.
  model m = d3d_model_create_2();
  global.mod_gate = m;
  d3d_model_primitive_begin_2(m, d3d_model_create_format_2(0, 1, 1), prim_triangle_list);
  for (const auto& t : list.tris())
    for (const auto& k : t.c) {
      Vec3 p = geo::round4(k.p), n = geo::round4(k.n);
      d3d_model_vertex_normal_2(m, p.x, p.y, p.z, n.x, n.y, n.z);
    }
  d3d_model_primitive_end_2(m);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_gate", "mechanisms", build, "txt_white", prim_triangle_list});

}  // namespace
