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

// Builds the seven programs (once; later calls do nothing). A program that
// does not compile is reported once and the game draws without shaders.
void shaders_create();
// The shader path: the device runs shaders, the platform is none of UWP,
// Windows 8 and Windows Phone, and the normal-room receiver and shd_normal
// compiled. Asked afresh at every use.
bool shader_path();
// Makes a program current (the runtime's own when `shader` is -1).
void shader_set_2(int shader);
