// The shark: a six-sided hull open at the mouth, rows of teeth, and flat
// fins that show from both sides (the pectoral fins as an upper and a lower
// card with their own pictures). Coloured by txt_shark; head toward +x.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/waterside/animal_kit.hpp"

using namespace kit;
using animal::Tri;

namespace {

enum Patch { kHull, kJawOuter, kJawInner, kFloor, kTeethUp, kTeethLow, kFlat };

// Both faces of a flat fin: the front toward `out` with its face normal,
// then the back with the negated one.
void two_sided(std::vector<Tri>& l, const Corner& a, const Corner& b, const Corner& c,
               const Vec3& out) {
  for (double s : {1.0, -1.0}) {
    animal::add(l, a, b, c, out * s, kFlat);
    for (auto& k : l.back().c) k.n = animal::face(l.back());
  }
}
void two_sided_quad(std::vector<Tri>& l, const Corner& a, const Corner& b, const Corner& c,
                    const Corner& d, const Vec3& out) {
  two_sided(l, a, b, c, out);
  two_sided(l, c, d, a, out);
}

// A hull quad a b c d (cyclic), split along its shorter diagonal so no
// sliver cuts across the curve of the body.
void hull_quad(std::vector<Tri>& l, const Corner& a, const Corner& b, const Corner& c,
               const Corner& d, const Vec3& out) {
  if (geo::length(a.p - c.p) <= geo::length(b.p - d.p)) {
    animal::add(l, a, b, c, out, kHull, 1);
    animal::add(l, c, d, a, out, kHull, 1);
  } else {
    animal::add(l, b, c, d, out, kHull, 1);
    animal::add(l, d, a, b, out, kHull, 1);
  }
}

}  // namespace

