#pragma once
// The hazards' model scripts; each keeps its handle in its `global.mod_*`.
void scr_mod_fan_blades();
void scr_mod_fan_guard();
void scr_mod_hole();
void scr_mod_ice_patch();
void scr_mod_old_car();
void scr_mod_rock_round();
void scr_mod_spike_ball();
void scr_mod_spining_fire_pipe();
