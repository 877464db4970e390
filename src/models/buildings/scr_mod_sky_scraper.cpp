// The sky scraper: a 176 x 176 x 350 box without a bottom, drawn with
// txt_city. The shadow painter casts it from the half-width 88 and the
// height 350, so those two numbers are fixed.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

void scr_mod_sky_scraper() {
  const double h = 88, top = 350;
  TriList l;
  // Roof: a slightly skewed region of the texture, split along (-h,-h)-(h,h).
  quad(l, C({-h, -h, top}, 0.0078, 0.4297), C({h, -h, top}, 0.3828, 0.4297),
       C({h, h, top}, 0.3906, 0.7969), C({-h, h, top}, 0.0078, 0.8047), {0, 0, 1});
  // Walls, each walked counterclockwise seen from above so the facade image
  // runs the same way round the tower.
  const Vec3 corner[4] = {{h, -h, 0}, {h, h, 0}, {-h, h, 0}, {-h, -h, 0}};
  const Vec3 out[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  for (int i = 0; i < 4; ++i) {
    Vec3 s = corner[i], e = corner[(i + 1) % 4];
    quad(l, C(s, 0.4219, 0.9766), C(e, 0.9844, 0.9766), C(e + Vec3{0, 0, top}, 0.9844, 0.0078),
         C(s + Vec3{0, 0, top}, 0.4219, 0.0078), out[i]);
  }
  l.smooth_normals();
  global.mod_sky_scraper = geo::write_model(l, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_sky_scraper();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_sky_scraper", "buildings", run, "txt_city", prim_triangle_list});
}  // namespace
