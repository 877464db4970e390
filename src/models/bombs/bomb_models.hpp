#pragma once
// The bomb and its blast: the scripts the world setup entities call.
#include "engine/model.hpp"
#include "models/geometry.hpp"

model scr_mod_bomb();  // the one script that returns its handle
void scr_mod_bomb_spark();
void scr_mod_bomb_spark_2();
void scr_mod_bomb_spark_3();
void scr_mod_bomb_pile();
void scr_mod_explotion();

namespace bombs {
// The bomb's 78 triangles in writing order (fuse 1 to 30, body 31 to 78),
// positions and texture coordinates only; the pile reuses them.
geo::TriList bomb_triangles();
}  // namespace bombs
