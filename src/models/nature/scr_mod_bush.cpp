// The bush: two leafy umbrellas, open five-sided pyramids one above the
// other, with no underside.
#include "engine/model_scripts.hpp"
#include "models/nature/plant_parts.hpp"

namespace {

using geo::Vec3;

struct Umbrella {
  Vec3 corners[5];
  Vec3 apex;
};

const Umbrella kLower = {{{35.1255, 3.491, 6.9675},
                          {6.594, 44.5738, 6.9675},
                          {-28.3995, 20.0075, 6.9675},
                          {-34.3211, -18.7496, 6.9675},
                          {6.594, -37.5918, 6.9675}},
                         {1.9163, 1.491, 35.91}};
const Umbrella kUpper = {{{-1.7518, 38.983, 25.137},
                          {-33.6181, 9.1578, 25.137},
                          {-21.0643, -27.7743, 25.137},
                          {19.5607, -27.7743, 25.137},
                          {32.1145, 9.1578, 25.137}},
                         {-0.7518, 3.0156, 43.491}};

// Corner k of either ring, in sixty-fourths of the image; the apex sits in
// the middle.
const double kUV[5][2] = {
    {0.9844, 0.0469}, {0.9688, 0.9531}, {0.1719, 1.0469}, {-0.0313, 0.4688}, {0.1875, 0}};

}  // namespace

model scr_mod_bush(double tint) {
  geo::TriList list;
  int group = 0;
  for (const Umbrella* u : {&kLower, &kUpper}) {
    for (int k = 0; k < 5; ++k) {
      int k1 = (k + 1) % 5;
      list.add(plants::at(u->corners[k], kUV[k][0], kUV[k][1]),
               plants::at(u->corners[k1], kUV[k1][0], kUV[k1][1]),
               plants::at(u->apex, 0.5156, 0.5156), group);
    }
    ++group;
  }
  list.smooth_normals();
  return plants::write_tinted(list, tint);
}

namespace {
model run(const std::vector<double>& args) {
  return scr_mod_bush(args.empty() ? 16777215 : args[0]);
}
POBBEL_REGISTER_MODEL({"scr_mod_bush", "plants", run, "txt_tree", prim_triangle_list, {16777215}});
}  // namespace
