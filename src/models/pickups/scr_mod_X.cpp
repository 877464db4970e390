// The X marker: a plus sign turned 45 degrees, red over dark red.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/pickups/marker_layers.hpp"

namespace {

model build(const std::vector<double>&) {
  // 5.6569 = 4 sqrt 2, 9.8995 = 7 sqrt 2, 15.5563 = 11 sqrt 2.
  const double a = 5.6569, b = 9.8995, e = 15.5563;
  // Each row is two triangles forming one bar. The third row's bar is the long one: it starts at
  // the far side of the middle and so covers the centre square as well.
  const double tris[8][3][2] = {{{0, -a}, {b, -e}, {e, -b}},  {{e, -b}, {a, 0}, {0, -a}},
                                {{b, e}, {0, a}, {a, 0}},     {{a, 0}, {e, b}, {b, e}},
                                {{a, 0}, {-b, e}, {-e, b}},   {{-e, b}, {0, -a}, {a, 0}},
                                {{-b, -e}, {0, -a}, {-a, 0}}, {{-a, 0}, {-e, -b}, {-b, -e}}};
  geo::TriList list;
  for (auto& t : tris) {
    geo::Corner c[3];
    for (int i = 0; i < 3; ++i) {
      c[i].p = {t[i][0], t[i][1], 2};
      c[i].n = {0, 0, 1};
      c[i].colour = 255;
    }
    list.add(c[0], c[1], c[2]);
  }
  // Copies whatever the list holds, so it must run once, after the last bright triangle. The copy
  // lies at z 0.2.
  markers::add_dark_layer(list, 130);
  // The model is handed over through this global; the return value is just -1.
  global.mod_X = geo::write_model(list, geo::Writer::normal_color);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_X", "pickups", build, "txt_white", prim_triangle_list});

}  // namespace
