// The broken vase: three curved shards of a seven-sided tube lying tilted
// on the ground, partly sunk into it, and three flat flakes.
#include <cmath>
#include <map>
#include <string>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/nature/plant_parts.hpp"
#include "models/yard/yard_models.hpp"

namespace {

using geo::Vec3;

// Places a shard: a tube point is turned by m about the tube's origin first, then shifted by t.
struct Pose {
  geo::Mat3 m;
  Vec3 t;
};

Pose pose(char shard) {
  const double r3 = std::sqrt(3.0);
  switch (shard) {
    case 'A':
      return {geo::Rx(60), {1, 7, r3 - 6}};
    case 'B':
      // The right-hand matrix acts first, so the tilt about y comes before the turn about z;
      // swapping them lays the shard elsewhere.
      return {geo::Rz(-10) * geo::Ry(60), {2.795968, -1.332104, 4 - 2 * r3}};
    // Shard C, and any other letter, lands here.
    default:
      return {geo::Ry(-60) * geo::Rx(60), {-6.25, -2.5, 4 - 5 * r3 / 4}};
  }
}

// Break points off the tube's grid, given in the model frame, with the
// tube corner and height they stand in for.
struct Break {
  const char* name;
  // Already posed, so a change in pose() does not move these points; they must be worked out again
  // with it.
  Vec3 p;
  int corner;
};
const Break kBreaks[10] = {
    {"A1", {-2.5048, 0.4245, 2.6108}, 3},     {"A2", {-1.6489, 0.2184, 2.2539}, 3},
    {"B1", {13.1179, -0.9369, 3.3491}, 1},    {"B2", {13.5385, -0.2568, 2.8361}, 1},
    {"C1", {-12.1152, -9.3281, 1.9358}, 3},   {"C2", {-9.9802, -11.7515, 0.414}, 4},
    {"C3", {-6.5362, -11.6389, 1.8447}, 5},   {"C4", {-12.7123, -9.1612, 1.373}, 3},
    {"C5", {-10.0764, -11.9184, -0.5058}, 4}, {"C6", {-6.0592, -12.014, 1.2606}, 5},
};

// "O3/10" (outer point of corner 3 at height 10) or a break point's name.
// Tube faces take u = k/7 and v = h/20; rims and breaks take (0, 0).
geo::Corner point(char shard, const std::string& name, bool tube_face) {
  // Break names must be tried first: "A1" has no fourth character, so substr(3) below would throw,
  // as it does for a misspelt short name.
  for (const Break& b : kBreaks)
    if (name == b.name)
      return plants::at(b.p, tube_face ? geo::round4(b.corner / 7.0) : 0, tube_face ? 0.5 : 0);
  // One digit only. Corner 7 lies at the angle of corner 0 but gives u = 1, so the face from 6 to
  // 7 runs from 0.8571 to 1 and not back to 0.
  int k = name[1] - '0';
  double h = std::stod(name.substr(3));
  double r = name[0] == 'O' ? 5 : 4.05;
  double a = geo::rad(360.0 * k / 7);
  Pose ps = pose(shard);
  Vec3 p = ps.m * Vec3{r * std::cos(a), r * std::sin(a), h} + ps.t;
  return plants::at(p, tube_face ? geo::round4(k / 7.0) : 0, tube_face ? h / 20 : 0);
}

// Two triangles, c[0..2] and c[3..5], sharing an edge.
struct Face {
  char shard;
  const char* c[6];
};
// The first nine rows must stay the tube faces, since the builder tells them by index. Outer faces
// run from corner k to k + 1, inner ones backwards, so that they face the hollow.
const Face kFaces[22] = {
    {'A', {"O1/0", "O2/0", "O2/10", "O2/10", "O1/10", "O1/0"}},
    {'A', {"O2/0", "O3/0", "A1", "A1", "O2/10", "O2/0"}},
    {'B', {"O5/0", "O6/0", "O6/10", "O6/10", "O5/10", "O5/0"}},
    {'B', {"B1", "I1/0", "I0/0", "I0/0", "I0/10", "B1"}},
    {'A', {"A2", "I3/0", "I2/0", "I2/0", "I2/10", "A2"}},
    {'C', {"C2", "I4/0", "I3/0", "I3/0", "C1", "C2"}},
    {'C', {"C3", "I5/0", "I4/0", "I4/0", "C2", "C3"}},
    {'B', {"I6/10", "I6/0", "I5/0", "I5/0", "I5/10", "I6/10"}},
    {'B', {"I7/10", "I7/0", "I6/0", "I6/0", "I6/10", "I7/10"}},
    // rims and breaks from here on
    {'B', {"B2", "B1", "O0/10", "B1", "I0/10", "O0/10"}},
    {'B', {"O0/10", "I0/10", "O6/10", "I0/10", "I6/10", "O6/10"}},
    {'B', {"O6/10", "I6/10", "O5/10", "I6/10", "I5/10", "O5/10"}},
    {'C', {"C6", "C3", "C5", "C3", "C2", "C5"}},
    {'C', {"C5", "C2", "C4", "C2", "C1", "C4"}},
    {'A', {"A1", "A2", "O2/10", "A2", "I2/10", "O2/10"}},
    {'A', {"O2/10", "I2/10", "O1/10", "I2/10", "I1/10", "O1/10"}},
    {'B', {"O1/0", "I1/0", "B2", "B1", "B2", "I1/0"}},
    {'C', {"I3/0", "O3/0", "C4", "I3/0", "C4", "C1"}},
    {'A', {"I1/0", "O1/0", "I1/10", "O1/10", "I1/10", "O1/0"}},
    {'C', {"O5/0", "I5/0", "C3", "O5/0", "C3", "C6"}},
    {'B', {"I5/0", "O5/0", "I5/10", "O5/0", "O5/10", "I5/10"}},
    {'A', {"O3/0", "I3/0", "A1", "A2", "A1", "I3/0"}},
};

// The second and third outlines are the first one turned and scaled by 1.25 and 0.75.
const double kFlakes[3][5][2] = {
    {{-9, 2}, {-7, 2}, {-6, 3}, {-7, 5}, {-9, 4}},
    {{7.0238, 5.3709}, {8.9389, 3.764}, {10.6999, 3.918}, {11.3494, 6.6366}, {8.6308, 7.2861}},
    {{0.5327, -8.7376}, {0.7932, -10.2148}, {1.662, -10.8231}, {3.009, -9.8241}, {2.0099, -8.4771}},
};
// The first outline at 1/20 per unit about 0.5: (-9, 2) gives (0.05, 0.6). All three flakes share
// it.
const double kFlakeUV[5][2] = {{0.05, 0.6}, {0.15, 0.6}, {0.2, 0.65}, {0.15, 0.75}, {0.05, 0.7}};

}  // namespace

void scr_mod_broken_vase() {
  geo::TriList list;
  for (int f = 0; f < 22; ++f) {
    const Face& face = kFaces[f];
    bool tube = f < 9;
    for (int t = 0; t < 2; ++t)
      list.add(point(face.shard, face.c[3 * t], tube), point(face.shard, face.c[3 * t + 1], tube),
               point(face.shard, face.c[3 * t + 2], tube), 0);
  }
  for (const auto& flake : kFlakes) {
    geo::Corner c[5];
    for (int i = 0; i < 5; ++i)
      c[i] = plants::at({flake[i][0], flake[i][1], 1}, kFlakeUV[i][0], kFlakeUV[i][1]);
    // A fan from c[0], which relies on the outline being convex.
    list.add(c[0], c[1], c[2], 0);
    list.add(c[2], c[3], c[0], 0);
    list.add(c[3], c[4], c[0], 0);
  }
  // Needs the complete list; everything is in group 0, so walls and rims that meet are smoothed
  // together.
  list.smooth_normals();
  global.mod_broken_vase = geo::write_model(list, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_broken_vase();
  // The model is handed over through the global, not the return value.
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_broken_vase", "yard", run, "txt_vase", prim_triangle_list});
}  // namespace
