// The floor switch: an arched grey base along x, a bar leaning out of it
// toward -x and a hexagonal knob on the bar's end. Builds the sparkle quad
// that twinkles over it first.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"
#include "models/pickups/generic_quads.hpp"

namespace {

using geo::Vec3;

constexpr int kBar = 21930, kKnob = 16253, kBase = 6381921;

geo::Corner at(const Vec3& p, int colour) {
  geo::Corner c;
  c.p = p, c.colour = colour;
  return c;
}

model build(const std::vector<double>&) {
  global.mod_sparkle = scr_mod_generic_floor();
  geo::TriList list;
  // Bar corners at its foot (L) and top (M); index 4 wraps to 0.
  const Vec3 L[4] = {
      {-5.5212, 0, 2.3604}, {-6.75, 1.5, 1.5}, {-7.9788, 0, 0.6396}, {-6.75, -1.5, 1.5}};
  const Vec3 M[4] = {{-15.8457, 0, 17.1051},
                     {-17.0744, 1.5, 16.2447},
                     {-18.3032, 0, 15.3843},
                     {-17.0744, -1.5, 16.2447}};
  for (int k = 0; k < 4; ++k) {
    int n = (k + 1) % 4;
    list.add(at(L[k], kBar), at(L[n], kBar), at(M[n], kBar), 0);
    list.add(at(M[n], kBar), at(M[k], kBar), at(L[k], kBar), 0);
  }
  const Vec3 H[6] = {{-14.6169, 0, 17.9655},       {-15.8457, 2.5982, 17.1051},
                     {-18.3032, 2.5982, 15.3843},  {-19.5318, 0, 14.5241},
                     {-18.3032, -2.5982, 15.3843}, {-15.8457, -2.5982, 17.1051}};
  const Vec3 G[6] = {{-18.0584, 0, 22.8804},       {-19.2872, 2.5982, 22.02},
                     {-21.7446, 2.5982, 20.2994},  {-22.9733, 0, 19.439},
                     {-21.7446, -2.5982, 20.2994}, {-19.2872, -2.5982, 22.02}};
  for (int k = 0; k < 6; ++k) {
    int n = (k + 1) % 6;
    list.add(at(H[k], kKnob), at(H[n], kKnob), at(G[n], kKnob), 1);
    list.add(at(G[n], kKnob), at(G[k], kKnob), at(H[k], kKnob), 1);
    // The outer end: a fan about G1 after sides 2 to 5.
    if (k >= 1 && k <= 4) list.add(at(G[n], kKnob), at(G[0], kKnob), at(G[k], kKnob), 1);
  }
  const double P[7][2] = {{-17.25, 0},     {-14.939, 2.25}, {-8.625, 3.8972}, {0, 4.5},
                          {8.625, 3.8972}, {14.939, 2.25},  {17.25, 0}};
  auto pp = [&](int k) { return at({P[k][0], 2.25, P[k][1]}, kBase); };
  auto pm = [&](int k) { return at({P[k][0], -2.25, P[k][1]}, kBase); };
  for (int k = 0; k < 6; ++k) {
    list.add(pm(k), pm(k + 1), pp(k + 1), 2);
    list.add(pp(k + 1), pp(k), pm(k), 2);
  }
  const int wall[5][3] = {{4, 2, 3}, {4, 1, 2}, {1, 4, 5}, {5, 0, 1}, {0, 5, 6}};
  for (auto& w : wall) list.add(pp(w[0]), pp(w[1]), pp(w[2]), 2);
  for (auto& w : wall) list.add(pm(w[1]), pm(w[0]), pm(w[2]), 2);
  list.smooth_normals();
  global.mod_switch = geo::write_model(list, geo::Writer::normal_color);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_switch", "mechanisms", build, "txt_white", prim_triangle_list});

}  // namespace
