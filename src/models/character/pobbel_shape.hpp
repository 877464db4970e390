#pragma once
// Pobbel's three models, built from a handful of measured sections: the
// hull is a chain of rings from the rump to the snout, the tail a bent
// four-sided tube, each leg a tube of six four-cornered sections.
#include "models/geometry.hpp"

namespace pobbel_shape {

// The body: torso and neck, tail, head with snout, two ears, eye, nose.
geo::TriList body();
// A leg pair: the +y leg (triangles 1 to 44), then its mirror image.
geo::TriList front_legs();
geo::TriList back_legs();

}  // namespace pobbel_shape
