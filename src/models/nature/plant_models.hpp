#pragma once
// The plant and tree model scripts. Tinted builders return the new model;
// the caller stores it (mod_bush, mod_bush_dark, ...) and frees it.
#include "engine/model.hpp"

model scr_mod_bush(double tint);
model scr_mod_palm_tree(double tint);
model scr_mod_simple_birch_tree(double tint);
model scr_mod_simple_pine_tree(double tint);
model scr_mod_tree(double tint);
model scr_mod_tree_trimmed(double tint);
model scr_mod_corn_simple(double tint);
model scr_mod_hay_bale_round_simple(double tint);
void scr_mod_big_rock();
