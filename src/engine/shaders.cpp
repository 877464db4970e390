/*
 * Builds the world's shader programs from one fragment source and switches between them.
 * shaders_create makes the handles, and shader_set_2 selects a program, putting shd_ground in
 * place of shd_normal while the ground phase is on. The mode code lives in the uniform
 * global.shader_input, so a switch between those two programs copies it across. After a switch or
 * a new code, shader_input_changed works out again whether shd_normal is in a plain, unlit and
 * fogless mode.
 */
#include "engine/shaders.hpp"

#include <cmath>
#include <string>

#include "engine/globals.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/warmup.hpp"

// All handles hold -1 until shaders_create runs, and shader_set_2 takes a negative handle as a
// request to reset to no program.
int shd_normal = -1;
int shd_shadows = -1;
int shd_shadows_beach = -1;
int shd_shadows_snow = -1;
int shd_shadows_big_room = -1;
int shd_shadows_big_room_beach = -1;
int shd_shadows_big_room_snow = -1;
int shd_ground = -1;
int shd_snow_pair = -1;

namespace {

// One fragment stage for all nine. The six receivers are one build: a
// receiver is a handle on it whose uniform shadow_receiver is 1 (over a
// normal room's map) or 2 (a large room's), with the world's fog in
// shadow_fog. shd_normal is built apart with NO_RECEIVER: a software GL runs
// both sides of a branch, so a build that could receive samples the map for
// every fragment of every model, receiving or not. The ground's is built
// apart with GROUND_SHADOW, as it writes depth; the snow's two planes with
// SNOW_PAIR.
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
uniform sampler2D txtShadow;
#ifdef SNOW_PAIR
// Where each flake plane's square lies: its centre and height.
uniform float snow_ax;
uniform float snow_ay;
uniform float snow_az;
uniform float snow_bx;
uniform float snow_by;
uniform float snow_bz;
#endif
#ifdef GROUND_SHADOW
// The ground receives the sheet instead.
const float shadow_receiver = 0.0;
const float shadow_fog = 0.0;
uniform mat4 u_proj_view;
// The square the map covers in the world: its first corner and its side.
uniform float ground_map_from;
uniform float ground_map_side;
#elif defined(NO_RECEIVER)
const float shadow_receiver = 0.0;
const float shadow_fog = 0.0;
#else
uniform float shadow_receiver;
uniform float shadow_fog;
#endif
out vec4 o_col;

// Haze toward the screen's edges: the camera looks straight down, so the
// distance along the ground from the eye is what grows away from the dog.
vec3 fogged_at(vec3 c, float fraction, vec2 at) {
  if (fraction < 0.05) return c;
  vec3 tint = fraction < 0.15 ? vec3(0.92, 0.95, 1.0) : vec3(0.86, 0.91, 0.94);
  float d = length(at - u_eye.xy);
  float f = clamp((d - 140.0) / 420.0, 0.0, 1.0) * 0.7;
  return mix(c, tint, f);
}

vec3 fogged(vec3 c, float fraction) {
  return fogged_at(c, fraction, v_wpos.xy);
}

#ifdef SNOW_PAIR
// One flake plane where the eye's ray through this point crosses it: the
// place, its unlit, textured colour there, and whether the alpha test
// keeps it.
bool flake(vec3 centre, out vec2 at, out vec4 c) {
  float t = (u_eye.z - centre.z) / (u_eye.z - v_wpos.z);
  at = u_eye.xy + (v_wpos.xy - u_eye.xy) * t;
  vec2 m = at - centre.xy;
  c = v_col;
  if (u_textured == 1) c *= texture(u_tex, (m + vec2(SNOW_HALF)) * (SNOW_REPEAT / (2.0 * SNOW_HALF)));
  return all(lessThanEqual(abs(m), vec2(SNOW_HALF))) &&
         !(u_alpha_test == 1 && floor(c.a * 255.0 + 0.5) < u_alpha_ref);
}

// Both planes in one pass over the screen: the second drawn over the first.
// Most of the screen shows no flake: those points are dropped before any
// haze is worked out, and the haze only for the plane that shows.
void main() {
  vec2 at_a, at_b;
  vec4 a, b;
  bool has_a = flake(vec3(snow_ax, snow_ay, snow_az), at_a, a);
  bool has_b = flake(vec3(snow_bx, snow_by, snow_bz), at_b, b);
  if (!has_a && !has_b) discard;
  float code = floor(input_values + 0.001);
  float fog = input_values - code;
  vec4 c = has_b ? b : a;
  o_col = vec4(fogged_at(c.rgb, fog, has_b ? at_b : at_a), c.a);
}
#else
void main() {
  // Every mode keeps the vertex alpha, so the alpha test goes first: points
  // it drops (the clear parts of leaves and cards) are never shaded.
  vec4 texel = vec4(1.0);
  if (u_textured == 1) texel = texture(u_tex, v_uv);
  float alpha = v_col.a * texel.a;
  if (u_alpha_test == 1 && floor(alpha * 255.0 + 0.5) < u_alpha_ref) discard;
  bool receiver = shadow_receiver > 0.5;
  int mode = 0;
  float fog = shadow_fog;
  if (!receiver) {
    float code = floor(input_values + 0.001);
    mode = int(code);
    fog = input_values - code;
  }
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
  c = vec4(c.rgb * texel.rgb, alpha);
  if (receiver) {
    // The map reaches from (-256, -256) as far as its casters do.
    vec2 texels = vec2(textureSize(txtShadow, 0));
    vec2 st = shadow_receiver > 1.5 ? vec2((v_wpos.x + 512.0) / 2.0, (v_wpos.y + 512.0) / 2.0) / texels
                       : vec2(v_wpos.x + 256.0, v_wpos.y + 256.0) / texels;
    if (st.x >= 0.0 && st.y >= 0.0 && st.x <= 1.0 && st.y <= 1.0) {
      float shade = step(0.5, texture(txtShadow, st).a);
      c.rgb *= 1.0 - 0.45 * shade;
    }
  }
  c.rgb = fogged(c.rgb, fog);
#ifdef GROUND_SHADOW
  // The static shadow map as a black sheet at SHEET_Z would lay it over the
  // ground: where the eye's ray through this point crosses the sheet, a
  // shadowed texel darkens the point by its alpha and the point takes the
  // sheet's depth, so that what is drawn later beneath the sheet stays
  // hidden there.
  float depth = gl_FragCoord.z;
  float t = (u_eye.z - SHEET_Z) / (u_eye.z - v_wpos.z);
  vec3 p = u_eye + (v_wpos - u_eye) * t;
  vec2 st = (p.xy - vec2(ground_map_from)) / ground_map_side;
  if (t > 0.0 && all(greaterThanEqual(st, vec2(0.0))) && all(lessThanEqual(st, vec2(1.0)))) {
    vec4 clip = u_proj_view * vec4(p, 1.0);
    float sheet_depth = 0.5 * clip.z / clip.w + 0.5;
    if (sheet_depth <= depth) {
      ivec2 size = textureSize(txtShadow, 0);
      // (size / side is a texel's reach in the world's units, exactly.)
      ivec2 at = ivec2((p.xy - vec2(ground_map_from)) * (vec2(size) / ground_map_side));
      float a = SHEET_ALPHA * texelFetch(txtShadow, min(at, size - 1), 0).a;
      if (floor(a * 255.0 + 0.5) >= SHEET_ALPHA_REF) {
        c.rgb = mix(c.rgb, fogged_at(vec3(0.0), fog, p.xy), a);
        depth = sheet_depth;
      }
    }
  }
  gl_FragDepth = depth;
#endif
  o_col = c;
}
#endif
)";