void scr_mod_shark() {
  const Corner Rd[5] = {C({18.75, 0, 1.55}, 0.01, 0.24), C({12.9, 0, 4.4}, 0.15, 0.036),
                        C({4, 0, 5.8}, 0.4545, 0.0865), C({-4, 0, 5.8}, 0.6945, 0.0865),
                        C({-16, 0, 3.8}, 0.9645, 0.1465)};
  const Corner T = C({-10, 2, 1.8}, 0.8445, 0.2065);  // tail stock
  const Corner U[5] = {C({16.6, 2.3, 0.45}, 0.07, 0.274), C({13.8, 3.35, 0.45}, 0.1325, 0.2584),
                       C({5.9, 4, 2.4}, 0.3975, 0.1885), C({-3, 3, 3.8}, 0.6645, 0.1465), T};
  const Corner W[5] = {C({15.45, 2.3, -0.45}, 0.111, 0.274),
                       C({12.65, 3.35, -0.45}, 0.1735, 0.2896), C({1, 4, -3.2}, 0.5326, 0.3552),
                       C({-4, 3, -2.2}, 0.6945, 0.3409), T};
  const Corner K[5] = {C({17.6, 0, -0.7}, 0.0465, 0.2815), C({13.8, 0, -3.2}, 0.165, 0.349),
                       C({2, 0, -5.2}, 0.5026, 0.4153), C({-5, 0, -4.2}, 0.7245, 0.4009),
                       C({-17, 0, -0.2}, 0.9945, 0.2665)};
  const Vec3 out{0, 1, 0};
  std::vector<Tri> hull;
  // Ridge to upper flank, 8 triangles.
  const Vec3 up_out{0, 1, 1}, down_out{0, 1, -1};
  for (int i = 0; i < 4; ++i) hull_quad(hull, Rd[i], Rd[i + 1], U[i + 1], U[i], up_out);
  // Upper to lower flank, 7, ending in the tail stock point.
  for (int i = 0; i < 3; ++i) hull_quad(hull, U[i], U[i + 1], W[i + 1], W[i], out);
  animal::add(hull, U[3], T, W[3], out, kHull, 1);
  // Lower flank to keel, 7, then the lower jaw's front (both faces).
  for (int i = 0; i < 3; ++i) hull_quad(hull, W[i], W[i + 1], K[i + 2], K[i + 1], down_out);
  animal::add(hull, W[3], T, K[4], down_out, kHull, 1);
  animal::add(hull, K[1], W[0], K[0], down_out, kJawOuter, 1);
  animal::add(hull, K[1], W[0], K[0], -down_out, kJawInner, 1);
  // The closing triangle at the tail, where both flanks meet on one edge.
  animal::add(hull, T, Rd[4], K[4], out, kHull, 1);
  animal::mirror(hull);
  // The mouth floor spans both sides.
  Corner fw_p = W[0], fw_m = W[0];
  fw_m.p.y = -fw_m.p.y;
  Corner ftip = K[0];
  ftip.u = 0.5125, ftip.v = 0.981;
  fw_p.u = 0.545, fw_p.v = 0.9546;
  fw_m.u = 0.4795, fw_m.v = 0.939;
  animal::add(hull, ftip, fw_p, fw_m, {0, 0, 1}, kFloor, 0);

  // Normals: the hull and the mouth floor shade as one surface, so the
  // floor takes the cheek's normal at the mouth corners and its own at the
  // jaw tip, where only it meets; the jaw's outer skin and its inner face
  // are patches of their own, creased against the rest.
  auto group = [](const Tri& t) { return t.patch == kFloor ? int(kHull) : t.patch; };
  for (auto& t : hull)
    for (auto& c : t.c)
      c.n = geo::normalize(
          animal::sum_at(hull, c.p, [&](const Tri& o) { return group(o) == group(t); }));

  // Teeth: ribbons along the jaw edges, smooth along each ribbon, the back
  // face carrying the negated normals.
  std::vector<Tri> teeth;
  {
    std::vector<Tri> front;
    const Corner g[3] = {C({18.6, 0, 1.56}, 0.5899, 0.9475), C({16.48, 1.82, 0.5}, 0.6569, 0.9477),
                         C({15.4, 2.04, -0.18}, 0.6988, 0.9479)};
    const Corner p[3] = {C({19.16, 0, 0.94}, 0.5899, 0.9761),
                         C({16.94, 1.82, -0.12}, 0.6569, 0.9762),
                         C({16.2, 2.04, -0.46}, 0.6988, 0.9763)};
    for (int i = 0; i < 2; ++i) {
      animal::add(front, g[i], g[i + 1], p[i + 1], {1, 1, 0}, kTeethUp, 1);
      animal::add(front, p[i + 1], p[i], g[i], {1, 1, 0}, kTeethUp, 1);
    }
    const Corner lg[2] = {C({17.42, 0, -0.74}, 0.5899, 0.9475),
                          C({15.24, 2.2, -0.58}, 0.6569, 0.9477)};
    const Corner lp[2] = {C({17.42, 0, 0.04}, 0.5899, 0.9761),
                          C({15.48, 2.2, 0.18}, 0.6569, 0.9762)};
    animal::add(front, lg[0], lg[1], lp[1], {-1, -1, 0}, kTeethLow, 1);
    animal::add(front, lp[1], lp[0], lg[0], {-1, -1, 0}, kTeethLow, 1);
    animal::mirror(front);
    for (auto& t : front)
      for (auto& c : t.c)
        c.n = geo::normalize(
            animal::sum_at(front, c.p, [&](const Tri& o) { return o.patch == t.patch; }));
    for (const auto& t : front) {
      teeth.push_back(t);
      Tri b = t;
      std::swap(b.c[1], b.c[2]);
      for (auto& c : b.c) c.n = -c.n;
      teeth.push_back(b);
    }
  }

  // Fins, flat.
  std::vector<Tri> fins;
  const Vec3 oy{0, 1, 0};
  two_sided_quad(fins, C({4.6, 0, 4.4}, 0.0953, 0.5666), C({-2.1, 0, 4.4}, 0.3078, 0.5823),
                 C({-2.1, 0, 9.7}, 0.3078, 0.7448), C({4.6, 0, 9.7}, 0.0952, 0.7291), oy);
  two_sided_quad(fins, C({-8.707, 0, 4.5447}, 0.2969, 0.9594),
                 C({-12.6462, 0, 3.8501}, 0.2094, 0.9594), C({-12.9935, 0, 5.8198}, 0.2094, 0.8906),
                 C({-9.0543, 0, 6.5143}, 0.2969, 0.8906), oy);
  two_sided_quad(
      fins, C({-9.2619, 0, -4.8184}, 0.2031, 0.875), C({-13.0207, 0, -3.4503}, 0.1156, 0.875),
      C({-12.3367, 0, -1.5709}, 0.1156, 0.9438), C({-8.5779, 0, -2.939}, 0.2031, 0.9438), oy);
  two_sided_quad(fins, C({-16, 0, 10.8}, 0.6094, 0.5156), C({-24, 0, 10.8}, 0.8031, 0.5156),
                 C({-24, 0, -4.2}, 0.8031, 0.8813), C({-16, 0, -4.2}, 0.6094, 0.8813), oy);
  {
    // Pectoral cards and pelvic fins of the +y side, then their mirrors.
    std::vector<Tri> paired;
    auto card = [&](double dz, double u_front, double u_rear, double v_root, double v_outer,
                    Vec3 n) {
      Corner a = C({7.4, 1.6258, 1.816 + dz}, u_front, v_root);
      Corner b = C({-1, 1.6258, 1.816 + dz}, u_rear, v_root);
      Corner c = C({-1, 9.4201, -2.684 + dz}, u_rear, v_outer);
      Corner d = C({7.4, 9.4201, -2.684 + dz}, u_front, v_outer);
      animal::add(paired, a, b, c, n, kFlat, 1);
      animal::add(paired, c, d, a, n, kFlat, 1);
    };
    card(0, 0.3438, 0.5156, 0.5625, 0.8438, {0, 0.5, 0.866});
    card(-1, 0.8185, 0.9904, 0.5555, 0.8368, {0, -0.5, -0.866});
    two_sided(paired, C({-4.5, 2, -2.7}, 0.0625, 0.7656), C({-7.5, 1.866, -1.2}, 0.1563, 0.7656),
              C({-9.5, 5.3301, -3.2}, 0.1719, 0.8594), {0.3331, 0.6083, 0.7205});
    for (auto& t : paired)
      for (auto& c : t.c) c.n = animal::face(t);
    animal::mirror(paired);
    fins.insert(fins.end(), paired.begin(), paired.end());
  }
  {
    // Belly fin: two one-sided triangles crossing on the mid-line.
    std::vector<Tri> belly;
    animal::add(belly, C({-2.6914, 0.067, -4.2089}, 0.0362, 0.7491),
                C({-6.66, 0.067, -3.52}, 0.0712, 0.8631), C({-4.26, -0.1, -5.92}, -0.0318, 0.7761),
                {0, 1, 0}, kFlat, 1);
    for (auto& c : belly[0].c) c.n = animal::face(belly[0]);
    animal::mirror(belly);
    fins.insert(fins.end(), belly.begin(), belly.end());
  }

  TriList l = animal::to_list(hull);
  l.append(animal::to_list(teeth));
  l.append(animal::to_list(fins));
  global.mod_shark = geo::write_model(l, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_shark();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_shark", "waterside", run, "txt_shark", prim_triangle_list});
}  // namespace
