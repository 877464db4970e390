#pragma once
// The yard prop model scripts. Tinted builders return the new model; the
// others store it in their global.
#include "engine/model.hpp"

model scr_mod_vase_simple(double tint);
void scr_mod_broken_vase();
void scr_mod_fire_wood_pile_logs();
void scr_mod_fire_wood_pile_soot();
void scr_mod_wood_pile();
model scr_mod_fence_post(double tint);
model scr_mod_fence_boards(double tint);