// The version line must come before everything else in GLSL, so it and the defines are put in
// front of the shared source here instead of standing inside it.
std::string world_fragment() {
  return std::string("#version 330 core\n#define NO_RECEIVER 1\n") + kFragment;
}

// With neither GROUND_SHADOW nor NO_RECEIVER defined, shadow_receiver and shadow_fog stay
// uniforms, which is what lets one build serve all six receivers.
std::string receiving_fragment() {
  return std::string("#version 330 core\n") + kFragment;
}

// The receivers' one build; no draw goes through this handle itself.
int receiving = -1;

// A receiver: the receiving build with its map and fog.
int receiver(const char* name, bool big, double fog) {
  // The source tests shadow_receiver against 0.5 and 1.5, so 1 reads the map at one world unit per
  // texel from -256, and 2 at two units per texel from -512. A receiver takes its fog from
  // shadow_fog and ignores input_values.
  return rt::render::shader_create_sharing(receiving, name,
                                           {{"shadow_receiver", big ? 2 : 1}, {"shadow_fog", fog}});
}

// The ground's program: shd_normal with the static shadow sheet folded in,
// so the sheet is no pass of its own.
std::string ground_fragment() {
  // The constants become defines, so the sheet's height and alpha are fixed when the program is
  // built. The added .0 turns the alpha byte and the reference into GLSL float literals, and the
  // brackets keep the division whole where SHEET_ALPHA is multiplied.
  std::string s = "#version 330 core\n#define GROUND_SHADOW 1\n";
  s += "#define SHEET_Z " + std::to_string(shadow_sheet_z) + "\n";
  s += "#define SHEET_ALPHA (" + std::to_string(shadow_sheet_alpha_byte) + ".0 / 255.0)\n";
  s += "#define SHEET_ALPHA_REF " + std::to_string(shadow_sheet_alpha_ref) + ".0\n";
  return s + kFragment;
}

