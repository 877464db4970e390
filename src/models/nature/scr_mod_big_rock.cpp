// The big rock: a boulder hull over its footprint, a skirt from a shoulder
// ring down to the base ring and a cap with a ridge and a shelf.
#include <map>
#include <string>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/nature/plant_models.hpp"
#include "models/nature/plant_parts.hpp"

namespace {

using geo::Vec3;

const Vec3 kG[21] = {{},
                     {127, 8.2, 0},
                     {128, 16, 0},
                     {102.6, 54.4, 0},
                     {94, 58, 0},
                     {32, 56, 0},
                     {-8, 48, 0},
                     {-14, 44, 0},
                     {-48, 8, 0},
                     {-90, -50, 0},
                     {-88, -56, 0},
                     {-30, -80, 0},
                     {-24, -80, 0},
                     {-16, -74, 0},
                     {-8, -72, 0},
                     {26, -80, 0},
                     {32, -80, 0},
                     {72, -56.6, 0},
                     {76, -52, 0},
                     {86, -26, 0},
                     {90.4, -20.2, 0}};
const Vec3 kS[13] = {{},
                     {88, 8, 40},
                     {96, 24, 40},
                     {88, 32, 32},
                     {32, 32, 40},
                     {-8, 8, 40},
                     {-40, -8, 40},
                     {-64, -48, 40},
                     {-40, -56, 40},
                     {16, -56, 40},
                     {32, -48, 40},
                     {48, -32, 40},
                     {64, -8, 40}};
const Vec3 kT[8] = {{},           {80, 16, 52},   {40, 0, 60},   {16, -8, 64}, {-8, -16, 64},
                    {8, -40, 56}, {-16, -40, 56}, {-24, -32, 56}};

// Seen from above at two scales: the base ring takes a wider band.
geo::Corner corner(const Vec3& p) {
  if (p.z == 0) return plants::at(p, p.x / 80 + 0.735, p.y / 80 + 0.7875);
  return plants::at(p, p.x / 120 + 0.84, p.y / 120 + 0.765);
}

// Every triangle faces up and out of the rock.
void face(geo::TriList& list, const Vec3& a, const Vec3& b, const Vec3& c) {
  if (geo::cross(b - a, c - a).z >= 0)
    list.add(corner(a), corner(b), corner(c));
  else
    list.add(corner(b), corner(a), corner(c));
}

}  // namespace

void scr_mod_big_rock() {
  geo::TriList list;
  // The skirt, walking the shoulder ring backwards from S1: the triangle of
  // two shoulder points on the base point where their runs meet, then the
  // second point's triangle on one base edge of its run.
  struct Step {
    int s_from, s_to, g_meet, g_edge_a, g_edge_b;
  };
  const Step steps[12] = {{1, 12, 19, 0, 0},   {12, 11, 19, 18, 19}, {11, 10, 17, 16, 17},
                          {10, 9, 16, 14, 15}, {9, 8, 14, 12, 13},   {8, 7, 11, 10, 11},
                          {7, 6, 9, 8, 9},     {6, 5, 8, 7, 8},      {5, 4, 6, 5, 6},
                          {4, 3, 5, 4, 5},     {3, 2, 3, 2, 3},      {2, 1, 1, 20, 1}};
  for (const Step& s : steps) {
    face(list, kS[s.s_from], kS[s.s_to], kG[s.g_meet]);
    if (s.g_edge_a) face(list, kS[s.s_to], kG[s.g_edge_a], kG[s.g_edge_b]);
  }
  // The cap.
  face(list, kS[2], kS[3], kS[4]);
  const int outline[11][3] = {{1, 2, 1}, {2, 4, 1},  {4, 5, 2},   {5, 6, 3},   {6, 7, 4}, {7, 8, 7},
                              {8, 9, 6}, {9, 10, 5}, {10, 11, 4}, {11, 12, 3}, {12, 1, 2}};
  for (const auto& o : outline) face(list, kS[o[0]], kS[o[1]], kT[o[2]]);
  const int joins[10][3] = {{1, 1, 2}, {4, 1, 2}, {5, 2, 3},  {6, 3, 4},  {7, 4, 7},
                            {8, 7, 6}, {9, 6, 5}, {10, 5, 4}, {11, 4, 3}, {12, 3, 2}};
  for (const auto& j : joins) face(list, kS[j[0]], kT[j[1]], kT[j[2]]);
  face(list, kT[4], kT[6], kT[7]);
  face(list, kT[4], kT[5], kT[6]);
  // The rest of the skirt's base edges.
  const int rest[9][3] = {{7, 9, 10}, {8, 11, 12}, {8, 13, 14},  {9, 15, 16}, {2, 1, 2},
                          {3, 3, 4},  {5, 6, 7},   {11, 17, 18}, {1, 19, 20}};
  for (const auto& r : rest) face(list, kS[r[0]], kG[r[1]], kG[r[2]]);
  for (auto& t : list.tris()) t.group = 0;
  list.smooth_normals();
  global.mod_big_rock = geo::write_model(list, geo::Writer::normal_texture);
}

namespace {
model run(const std::vector<double>&) {
  scr_mod_big_rock();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_big_rock", "plants", run, "txt_boulder", prim_triangle_list});
}  // namespace
