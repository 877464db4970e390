#pragma once
// The render-state record and the shader handles that live in `global`.
#include "engine/model.hpp"

// Mode codes of the general shader's "input_values" (the fog fraction is
// added on top).
inline constexpr double shader_mode_lit = 0;
inline constexpr double shader_mode_lit_custom_ambient = 1;
inline constexpr double shader_mode_unlit = 2;
inline constexpr double shader_mode_unlit_alpha = 3;
inline constexpr double shader_mode_lit_alpha = 4;
inline constexpr double shader_mode_hud_icon = 5;
inline constexpr double shader_mode_hud_trophy_met = 6;
inline constexpr double shader_mode_hud_coin = 7;
inline constexpr double shader_mode_lit_custom_ambient_alpha = 8;
inline constexpr double shader_mode_switch_gate = 9;
inline constexpr double shader_mode_dark_hedge = 10;

inline constexpr double shader_fog_snow = 0.1;
inline constexpr double shader_fog_beach = 0.2;

// The ambient colour the lit codes 0 and 4 stand for.
inline constexpr double ambient_default = 4210752;

struct RenderGlobals {
  double my_lighting = 1;
  double my_ambient = ambient_default;
  double my_alpha = 0;
  double shader_input_cur = -1;
  int shader_input = -1;  // the uniform "input_values" of shd_normal
  double fog_is_enabled = 1;
  double is_snowy = 0;
  double is_beach = 0;
  // Stages of the receivers' sampler "txtShadow".
  int u_txtShadow = -1;
  int u_txtShadow_big_room = -1;
};