// The snow's planes in one pass (see snow.cpp).
std::string snow_pair_fragment() {
  // The source maps a plane from -SNOW_HALF to SNOW_HALF onto 0 to SNOW_REPEAT. With a half of 100
  // and a repeat of 4, an offset of -100 gives 0, the centre gives 2 and 100 gives 4.
  std::string s = "#version 330 core\n#define SNOW_PAIR 1\n";
  s += "#define SNOW_HALF " + std::to_string(snow_plane_half) + "\n";
  s += "#define SNOW_REPEAT " + std::to_string(snow_plane_repeat) + "\n";
  return s + kFragment;
}

// Set on the first call of shaders_create and not cleared in this file, so the handles are made
// once.
bool created = false;
// What the caller last asked for; shader_ground_phase_on also needs shd_ground to have compiled.
bool ground_phase = false;

}  // namespace

void shaders_create() {
  if (created) return;
  created = true;
  namespace rr = rt::render;
  shd_normal = rr::shader_create("shd_normal", "", world_fragment());
  // Must come before the receivers below, as receiver() passes this handle on as the build to
  // share.
  receiving = rr::shader_create("shd_receiving", "", receiving_fragment());
  shd_shadows = receiver("shd_shadows", false, 0);
  // The fog is the same fraction that shader_fog_beach adds to a mode code. The source takes
  // anything under 0.05 as no fog, under 0.15 as the snow tint and the rest as the beach tint, so
  // 0.1 and 0.2 sit well clear of the limits.
  shd_shadows_beach = receiver("shd_shadows_beach", false, 0.2);
  shd_shadows_snow = receiver("shd_shadows_snow", false, 0.1);
  shd_shadows_big_room = receiver("shd_shadows_big_room", true, 0);
  shd_shadows_big_room_beach = receiver("shd_shadows_big_room_beach", true, 0.2);
  shd_shadows_big_room_snow = receiver("shd_shadows_big_room_snow", true, 0.1);
  shd_ground = rr::shader_create("shd_ground", "", ground_fragment());
  // Made with the others, not when the snow is first entered: the warm-up
  // then builds its code in the game's context before a snow level's first
  // frame would.
  shd_snow_pair = rr::shader_create("shd_snow_pair", "", snow_pair_fragment());
}

