// A loose cluster of four flat stones, every vertex in the caller's tint;
// returns the model. Drawn with txt_rock.
#include <vector>

#include "engine/model_scripts.hpp"
#include "models/buildings/shape_kit.hpp"

using namespace kit;

namespace {

struct P2 {
  double x, y;
};

// Texture seen from above: `per` texture units per unit, `anchor` in the
// model at (au, av).
struct Proj {
  double per, ax, ay, au, av;
  Corner at(double x, double y, double z, int tint) const {
    return C({x, y, z}, au + per * (x - ax), av + per * (y - ay), tint);
  }
};

// A fan from a raised point over a run of outline corners.
void fan(TriList& l, const Proj& pr, int tint, int group, Vec3 top, const std::vector<P2>& run) {
  for (size_t i = 0; i + 1 < run.size(); ++i)
    tri(l, pr.at(top.x, top.y, top.z, tint), pr.at(run[i].x, run[i].y, 0, tint),
        pr.at(run[i + 1].x, run[i + 1].y, 0, tint), {0, 0, 1}, group);
}

}  // namespace

model scr_mod_small_rocks(double tint_value) {
  const int tint = static_cast<int>(tint_value);
  TriList l;
  const Proj big{0.025, 0, 0, 0.3828, 0.5391};
  // Rock 1: a peak and a shoulder.
  Vec3 peak{0, 0, 6}, shoulder{-4, -8, 4};
  fan(l, big, tint, 1, peak,
      {{0, -12}, {4, -8}, {8, 0}, {7.5, 2}, {2.5, 6}, {0, 6}, {-4, 4}, {-8.5, -3.5}});
  fan(l, big, tint, 1, shoulder, {{-8.5, -3.5}, {-11.5, -12}, {-11, -13.5}, {-7, -14.5}, {0, -12}});
  tri(l, big.at(0, 0, 6, tint), big.at(-4, -8, 4, tint), big.at(0, -12, 0, tint), {0, 0, 1}, 1);
  tri(l, big.at(0, 0, 6, tint), big.at(-4, -8, 4, tint), big.at(-8.5, -3.5, 0, tint), {0, 0, 1}, 1);
  // Rock 2: a ridge between two raised ends.
  Vec3 e1{13.5, 2.5, 4}, e2{13, 9, 4};
  fan(l, big, tint, 2, e1, {{7.5, 6}, {7.5, 3.5}, {10, -1}, {11.5, -2}, {19.5, 2}});
  fan(l, big, tint, 2, e2,
      {{19.5, 2}, {20.5, 3.5}, {21, 8}, {18.5, 13}, {16, 14.5}, {10.5, 11.5}, {7.5, 6}});
  tri(l, big.at(13.5, 2.5, 4, tint), big.at(13, 9, 4, tint), big.at(7.5, 6, 0, tint), {0, 0, 1}, 2);
  tri(l, big.at(13.5, 2.5, 4, tint), big.at(13, 9, 4, tint), big.at(19.5, 2, 0, tint), {0, 0, 1},
      2);
  // Rocks 3 and 4: fans, at twice the texture density.
  const Proj r3{0.05, 7, 22.5, 0.7328, 0.2734}, r4{0.05, 6, -23, 0.3, 0.8422};
  fan(l, r3, tint, 3, {7, 22.5, 4},
      {{4.5, 20}, {7, 18.5}, {9.5, 20}, {11, 22.5}, {9, 24.5}, {5, 24.5}, {3, 22.5}, {4.5, 20}});
  fan(l, r4, tint, 4, {6, -23, 2},
      {{2, -24.5}, {6, -25}, {8, -23}, {6, -21}, {4, -21}, {2, -24.5}});
  l.smooth_normals();
  return geo::write_model(l, geo::Writer::normal_texture_color);
}

namespace {
model run(const std::vector<double>& args) {
  return scr_mod_small_rocks(args.empty() ? 16777215 : args[0]);
}
POBBEL_REGISTER_MODEL(
    {"scr_mod_small_rocks", "waterside", run, "txt_rock", prim_triangle_list, {16777215}});
}  // namespace
