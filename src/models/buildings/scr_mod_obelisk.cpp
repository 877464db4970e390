// The obelisk: a chamfered shaft, a steep pyramidion and a blunt tip, one
// smooth surface in txt_dirt, which repeats around the shaft.
#include <array>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

namespace {

// A chamfered square ring at height z: broad half-width w, chamfer start c,
// corners in order from the +x side going toward +y.
std::array<Vec3, 8> ring(double w, double c, double z) {
  return {Vec3{w, -c, z}, {w, c, z},   {c, w, z},   {-c, w, z},
          {-w, c, z},     {-w, -c, z}, {-c, -w, z}, {c, -w, z}};
}

// The quad between two rings, split from the first lower corner to the
// second upper one (going round from +x toward +y).
void band(TriList& l, const std::array<Corner, 8>& lo, const std::array<Corner, 8>& hi, int group) {
  for (int i = 0; i < 8; ++i) {
    int j = (i + 1) % 8;
    l.add(lo[i], lo[j], hi[j], group);
    l.add(hi[j], hi[i], lo[i], group);
  }
}

}  // namespace

void scr_mod_obelisk() {
  auto r0 = ring(16, 12.8, 0), r1 = ring(12.8, 10.24, 57.6), r2 = ring(3.84, 1.792, 76.8);
  TriList l;
  // Shaft: the label wraps from +x toward -y; the seam sits on the corner
  // (16, 12.8), so the chamfer toward +y ends at u 1.7559, not -0.0019.
  const double u_at[8] = {0.3755, -0.0019, 1.6938, 1.3164, 1.2544, 0.877, 0.8149, 0.4375};
  for (int i = 0; i < 8; ++i) {
    int j = (i + 1) % 8;
    double ui = u_at[i], uj = u_at[j];
    if (i == 1) ui = 1.7559;  // the chamfer face starting at the seam corner
    Corner a = C(r0[i], ui, 0), b = C(r0[j], uj, 0);
    Corner c = C(r1[j], uj, 1.2656), d = C(r1[i], ui, 1.2656);
    l.add(a, b, c, 0);
    l.add(c, d, a, 0);
  }
  // Pyramidion and tip, mapped as seen from above, linearly per ring.
  auto top_view = [](const std::array<Vec3, 8>& r, double w, double u0, double u1, double v0,
                     double v1) {
    std::array<Corner, 8> out;
    for (int i = 0; i < 8; ++i)
      out[i] = C(r[i], lerp(u0, u1, (r[i].x + w) / (2 * w)), lerp(v0, v1, (r[i].y + w) / (2 * w)));
    return out;
  };
  auto c1 = top_view(r1, 12.8, 0.0686, 0.9688, 0.0236, 0.9238);
  auto c2 = top_view(r2, 3.84, 0.4367, 0.6095, 0.3917, 0.5646);
  band(l, c1, c2, 0);
  Corner apex = C({0, 0, 80}, 0.5231, 0.4782);
  for (int i = 0; i < 8; ++i) l.add(c2[i], c2[(i + 1) % 8], apex, 0);
  l.smooth_normals();
  global.mod_obelisk = geo::write_model(l, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_obelisk();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_obelisk", "buildings", run, "txt_dirt", prim_triangle_list});
}  // namespace
