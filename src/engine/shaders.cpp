#include "engine/shaders.hpp"

#include <string>

#include "runtime/platform.hpp"
#include "runtime/render/renderer.hpp"

int shd_normal = -1;
int shd_shadows = -1;
int shd_shadows_beach = -1;
int shd_shadows_snow = -1;
int shd_shadows_big_room = -1;
int shd_shadows_big_room_beach = -1;
int shd_shadows_big_room_snow = -1;

namespace {

// One fragment stage for all seven; the receivers are built with RECEIVER,
// the large-room ones with BIG_ROOM, and the world's fog with FIXED_FOG.
const char* kFragment = R"(
in vec4 v_col;
in vec4 v_lit_col;
in vec3 v_light;
in vec2 v_uv;
in vec3 v_wpos;
uniform sampler2D u_tex;
uniform int u_textured;
uniform int u_alpha_test;
uniform float u_alpha_ref;
uniform vec3 u_eye;
uniform float input_values;
#ifdef RECEIVER
uniform sampler2D txtShadow;
#endif
out vec4 o_col;

// Haze toward the screen's edges: the camera looks straight down, so the
// distance along the ground from the eye is what grows away from the dog.
vec3 fogged(vec3 c, float fraction) {
  if (fraction < 0.05) return c;
  vec3 tint = fraction < 0.15 ? vec3(0.92, 0.95, 1.0) : vec3(0.86, 0.91, 0.94);
  float d = length(v_wpos.xy - u_eye.xy);
  float f = clamp((d - 140.0) / 420.0, 0.0, 1.0) * 0.7;
  return mix(c, tint, f);
}

void main() {
#ifdef RECEIVER
  int mode = 0;
  float fog = FIXED_FOG;
#else
  float code = floor(input_values + 0.001);
  int mode = int(code);
  float fog = input_values - code;
#endif
  vec3 light = min(v_light, vec3(1.0));
  vec4 c = v_col;
  if (mode == 2 || mode == 3) {
    // unlit
  } else if (mode == 6) {
    // The earned trophy glows gold.
    c.rgb *= light;
    c.rgb = mix(c.rgb, vec3(1.0, 0.82, 0.25) * (0.55 + 0.45 * light), 0.45);
  } else if (mode == 7) {
    // The head-up display's coin never falls dark.
    c.rgb *= max(light, vec3(0.6));
  } else if (mode == 9) {
    // Switches and gates stand out a little from the scenery.
    c.rgb *= min(light + vec3(0.2), vec3(1.0));
  } else if (mode == 10) {
    c.rgb *= light * vec3(0.55, 0.66, 0.55);
  } else {
    c = v_lit_col;
  }
  if (u_textured == 1) c *= texture(u_tex, v_uv);
  if (u_alpha_test == 1 && floor(c.a * 255.0 + 0.5) < u_alpha_ref) discard;
#ifdef RECEIVER
#ifdef BIG_ROOM
  vec2 st = vec2((v_wpos.x + 512.0) / 2.0, (v_wpos.y + 512.0) / 2.0) / 2048.0;
#else
  vec2 st = vec2(v_wpos.x + 256.0, v_wpos.y + 256.0) / 2048.0;
#endif
  if (st.x >= 0.0 && st.y >= 0.0 && st.x <= 1.0 && st.y <= 1.0) {
    float shade = step(0.5, texture(txtShadow, st).a);
    c.rgb *= 1.0 - 0.45 * shade;
  }
#endif
  c.rgb = fogged(c.rgb, fog);
  o_col = c;
}
)";

std::string fragment(bool receiver, bool big, double fog) {
  std::string s = "#version 330 core\n";
  if (receiver) {
    s += "#define RECEIVER 1\n";
    if (big) s += "#define BIG_ROOM 1\n";
    s += "#define FIXED_FOG " + std::to_string(fog) + "\n";
  }
  return s + kFragment;
}

bool created = false;

}  // namespace

void shaders_create() {
  if (created) return;
  created = true;
  namespace rr = rt::render;
  shd_normal = rr::shader_create("shd_normal", "", fragment(false, false, 0));
  shd_shadows = rr::shader_create("shd_shadows", "", fragment(true, false, 0));
  shd_shadows_beach = rr::shader_create("shd_shadows_beach", "", fragment(true, false, 0.2));
  shd_shadows_snow = rr::shader_create("shd_shadows_snow", "", fragment(true, false, 0.1));
  shd_shadows_big_room = rr::shader_create("shd_shadows_big_room", "", fragment(true, true, 0));
  shd_shadows_big_room_beach =
      rr::shader_create("shd_shadows_big_room_beach", "", fragment(true, true, 0.2));
  shd_shadows_big_room_snow =
      rr::shader_create("shd_shadows_big_room_snow", "", fragment(true, true, 0.1));
}

bool shader_path() {
  using rt::PlatformKind;
  if (!rt::platform().shaders) return false;
  if (rt::platform_is(PlatformKind::uwp) || rt::platform_is(PlatformKind::win8) ||
      rt::platform_is(PlatformKind::winphone))
    return false;
  return rt::render::shader_is_compiled(shd_shadows) && rt::render::shader_is_compiled(shd_normal);
}

void shader_set_2(int shader) {
  if (shader < 0)
    rt::render::shader_reset();
  else
    rt::render::shader_set(shader);
}
