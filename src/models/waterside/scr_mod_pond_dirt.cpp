// The pond's bank: a low dirt ring from the ground up to a crest and down
// to the water line, open inside. Drawn with txt_pond.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/waterside/pond_outline.hpp"

using namespace kit;

void scr_mod_pond_dirt() {
  TriList l;
  const Vec3 up{0, 0, 1};
  for (int i = 0; i < 10; ++i) {
    const auto& a = pond::kSpokes[i];
    const auto& b = pond::kSpokes[(i + 1) % 10];
    Corner ia = pond::ground(a.ix, a.iy, 0.5), ib = pond::ground(b.ix, b.iy, 0.5);
    Corner ca = pond::ground(a.cx, a.cy, 1), cb = pond::ground(b.cx, b.cy, 1);
    Corner oa = pond::ground(a.ox, a.oy, 0), ob = pond::ground(b.ox, b.oy, 0);
    // The far bank corner is pulled in a little in the picture, so the
    // image keeps a margin above it.
    if (i == 4) oa.v = 0.141;
    if (i == 3) ob.v = 0.141;
    // Inner slope; spokes 9 and 10 share their inner point, so that pair
    // is a single triangle.
    if (i == 8)
      tri(l, ib, ca, cb, up, 0);
    else
      quad(l, ia, ib, cb, ca, up, 0);
    quad(l, ca, cb, ob, oa, up, 0);
  }
  l.smooth_normals();
  global.mod_pond_dirt = geo::write_model(l, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_pond_dirt();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_pond_dirt", "waterside", run, "txt_pond", prim_triangle_list});
}  // namespace
