// The fire wood pile: four short five-sided logs lying across each other,
// and the soot mark under them, fading from black to nothing at its rim.
#include <cmath>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/nature/plant_parts.hpp"
#include "models/yard/yard_models.hpp"

namespace {

using geo::Vec3;

struct Log {
  Vec3 a, b;
  double r;
};
const Log kLogs[4] = {
    {{14.938, -9.7792, 6.0152}, {-5.5308, 2.0384, 10.1828}, 3},
    {{3.0096, 5.5, 4}, {-9.9904, -17.0166, 4}, 3},
    {{10, -14, 3}, {10, 6, 3}, 2},
    {{6.8696, 16.0954, 4}, {-15.683, 7.887, 4}, 3},
};

// The end triangles sample five small fixed patches of the image.
const double kTriples[5][3][2] = {
    {{0.6289, 0.3086}, {0.6641, 0.25}, {0.6094, 0.2188}},
    {{0.6094, 0.2188}, {0.6641, 0.25}, {0.6641, 0.1797}},
    {{0.6172, 0.7031}, {0.6172, 0.7734}, {0.6679, 0.75}},
    {{0.6679, 0.75}, {0.6172, 0.7734}, {0.6484, 0.832}},
    {{0.6719, 0.7852}, {0.6407, 0.7266}, {0.6055, 0.7852}},
};
const int kEndB[5] = {1, 0, 4, 3, 2};

geo::Corner tri_corner(const Vec3& p, int triple, int k) {
  return plants::at(p, kTriples[triple][k][0], kTriples[triple][k][1]);
}

}  // namespace

void scr_mod_fire_wood_pile_logs() {
  geo::TriList list;
  int group = 0;
  for (const Log& log : kLogs) {
    Vec3 u = geo::normalize(log.b - log.a);
    Vec3 e = geo::normalize(Vec3{0, 0, 1} - u * u.z);
    Vec3 s = geo::cross(u, e);
    Vec3 ra[6], rb[6];
    for (int k = 0; k < 6; ++k) {
      double a = geo::rad(72.0 * (k % 5));
      Vec3 off = (s * std::sin(a) + e * std::cos(a)) * log.r;
      ra[k] = log.a + off, rb[k] = log.b + off;
    }
    int bark = group++, end_a = group++, end_b = group++;
    for (int k = 0; k < 5; ++k) {
      if (k != 2) {  // the bottom side lies unseen and is left open
        double u0 = k / 5.0, u1 = (k + 1) / 5.0;
        list.add(plants::at(ra[k], u0, 0), plants::at(ra[k + 1], u1, 0),
                 plants::at(rb[k + 1], u1, 1), bark);
        list.add(plants::at(rb[k + 1], u1, 1), plants::at(rb[k], u0, 1), plants::at(ra[k], u0, 0),
                 bark);
      }
      list.add(tri_corner(ra[k], k, 0), tri_corner(log.a, k, 1), tri_corner(ra[k + 1], k, 2),
               end_a);
      list.add(tri_corner(rb[k + 1], kEndB[k], 0), tri_corner(log.b, kEndB[k], 1),
               tri_corner(rb[k], kEndB[k], 2), end_b);
    }
  }
  list.smooth_normals();
  list.set_colour(16777215, 1);
  global.mod_fire_wood_pile_logs = geo::write_model(list, geo::Writer::normal_texture_color);
}

void scr_mod_fire_wood_pile_soot() {
  const double rim[5][2] = {{-16, 20}, {-28, -14}, {2, -22}, {22, -4}, {12, 24}};
  // Written as (first rim corner, second rim corner, centre), the second
  // corner being the first of the triangle before.
  const int order[5][2] = {{0, 1}, {4, 0}, {3, 4}, {2, 3}, {1, 2}};
  geo::TriList list;
  for (const auto& o : order) {
    geo::Corner a = plants::at({rim[o[0]][0], rim[o[0]][1], 1}, 0.1875, 0.3281);
    geo::Corner b = plants::at({rim[o[1]][0], rim[o[1]][1], 1}, 0.1875, 0.3281);
    geo::Corner c = plants::at({0, 0, 1}, 0.1875, 0.3281);
    a.colour = b.colour = 5337478, a.alpha = b.alpha = 0;
    c.colour = 0, c.alpha = 1;
    list.add(a, b, c);
  }
  global.mod_fire_wood_pile_soot = geo::write_model(list, geo::Writer::texture_color);
}

namespace {
model run_logs(const std::vector<double>&) {
  scr_mod_fire_wood_pile_logs();
  return -1;
}
model run_soot(const std::vector<double>&) {
  scr_mod_fire_wood_pile_soot();
  return -1;
}
POBBEL_REGISTER_MODEL({"scr_mod_fire_wood_pile_logs", "yard", run_logs, "txt_wood",
                       prim_triangle_list});
POBBEL_REGISTER_MODEL({"scr_mod_fire_wood_pile_soot", "yard", run_soot, "txt_wood",
                       prim_triangle_list});
}  // namespace
