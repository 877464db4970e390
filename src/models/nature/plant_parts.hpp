#pragma once
// Pieces shared by the tree models: five-sided pyramid trunks, the
// direction helpers of the plan, and the tinted writer the plants use.
#include "models/geometry.hpp"

namespace plants {

// (cos phi, sin phi, 0): angles grow from +x toward +y.
geo::Vec3 dir(double phi_deg);

// Writes `list` through d3d_model_vertex_normal_texture_color_2 with `tint`
// on every corner, alpha 1.
model write_tinted(geo::TriList list, double tint);

// A corner at p with texture (u, v).
geo::Corner at(const geo::Vec3& p, double u, double v);

}  // namespace plants
