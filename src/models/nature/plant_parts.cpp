/*
 * Makes unit directions and textured corners for the plant builders, and sets one tint, its
 * fraction dropped, on a by-value list before writing it.
 */
#include "models/nature/plant_parts.hpp"

#include <cmath>

namespace plants {

geo::Vec3 dir(double phi) {
  return {std::cos(geo::rad(phi)), std::sin(geo::rad(phi)), 0};
}

model write_tinted(geo::TriList list, double tint) {
  list.set_colour(static_cast<int>(tint), 1);
  return geo::write_model(list, geo::Writer::normal_texture_color);
}

geo::Corner at(const geo::Vec3& p, double u, double v) {
  geo::Corner c;
  c.p = p, c.u = u, c.v = v;
  return c;
}

}  // namespace plants
