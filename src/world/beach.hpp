#pragma once
// The beach world's sea: the sea floor (drawn early by obj_beach_sand), the
// animated water surface at z 17 added onto the picture late by obj_beach,
// and, where the shader path is off, mist sheets filling the water.
#include "world/world_setup.hpp"

// Kept awake by the culling wherever the dog is, as the setups are.
struct obj_beach_sand : obj_par_contr {
  void draw() override;
};

// The water surface's height; what swims lies below it, what floats above.
inline constexpr double water_surface_z = 17;
// obj_beach draws the water after what lies under the surface and before
// the track decals (-45), the wake rings (-48) and the lifted foods and
// sparkles (-51), so those are blended over it.
inline constexpr double beach_water_depth = -44;
// The water frames shown, 0 to 15; frame 16 of the images never is.
inline constexpr int water_frames = 16;

// Room start and room end of obj_beach's sea: the mist model and the
// water square (the sea floor is the setup's own ground square).
void beach_water_build(obj_beach& b);
void beach_water_free(obj_beach& b);
