#pragma once
// Lighting, ambient, alpha mode and the shader mode codes. Drawers switch
// the state through these; on the shader path the state folds into one mode
// code that is sent to shd_normal only when it changes, and on the other
// path the renderer's own light and ambient do the work.

void d3d_set_lighting_2(double on);
void d3d_light_define_ambient_2(double colour);
// 1: alpha-test reference 1 with blending; 0: reference 128, no blending.
void scr_allow_alpha(double on);
// Folds the state into a code and sends it when it differs from the last.
void set_shader_values();
// Sends `code` plus the fog fraction now; the cache is left alone.
void scr_set_shader_values(double code);
// 0 with fog off, 0.1 in snow, else 0.2 on the beach, else 0.
double scr_fog_value();
// The code set_shader_values would compute now.
double shader_mode_for_state();