// Uses the same names and sources as shaders_create, so a program added or changed there needs the
// same change here. The six receivers have no entry of their own because they share the build of
// shd_receiving.
void shaders_warm_up() {
  namespace rr = rt::render;
  rr::shader_warm_up("shd_normal", "", world_fragment());
  rr::shader_warm_up("shd_receiving", "", receiving_fragment());
  rr::shader_warm_up("shd_ground", "", ground_fragment());
  rr::shader_warm_up("shd_snow_pair", "", snow_pair_fragment());
}

// True only when the platform has shaders, is none of the three kinds listed and both programs
// have compiled. The drawers ask this on every state change, and a false answer leaves the
// lighting to the renderer's own state.
bool shader_path() {
  using rt::PlatformKind;
  if (!rt::platform().shaders) return false;
  if (rt::platform_is(PlatformKind::uwp) || rt::platform_is(PlatformKind::win8) ||
      rt::platform_is(PlatformKind::winphone))
    return false;
  // One receiver is enough to ask about, since all six share one build.
  return rt::render::shader_is_compiled(shd_shadows) && rt::render::shader_is_compiled(shd_normal);
}

// Switches the world's program at once if one of the pair is current. With any other program
// current only the flag changes, and the next request for shd_normal picks the right one.
void shader_ground_phase(bool on) {
  ground_phase = on;
  const int cur = rt::render::shader_current();
  // Asks for shd_normal in both directions: shader_set_2 turns that into shd_ground when the phase
  // is on and leaves it alone when it is off. The flag must therefore be set first.
  if (cur == shd_normal || cur == shd_ground) shader_set_2(shd_normal);
}

// If shd_ground did not compile, this stays false and the ground is drawn with shd_normal.
bool shader_ground_phase_on() {
  return ground_phase && rt::render::shader_is_compiled(shd_ground);
}

// Callers ask for shd_normal and need not know about the ground phase. A negative handle leaves no
// program selected.
void shader_set_2(int shader) {
  namespace rr = rt::render;
  if (shader == shd_normal && shader_ground_phase_on()) shader = shd_ground;
  // Read before the switch, because afterwards the old program could no longer be told.
  const int was = rr::shader_current();
  if (shader < 0)
    rr::shader_reset();
  else
    rr::shader_set(shader);
  // The world's two programs hand the mode code on, as one program keeps it.
  const bool world_was = was == shd_normal || was == shd_ground;
  // Tests the handle after the substitution above, so a request for shd_normal in the ground phase
  // counts as shd_ground.
  const bool world_now = shader == shd_normal || shader == shd_ground;
  // Without this copy the new program would keep the code it last held, and set_shader_values
  // would not mend it, since it sends nothing while the code equals its cached one. If shd_normal
  // holds 4.1 when the ground phase starts, shd_ground gets 4.1 too. Nothing is copied when the
  // program stays the same or the switch did not take effect.
  if (world_was && world_now && was != shader && rr::shader_current() == shader)
    rr::shader_set_uniform_f(global.shader_input, rr::shader_uniform_value(was, global.shader_input));
  shader_input_changed();
}

// Must run after every change of the mode uniform or of the program. It reads the value held for
// shd_normal, whichever program is current.
void shader_input_changed() {
  namespace rr = rt::render;
  // As the fragment stage reads it, in floats.
  const auto v = static_cast<float>(rr::shader_uniform_value(shd_normal, global.shader_input));
  // The small bias keeps a float just under a whole number in its own mode: 2.9999 gives 3, not 2.
  const float code = std::floor(v + 0.001f);
  const int mode = static_cast<int>(code);
  // Plain means unlit with a fraction under 0.05, the limit below which the fragment stage adds no
  // haze. So 2.0 and 3.0 are plain, while 2.1 (unlit in snow) and 4.0 (lit with alpha) are not.
  rr::shader_set_plain(shd_normal, (mode == 2 || mode == 3) && v - code < 0.05f);
}
