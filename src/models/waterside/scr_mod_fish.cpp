// The fish: a hull open along its belly with the tail fin as its tapering
// end, a dorsal fin and two pectoral fins, all coloured by txt_fish. Head
// toward +x, mirror-symmetric about y 0.
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/waterside/animal_kit.hpp"

using namespace kit;
using animal::Tri;

namespace {

enum Patch { kRoof, kWall, kFin, kPectoral };

}  // namespace

void scr_mod_fish() {
  // Hull lines of the +y side with their texture points.
  const Corner R[6] = {C({6.5, 0, 0.5}, 0.9719, 0.2719), C({4, 0, 2}, 0.8469, 0.1969),
                       C({2, 0, 3.5}, 0.6531, 0.1219),   C({-2, 0, 3.5}, 0.4531, 0.1375),
                       C({-6, 0, 1.5}, 0.2531, 0.2375),  C({-8.5, 0, 3}, 0.1281, 0.1625)};
  const Corner S[5] = {C({5.5, 0.5, 0.5}, 0.9219, 0.2719), C({3, 1, 1.5}, 0.7969, 0.2219),
                       C({1, 1, 2.5}, 0.6031, 0.1719), C({-2.5, 1, 2.5}, 0.4281, 0.1875),
                       C({-6, 0.5, 1}, 0.2531, 0.2625)};
  const Corner L[6] = {R[0],
                       C({5.5, 0.5, 0}, 0.9219, 0.2969),
                       C({2.5, 1, -1}, 0.75, 0.3438),
                       C({-2, 1, -1}, 0.4688, 0.3594),
                       C({-6, 0.5, 0}, 0.2531, 0.3125),
                       C({-8, 0, -2}, 0.1406, 0.4063)};
  std::vector<Tri> hull;
  const Vec3 out{0, 1, 0.3};
  // Roof strip. The split over the dorsal fin's base runs from the ridge
  // at x 2 to the side line at x -2.5; the others from the ridge point
  // nearer the tail to the side point nearer the head. This keeps the back
  // shading that the fin's base blends into.
  for (int i = 0; i < 4; ++i) {
    if (i == 2) {
      animal::add(hull, R[i], R[i + 1], S[i + 1], out, kRoof, 1);
      animal::add(hull, S[i + 1], S[i], R[i], out, kRoof, 1);
    } else {
      animal::add(hull, R[i + 1], S[i + 1], S[i], out, kRoof, 1);
      animal::add(hull, S[i], R[i], R[i + 1], out, kRoof, 1);
    }
  }
  animal::add(hull, R[4], R[5], S[4], out, kRoof, 1);
  // Wall strip: the nose, the flat mid-body panel in y 1 and the tail.
  const Vec3 side{0, 1, 0};
  animal::add(hull, R[0], S[0], L[1], side, kWall, 1);
  animal::add(hull, S[0], S[1], L[2], side, kWall, 1);
  animal::add(hull, S[0], L[2], L[1], side, kWall, 1);
  animal::add(hull, S[1], S[2], S[3], side, kWall, 1);
  animal::add(hull, S[1], S[3], L[3], side, kWall, 1);
  animal::add(hull, S[1], L[3], L[2], side, kWall, 1);
  animal::add(hull, S[3], S[4], L[4], side, kWall, 1);
  animal::add(hull, S[3], L[4], L[3], side, kWall, 1);
  animal::add(hull, S[4], L[4], R[5], side, kWall, 1);
  animal::add(hull, L[4], L[5], R[5], side, kWall, 1);
  animal::mirror(hull);

  // Hull normals: smooth, except that at the two tail tips the flanks do
  // not blend into each other (the tail's rear edge stays sharp).
  const Vec3 upper_tip = R[5].p, lower_tip = L[5].p;
  std::vector<Vec3> sums;
  for (auto& t : hull)
    for (auto& c : t.c) {
      bool tip = animal::same(c.p, upper_tip) || animal::same(c.p, lower_tip);
      int own = t.side;
      bool wall = t.patch == kWall;
      c.n = geo::normalize(animal::sum_at(hull, c.p, [&](const Tri& o) {
        return !(tip && wall && o.patch == kWall && o.side != own);
      }));
    }

  // Dorsal fin, back to back in the plane y 0, split from the front of its
  // base to the back of its top. Its base shades into the back.
  std::vector<Tri> fin;
  Corner f0 = C({-2, 0, 3.5}, 0.4531, 0.1375), f1 = C({2, 0, 3.5}, 0.6531, 0.1219);
  Corner f2 = C({1.5, 0, 5}, 0.6094, 0.0625), f3 = C({-2.5, 0, 5}, 0.4281, 0.0625);
  for (double s : {1.0, -1.0}) {
    std::vector<Tri> face;
    animal::add(face, f1, f2, f3, {0, s, 0}, kFin);
    animal::add(face, f3, f0, f1, {0, s, 0}, kFin);
    for (auto& t : face)
      for (auto& c : t.c) {
        Vec3 n = animal::sum_at(face, c.p, [](const Tri&) { return true; });
        n = n + animal::sum_at(hull, c.p, [](const Tri&) { return true; });
        c.n = geo::normalize(n);
      }
    fin.insert(fin.end(), face.begin(), face.end());
  }

  // Pectoral fins: one-sided, facing out and up.
  std::vector<Tri> pec;
  animal::add(pec, C({2, 1, -0.5}, 0.2656, 0.5469), C({0, 1.5613, 0.0347}, 0.1875, 0.5625),
              C({0.5, 1.9495, -1.4142}, 0.2656, 0.6313), {0, 1, 0.3}, kPectoral, 1);
  for (auto& c : pec[0].c) c.n = animal::face(pec[0]);
  animal::mirror(pec);

  TriList l = animal::to_list(hull);
  l.append(animal::to_list(fin));
  l.append(animal::to_list(pec));
  global.mod_fish = geo::write_model(l, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_fish();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_fish", "waterside", run, "txt_fish", prim_triangle_list});
}  // namespace
