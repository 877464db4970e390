#pragma once
// The game's shader programs. `shd_normal` draws every model on the shader
// path, its look picked by the uniform "input_values" (a mode code plus a
// fog fraction); the six receivers darken a model where the static shadow
// map (sampler "txtShadow") holds shadow, the beach and snow ones with
// their world's fog.
extern int shd_normal;
extern int shd_shadows;
extern int shd_shadows_beach;
extern int shd_shadows_snow;
extern int shd_shadows_big_room;
extern int shd_shadows_big_room_beach;
extern int shd_shadows_big_room_snow;
// shd_normal with the static shadow sheet folded in (uniforms
// ground_map_from and ground_map_side place the map in the world): made
// current instead of shd_normal while the ground phase is on.
extern int shd_ground;
// The snow world's two flake planes in one pass: shd_normal's look for an
// unlit textured plane at each, the second over the first (uniforms
// snow_ax, snow_ay, snow_az and snow_bx, snow_by, snow_bz place them).
extern int shd_snow_pair;
// A flake plane: a square of this half side, its image repeated so often
// across it.
inline constexpr double snow_plane_half = 500;
inline constexpr double snow_plane_repeat = 31.25;

// The static shadow sheet over the ground: its height, its vertices' alpha
// as a byte (0.5) and the alpha-test reference it is laid with.
inline constexpr double shadow_sheet_z = 2.15;
inline constexpr int shadow_sheet_alpha_byte = 128;
inline constexpr int shadow_sheet_alpha_ref = 3;

// Builds the nine programs (once; later calls do nothing). A program that
// does not compile is reported once and the game draws without shaders.
void shaders_create();
// Announces the programs to the renderer's warm-up, before it starts.
void shaders_warm_up();
// The shader path: the device runs shaders, the platform is none of UWP,
// Windows 8 and Windows Phone, and the normal-room receiver and shd_normal
// compiled. Asked afresh at every use.
bool shader_path();
// Makes a program current (the runtime's own when `shader` is -1);
// shd_normal means shd_ground while the ground phase is on.
void shader_set_2(int shader);
// The ground phase: from the shadow entity's draw-begin to its draw, the
// ground and the floor pieces take the shadow sheet into their own shading.
void shader_ground_phase(bool on);
bool shader_ground_phase_on();
// After input_values changed on shd_normal: in its unlit modes without fog
// it draws what the renderer's own program draws, so its flat shapes (the
// overlay over the world) are drawn through that one, and the driver builds
// no code of its own for them.
void shader_input_changed();
