#pragma once
// The shared flat quads. Each call builds a new model that the caller owns.
#include "engine/model.hpp"

// 96 by 96 centred on the origin, a triangle fan.
model scr_mod_generic_floor();
// The unit square from the origin to (1, 1), a triangle list.
model scr_mod_generic_flat();
