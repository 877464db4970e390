#pragma once
// The floor markers (check, ring, X): a bright layer over a dark copy of
// the same triangles 1.8 lower.
#include "models/geometry.hpp"

namespace markers {

// Appends the dark copy of `bright` (which holds only the bright layer):
// same order, corners, x, y and normals, z lowered by 1.8, its own colour.
inline void add_dark_layer(geo::TriList& bright, int dark_colour) {
  size_t n = bright.size();
  for (size_t i = 0; i < n; ++i) {
    geo::Tri t = bright.tris()[i];
    for (auto& c : t.c) c.p.z -= 1.8, c.colour = dark_colour;
    bright.tris().push_back(t);
  }
}

}  // namespace markers
