/*
 * Keeps lighting, ambient and alpha mode in step between the globals and the renderer. Each setter
 * records its value, lets set_shader_values fold the state into a mode code on the shader path,
 * then sets the renderer's own state on either path.
 */
#include "engine/render_state.hpp"

#include "engine/globals.hpp"
#include "engine/shaders.hpp"
#include "runtime/compare.hpp"
#include "runtime/render/renderer.hpp"

namespace rr = rt::render;

namespace {
// Goes through a signed 64-bit integer, as converting a negative double straight to unsigned is
// undefined; the mask keeps the low 24 bits.
uint32_t colour_of(double c) {
  return static_cast<uint32_t>(static_cast<long long>(c)) & 0xFFFFFF;
}
}  // namespace

void d3d_set_lighting_2(double on) {
  if (shader_path()) {
    global.my_lighting = rt::num_flag(on) ? 1 : 0;
    set_shader_values();
  }
  // The renderer follows on both paths, so that models drawn while no
  // program is current yet (the first room) are lit as the state says.
  rr::set_lighting(rt::num_flag(on));
}

void d3d_light_define_ambient_2(double colour) {
  if (shader_path()) {
    global.my_ambient = colour;
    set_shader_values();
  }
  rr::set_ambient(colour_of(colour));
}

void scr_allow_alpha(double on) {
  // Recorded on both paths, unlike lighting and ambient.
  global.my_alpha = rt::num_flag(on) ? 1 : 0;
  if (shader_path()) set_shader_values();
  rr::set_alpha_test_ref(rt::num_flag(on) ? 1 : 128);
  rr::set_blending(rt::num_flag(on));
}

double shader_mode_for_state() {
  bool alpha = rt::num_flag(global.my_alpha);
  if (rt::num_flag(global.my_lighting)) {
    // Lit with the default ambient and alpha on gives 4; any other ambient gives 8.
    if (global.my_ambient == ambient_default)
      return alpha ? shader_mode_lit_alpha : shader_mode_lit;
    return alpha ? shader_mode_lit_custom_ambient_alpha : shader_mode_lit_custom_ambient;
  }
  return alpha ? shader_mode_unlit_alpha : shader_mode_unlit;
}

void set_shader_values() {
  if (!shader_path()) return;
  double code = shader_mode_for_state();
  // Compares the code without its fog fraction.
  if (code == global.shader_input_cur) return;
  global.shader_input_cur = code;
  scr_set_shader_values(code);
}

void scr_set_shader_values(double code) {
  if (!shader_path()) return;
  // Code 4 in snow is sent as 4.1; the fragment stage splits it again with floor.
  rr::shader_set_uniform_f(global.shader_input, code + scr_fog_value());
  shader_input_changed();
}

double scr_fog_value() {
  if (!rt::num_flag(global.fog_is_enabled)) return 0;
  if (rt::num_flag(global.is_snowy)) return shader_fog_snow;
  if (rt::num_flag(global.is_beach)) return shader_fog_beach;
  return 0;
}
