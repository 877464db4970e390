/*
 * Builds the flat pieces of ground at room start and draws them from then on. Grass, fields and
 * sidewalks put room coordinates straight into their models and draw with no transform, while
 * tiles and tracks build at the origin and keep a matrix. Those pieces own their model and free
 * the old one through room_end before building again. Brick roads and ice patches draw shared
 * global models and own only a matrix. The draws put back the lighting, blending and transform
 * they change, since later draws rely on them.
 */
#include "world/floors.hpp"

#include <cmath>

#include "engine/globals.hpp"
#include "engine/quads.hpp"
#include "engine/render_state.hpp"
#include "runtime/compare.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"

namespace rr = rt::render;

namespace {
constexpr double white = 16777215;

void draw_flat(model m, texture tex) {
  d3d_set_lighting_2(0);
  rr::transform_identity();
  if (m >= 0) d3d_model_draw_2(m, prim_triangle_fan, tex);
  d3d_set_lighting_2(1);
}

// Turn about the vertical axis as the entity's angle turns its mask.
void add_turn(double angle) {
  rr::transform_add_rotation_z(angle);
}
}  // namespace

// Also called first by the room starts that build a model, so building again does not leak the old
// one. A negative id means there is no model to free.
void obj_floor_piece::room_end() {
  if (my_model >= 0) d3d_model_destroy_2(my_model);
}

void obj_grass_square::room_start() {
  room_end();
  // The grass repeats once per 128 units: at scale 4 the square is 256 wide and shows 2 repeats.
  my_model = d3d_create_floor(x, y, 1, x + 64 * image_xscale, y + 64 * image_yscale, 1,
                              image_xscale / 2, image_yscale / 2, white, 1);
}
void obj_grass_square::draw() {
  draw_flat(my_model, global.txt_grass);
}

void obj_feild::room_start() {
  room_end();
  my_model = d3d_create_floor(x, y, 1, x + 128 * image_xscale, y + 128 * image_yscale, 1,
                              image_xscale, image_yscale, white, 1);
}
void obj_feild::draw() {
  draw_flat(my_model, global.txt_feild);
}

double side_walk_tiles(double scale) {
  return scale <= 1.5 ? 1 : std::round(scale);
}

// The far corner and height are worked out here, and room_start builds from these fields. Changing
// them in between moves the slab's edge, but the repeat counts still follow the scale.
void obj_side_walk::create() {
  x2 = x + 32 * image_xscale;
  y2 = y + 32 * image_yscale;
  z2 = 1;
}
void obj_side_walk::room_start() {
  room_end();
  xtile = side_walk_tiles(image_xscale);
  ytile = side_walk_tiles(image_yscale);
  my_model = d3d_create_floor(x, y, z2, x2, y2, z2, xtile, ytile, white, 1);
}
void obj_side_walk::draw() {
  draw_flat(my_model, global.txt_side_walk);
}

void obj_tile::create() {
  tile = 0;
  tile_size = 1;
  z = 0;
}
void obj_tile::room_start() {
  room_end();
  // The matrix is put together on the transform stack between a push and a pop, so the current
  // transform survives. Scaling comes before translation, or the position would be scaled too.
  rr::transform_push();
  rr::transform_identity();
  rr::transform_add_scaling(image_xscale, image_yscale, 1);
  rr::transform_add_translation(x, y, z + 0.8);
  my_matrix = rr::transform_get();
  rr::transform_pop();
  double h = 1, v = 1;
  // With the flag off, one image stretches over the whole tile. With it on, scale 6 and tile_size
  // 2 give 3 repeats of 64 units each; a tile_size of 0 never reaches the division.
  if (rt::num_flag(tile) && tile_size > 0) {
    h = image_xscale / tile_size;
    v = image_yscale / tile_size;
  }
  my_model = d3d_create_floor(0, 0, 0, 32, 32, 0, h, v, white, 1);
}
void obj_tile::draw() {
  d3d_set_lighting_2(0);
  rr::transform_set(my_matrix);
  if (my_model >= 0) d3d_model_draw_2(my_model, prim_triangle_fan, global.txt_tile);
  rr::transform_identity();
  d3d_set_lighting_2(1);
}

// The type is looked up by name, and an unknown name counts as no beach. One instance in the room
// is enough.
bool room_is_beach() {
  return rt::type_by_name("obj_beach") &&
         rt::world().nth(rt::type_by_name("obj_beach"), 0) != nullptr;
}

