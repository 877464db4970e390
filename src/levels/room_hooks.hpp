#pragma once
// The room hooks of the levels: code that runs once per entry, after every
// placed instance exists and before any room-start handler.
#include <functional>

#include "runtime/types.hpp"

namespace levels {

// The hook of level n, or an empty function when the level has none.
std::function<void()> level_hook(int n);

// Whether the static shadow map paints the footprints of the invisible
// walls of level n as shade (levels 40 and 47).
bool level_shades_invisible_footprints(int n);

// The bush carpet: a bush on every free cell of columns and rows 2 to 41
// (32-unit cells), dropped where it meets a wall or a wall hole; the grown
// ones get a scale of 0.9 to 1.1 and one in twenty berries; then every coin
// that meets a bush gets the larger scale 2.5. Types are given so that the
// carpet can be tried on any room.
struct CarpetTypes {
  const rt::TypeInfo* bush;
  const rt::TypeInfo* wall;
  const rt::TypeInfo* wall_hole;
  const rt::TypeInfo* coin;
};
void bush_carpet(const CarpetTypes& types);

// The hooks' one way of setting a field by name; false when the type lacks it.
bool set_field(rt::Entity& e, const char* field, double v);

}  // namespace levels
