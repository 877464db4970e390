#pragma once
// The shadow entity: paints the room's static shadow map once into a render
// target, lays it over the ground each frame and draws the blob shadows of
// everything that moves or is picked up.
#include "engine/model.hpp"
#include "world/parents.hpp"

// Rooms this wide or high keep their map at two units per pixel.
inline constexpr double large_room_size = 1536;
// The largest map's side in texels; a room's map reaches only as far as its
// casters do.
inline constexpr int shadow_map_size = 2048;

struct obj_shadows : obj_par_contr {
  // 0: the map is painted at the next draw-begin.
  double surface_made = 0;
  model my_model_shadows = -1;

  void create() override;
  void room_end() override;
  void draw_begin() override;
  void draw() override;
};

// The map target is kept from room to room. At start-up: an empty map of
// the full side (it shows no shadow) until a room paints one.
void shadow_map_start();
// At a room's end: the room has no map any more; the target stays for the next.
void shadow_map_release();
// Builds (destroy 0) or frees (destroy 1) the map quad of `self`.
void scr_shadow_models(obj_shadows& self, double destroy);
// The blob-shadow pass, with the static map laid first.
void scr_draw_shadows(obj_shadows& self);
// Makes the room's shadow-receiving shader current; 0 when there is none to
// use (nothing changed then).
double scr_receive_shadows();
// On by default: on the shader path the sheet is folded into the ground's
// own shading; off, it is laid over the ground as a pass of its own (tests
// compare the two).
void shadows_fold_allowed(bool on);
// Gathers the static casters' shapes for the map painting.
void scr_paint_static_shadows();
// Loads the images the map painting draws (at start-up, while they are
// decoded ahead, so that no room's first frame decodes them).
void shadow_images_load();
// Announces the map's paint program to the renderer's warm-up.
void shadow_paint_warm_up();
// The blob's stretch under the dog for a heading: along the 45-225 diagonal
// long and thin, across it short and wide.
void dog_blob_scale(double heading, double& xs, double& ys);