void obj_spike_ball_tracks::create() {
  z = 0;
}
namespace {
// Here the scale goes into the model's size, so the matrix holds only turn and position. The turn
// is added before the translation, which makes the track turn about its own origin.
void build_track(obj_spike_ball_tracks& e, double h, double v) {
  e.room_end();
  rr::transform_push();
  rr::transform_identity();
  add_turn(e.image_angle);
  rr::transform_add_translation(e.x, e.y, e.z + 0.8);
  e.my_matrix = rr::transform_get();
  rr::transform_pop();
  e.my_model =
      d3d_create_floor(0, 0, 0, 32 * e.image_xscale, 32 * e.image_yscale, 0, h, v, white, 1);
  if (e.z > 0) e.depth = -2;
  // This test comes last, so it wins over the raised depth: on a beach each track gets -45, still
  // ahead of the water rings at -48.
  if (room_is_beach()) e.depth = -45;
}
void draw_track(const obj_spike_ball_tracks& e, texture tex) {
  d3d_set_lighting_2(0);
  scr_allow_alpha(1);
  rr::transform_set(e.my_matrix);
  if (e.my_model >= 0) d3d_model_draw_2(e.my_model, prim_triangle_fan, tex);
  rr::transform_identity();
  scr_allow_alpha(0);
  d3d_set_lighting_2(1);
}
}  // namespace
void obj_spike_ball_tracks::room_start() {
  build_track(*this, image_xscale, image_yscale);
}
void obj_spike_ball_tracks::draw() {
  draw_track(*this, global.txt_spike_ball_track);
}
// One image is stretched over the whole track, where the spike ball track repeats its image every
// 32 units.
void obj_car_tracks::room_start() {
  build_track(*this, 1, 1);
}
void obj_car_tracks::draw() {
  draw_track(*this, global.txt_car_track);
}

void obj_brick_road::create() {
  mask = rt::Mask::empty();
}
void obj_brick_road::room_start() {
  // Only a road placed at angle 0 gets a random quarter turn. Turning about the corner swings the
  // square off its place, so x and y move to bring it back: at scale 2, pick 1 turns it 90 degrees
  // and adds 64 to y. The shift uses the x scale alone, so it suits square pieces.
  if (image_angle == 0) {
    const int pick = rt::irandom_below(4);
    image_angle = 90.0 * pick;
    const double s = 32 * image_xscale;
    if (pick == 1) y += s;
    if (pick == 2) x += s, y += s;
    if (pick == 3) x += s;
  }
  rr::transform_push();
  rr::transform_identity();
  rr::transform_add_scaling(32 * image_xscale, 32 * image_yscale, 1);
  add_turn(image_angle);
  rr::transform_add_translation(x, y, 1);
  my_matrix = rr::transform_get();
  rr::transform_pop();
}
void obj_brick_road::draw() {
  d3d_set_lighting_2(0);
  rr::transform_set(my_matrix);
  if (global.mod_brick_road >= 0)
    d3d_model_draw_2(global.mod_brick_road, prim_triangle_fan, global.txt_brick_road);
  rr::transform_identity();
  d3d_set_lighting_2(1);
}

void obj_ice_patch::room_start() {
  // The matrix must be taken before the scales shrink below, so the ice is drawn at its placed
  // size while its mask is smaller. At scale 1 the mask's right edge goes from 47.4 to 42.66.
  rr::transform_push();
  rr::transform_identity();
  rr::transform_add_scaling(image_xscale, image_yscale, 0.5);
  add_turn(image_angle);
  rr::transform_add_translation(x, y, 1);
  my_matrix = rr::transform_get();
  rr::transform_pop();
  // The dog starts to slide a little inside the drawn edge.
  image_xscale *= 0.9;
  image_yscale *= 0.9;
}
// Unlike the other pieces here, ice is drawn with lighting left as it is.
void obj_ice_patch::draw() {
  scr_allow_alpha(1);
  rr::transform_set(my_matrix);
  if (global.mod_ice_patch >= 0)
    d3d_model_draw_2(global.mod_ice_patch, prim_triangle_list, global.txt_ice);
  rr::transform_identity();
  scr_allow_alpha(0);
}

RT_TYPE(obj_floor_piece, rt::Entity);
// Larger depths draw first, so the steps of -1, -2 and -3 below put tiles over grass, tracks over
// tiles and ice over them all, unless a track changes its depth at room start.
RT_TYPE(obj_grass_square, obj_floor_piece,
        {.mask = rt::Mask::sized(64, 64), .depth = floor_piece_depth});
RT_TYPE(obj_feild, obj_floor_piece,
        {.mask = rt::Mask::sized(128, 128), .depth = floor_piece_depth});
RT_TYPE(obj_side_walk, obj_floor_piece,
        {.mask = rt::Mask::sized(32, 32),
         .fields = {rt::field("x2", &obj_side_walk::x2), rt::field("y2", &obj_side_walk::y2),
                    rt::field("z2", &obj_side_walk::z2)},
         .depth = floor_piece_depth});
RT_TYPE(obj_tile, obj_floor_piece,
        {.mask = rt::Mask::sized(32, 32),
         .fields = {rt::field("tile", &obj_tile::tile),
                    rt::field("tile_size", &obj_tile::tile_size), rt::field("z", &obj_tile::z)},
         .depth = floor_piece_depth - 1});
RT_TYPE(obj_spike_ball_tracks, obj_floor_piece,
        {.mask = rt::Mask::sized(32, 32),
         .fields = {rt::field("z", &obj_spike_ball_tracks::z)},
         .depth = floor_piece_depth - 2});
RT_TYPE(obj_car_tracks, obj_spike_ball_tracks,
        {.mask = rt::Mask::sized(32, 32), .depth = floor_piece_depth - 2});
RT_TYPE(obj_brick_road, rt::Entity, {.depth = floor_piece_depth});
// The area covers the drawn slab about the patch's origin, so the room
// start's shrink keeps it centred on what the player sees.
RT_TYPE(obj_ice_patch, rt::Entity,
        {.mask = rt::Mask::rect(-46.2, -33.0416, 47.4, 33.4), .depth = floor_piece_depth - 3});
