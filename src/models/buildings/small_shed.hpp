#pragma once
// The small shed's shell, shared by the closed and the opened model; they
// differ only in the door.
#include "models/buildings/shape_kit.hpp"

namespace small_shed {
// Walls, gables, roof, doorway and the door; `opened` swings the door back
// to the mirror image of its ajar position in the plane x 16.5.
kit::TriList build(bool opened);
}  // namespace small_shed
