// A heap of seven bombs laid on their sides. The faces each bomb turns to
// the ground are left out, and so are the fuse's underside and cap.
#include <set>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/bombs/bomb_models.hpp"

namespace {
using geo::Vec3;

struct PileBomb {
  Vec3 centre;
  geo::Mat3 turn;  // after the common lying pose
  bool fuse;
  std::set<int> extra;  // body triangles left out besides the common seven
};

}  // namespace

void scr_mod_bomb_pile() {
  const std::vector<PileBomb> pile = {
      {{-13.0168, 12.8446, 6.6920}, geo::Rz(0), false, {33, 36, 69, 72}},
      {{8.9922, -0.5923, 20.6920}, geo::Rz(60), true, {}},
      {{-4.4077, -1.0078, 9.6920}, geo::Rz(150), false, {}},
      {{6.0078, 12.9570, 7.5974}, geo::Rx(-30) * geo::Rz(-120), false, {67, 69, 70}},
      {{12.0078, -6.0321, 7.5580}, geo::Rz(-120), false, {33, 36}},
      {{-0.9922, 7.9679, 19.5580}, geo::Rz(-120), true, {}},
      {{-1.8433, -12.6482, 7.5580}, geo::Rz(-90), true, {33, 36}},
  };
  const std::set<int> common = {31, 34, 73, 74, 75, 76, 78};
  // Sides 1 to 4 of both fuse segments; sides 0 and 5 face the ground.
  const std::set<int> fuse = {3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 19, 20, 22, 23, 25, 26};
  const geo::Mat3 lying = geo::Ry(60) * geo::Rx(30) * geo::Ry(30);

  const geo::TriList bomb = bombs::bomb_triangles();
  geo::TriList list;
  for (const PileBomb& b : pile) {
    geo::Mat3 m = b.turn * lying;
    for (int i = 1; i <= 78; ++i) {
      bool keep = i <= 30 ? b.fuse && fuse.count(i) : !common.count(i) && !b.extra.count(i);
      if (!keep) continue;
      geo::Tri t = bomb.tris()[i - 1];
      // Placed from the bomb's written, four-decimal corners.
      for (auto& c : t.c) c.p = m * geo::round4(c.p) + b.centre;
      t.group = 0;
      list.add(t.c[0], t.c[1], t.c[2], 0);
    }
  }
  list.smooth_normals();
  global.mod_bomb_pile = geo::write_model(list, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_bomb_pile();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_bomb_pile", "bombs", run, "txt_bomb", prim_triangle_list});
}  // namespace
