// A metal core studded with 25 open square spikes. The origin is the
// ball's centre, the pivot of its roll.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"
#include "models/hazards/hazard_models.hpp"

namespace {
using geo::Vec3;

// Angles in degrees that place one copy of the reference spike: `spin` turns it about its own
// axis, `tilt` leans it away from +z, and `azimuth` swings it around z.
struct Spike {
  double azimuth, tilt, spin;
};
constexpr Spike kSpikes[25] = {
    {0, 0, 0},
    {180, 40, 180},
    {180, 80, 180},
    {180, 120, 180},
    {135, 155, 180},
    {315, 155, 0},
    {0, 120, 0},
    {0, 80, 0},
    {0, 40, 0},
    {90, 40, -90},
    {90, 80, -90},
    {90, 120, -90},
    {270, 120, 90},
    {270, 80, 90},
    {270, 40, 90},
    {138.015, 67.982, -179.098},
    {137.714, 109.929, -163.778},
    {48.015, 67.982, -179.098},
    {47.714, 109.929, -163.778},
    {318.015, 67.982, -179.098},
    {317.714, 109.929, -163.778},
    {228.015, 67.982, -179.098},
    {227.714, 109.929, -163.778},
    {45, 155, 180},
    {225, 155, 0},
};

// The reference spike on +z, normals as its own smoothing gives them.
geo::TriList reference_spike() {
  // The base is left open. Its height of 14 is below the core's half-height of 17, so the middle
  // of the opening lies inside the core.
  const Vec3 base[4] = {{4, 0, 14}, {0, 4, 14}, {-4, 0, 14}, {0, -4, 14}};
  const Vec3 tip{0, 0, 22};
  geo::TriList s;
  for (int f = 0; f < 4; ++f) {
    geo::Corner a, b, t;
    a.p = base[f], b.p = base[(f + 1) % 4], t.p = tip;
    a.u = 0.25 * f, b.u = 0.25 * (f + 1), t.u = 0.25 * f + 0.125;
    a.v = b.v = 0, t.v = 1;
    // At (4, 0, 14) this gives (2, 0, 1) scaled to unit length, which is perpendicular to the edge
    // running up to the tip. Neighbouring faces share it, so the shading passes smoothly over the
    // edge.
    auto n = [](const Vec3& p) { return geo::normalize(Vec3{2 * p.x / 4, 2 * p.y / 4, 1}); };
    a.n = n(a.p), b.n = n(b.p), t.n = {0, 0, 1};
    s.add(a, b, t, 0);
  }
  return s;
}

geo::Corner core_point(double phi, double lat, double u) {
  double p = geo::rad(phi), l = geo::rad(lat);
  geo::Corner c;
  c.p = {18 * std::cos(l) * std::cos(p), 17 * std::cos(l) * std::sin(p), 17 * std::sin(l)};
  // The cosine of 90 degrees is not exactly 0 in floating point. Clearing x and y makes the pole
  // corners of all wedges coincide.
  if (lat == 90 || lat == -90) c.p.x = c.p.y = 0;
  c.u = u;
  c.v = (90 - lat) / 180;
  return c;
}
}  // namespace

void scr_mod_spike_ball() {
  geo::TriList spikes;
  for (const Spike& s : kSpikes) {
    geo::TriList one = reference_spike();
    // The rightmost turn acts first: spin while the spike still stands on +z, then tilt, then
    // azimuth.
    one.transform(geo::Rz(s.azimuth) * geo::Ry(s.tilt) * geo::Rz(s.spin));
    spikes.append(one);
  }
  geo::TriList core;
  for (int k = 0; k < 8; ++k) {
    double f0 = 45.0 * k, f1 = f0 + 45;
    // In the last wedge u1 is 1 and not 0, so the image does not run backwards across the seam.
    double u0 = f0 / 360, u1 = f1 / 360;
    auto L0 = core_point(f0, -45, u0), L1 = core_point(f1, -45, u1);
    auto E0 = core_point(f0, 0, u0), E1 = core_point(f1, 0, u1);
    auto U0 = core_point(f0, 45, u0), U1 = core_point(f1, 45, u1);
    auto B = core_point(0, -90, u0), T = core_point(0, 90, u1);
    core.add(L0, L1, E1, 0);
    core.add(L1, L0, B, 0);
    core.add(E0, E1, U1, 0);
    core.add(E1, E0, L0, 0);
    core.add(U0, U1, T, 0);
    core.add(U1, U0, E0, 0);
  }
  // The spikes keep the normals their turn carries; the core is smoothed.
  core.smooth_normals();
  // The core joins only after its own smoothing; smoothing the joined list would work on the
  // spikes' normals too.
  spikes.append(core);
  global.mod_spike_ball = geo::write_model(spikes, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  // The model goes into global.mod_spike_ball, and the -1 returned is a fixed value.
  scr_mod_spike_ball();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_spike_ball", "hazards", run, "txt_metal", prim_triangle_list});
}  // namespace
