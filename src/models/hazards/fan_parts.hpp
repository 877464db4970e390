#pragma once
#include "models/geometry.hpp"

namespace hazards {
// A four-sided face as (P0, P1, P2) and (P2, P3, P0): the diagonal the
// guard's smooth normals are taken over.
inline void add_quad(geo::TriList& list, const geo::Corner& p0, const geo::Corner& p1,
                     const geo::Corner& p2, const geo::Corner& p3, int group) {
  list.add(p0, p1, p2, group);
  list.add(p2, p3, p0, group);
}

inline geo::Corner corner(geo::Vec3 p, double u, double v) {
  geo::Corner c;
  c.p = p, c.u = u, c.v = v;
  return c;
}
}  // namespace hazards
