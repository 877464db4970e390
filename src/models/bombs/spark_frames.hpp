#pragma once
// The three spark frames share one ray table; each script builds one frame.
#include "models/geometry.hpp"

namespace bombs {
// Frame 1, 2 or 3 as a triangle list (colours, alphas and face normals set).
geo::TriList spark_frame(int frame);
}  // namespace bombs
