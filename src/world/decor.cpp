/*
 * Places and draws scenery: rocks, star fish, plants, flowers and ponds. In most types create()
 * settles the random look and the height of the ground, room_start() bakes position, turn and
 * scale into my_matrix, and draw() just hands that matrix to one of two helpers. A change to x, z,
 * angle or scale after room_start() therefore stays invisible until the matrix is built again. A
 * pond splits itself into two entities, basin and water, which are drawn at different depths.
 */
#include "world/decor.hpp"

#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "runtime/compare.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/floors.hpp"

namespace rr = rt::render;

// The masks stand for each model's footprint; they only decide the ground
// under the decor.
RT_TYPE(obj_small_rocks, rt::Entity,
        {.mask = rt::Mask::rect(-12, -25, 21, 25),
         .fields = {rt::field("dark", &obj_small_rocks::dark)}});
RT_TYPE(obj_star_fish, rt::Entity,
        {.mask = rt::Mask::rect(-14, -12, 14, 14),
         .fields = {rt::field("dark", &obj_star_fish::dark)}});
RT_TYPE(obj_patch_of_plants, rt::Entity,
        {.mask = rt::Mask::rect(-16, -16, 16, 16),
         .fields = {rt::field("z", &obj_patch_of_plants::z)}});
RT_TYPE(obj_flower_patch, rt::Entity,
        {.mask = rt::Mask::rect(-66, -66, 66, 66),
         .fields = {rt::field("z", &obj_flower_patch::z)}});
RT_TYPE(obj_lily_pad, rt::Entity,
        {.mask = rt::Mask::rect(-6, -6, 6, 6), .fields = {rt::field("z", &obj_lily_pad::z)}});
RT_TYPE(obj_cattail, rt::Entity,
        {.mask = rt::Mask::rect(-8, -9, 9, 9), .fields = {rt::field("z", &obj_cattail::z)}});
RT_TYPE(obj_pond, rt::Entity,
        {.mask = rt::Mask::rect(-25, -28, 24, 17),
         .fields = {rt::field("water_only", &obj_pond::water_only), rt::field("z", &obj_pond::z)},
         .depth = pond_basin_depth});

namespace {

// Scale, turn about the vertical axis, move.
rr::Mat4 place(double sx, double sy, double sz, double turn, double x, double y, double z) {
  return rr::mat_translation(x, y, z) * rr::mat_rotation_z(turn) * rr::mat_scaling(sx, sy, sz);
}

double random_turn() {
  return rt::random(360);
}

// 0.9 up to (not including) 1.1.
double random_size() {
  return 0.9 + rt::random(0.2);
}

// Sets the ambient light itself, so the result does not depend on what was drawn before. A
// negative model index draws nothing.
void draw_lit(const rr::Mat4& m, model mod, texture tex) {
  d3d_light_define_ambient_2(ambient_default);
  rr::transform_set(m);
  if (mod >= 0) d3d_model_draw_2(mod, prim_triangle_list, tex);
  rr::transform_identity();
}

// The flat models are triangle fans, unlike the lists draw_lit() expects, so the helpers cannot be
// swapped. Lighting is switched back on at the end for whatever is drawn next.
void draw_unlit_flat(const rr::Mat4& m, model mod, texture tex) {
  d3d_set_lighting_2(0);
  rr::transform_set(m);
  if (mod >= 0) d3d_model_draw_2(mod, prim_triangle_fan, tex);
  rr::transform_identity();
  d3d_set_lighting_2(1);
}

}  // namespace

bool decor_on_grass_square(const rt::Entity& e) {
  return rt::world().any_overlap_shape(e.shape(), &rt::type_of<obj_grass_square>(), &e);
}

double decor_ground_z(const rt::Entity& e) {
  return decor_on_grass_square(e) ? 3 : 0;
}

double lily_pad_z(const rt::Entity& e) {
  // On a beach the ground is not tested at all; elsewhere a pad floats 3 above the height
  // decor_ground_z() would give.
  if (room_is_beach()) return 24;
  return decor_on_grass_square(e) ? 6 : 3;
}

// ---- small rocks and star fish: lifted above the shadow layer when dark ----

void obj_small_rocks::create() {
  image_angle = random_turn();
  // Two separate draws stretch the rocks unevenly, for instance 0.95 by 1.08; the height follows
  // the second.
  image_xscale = random_size();
  image_yscale = random_size();
}
void obj_small_rocks::room_start() {
  // A dark of 1 lifts the model by 3.15, a dark of 0 leaves it on the floor.
  my_matrix = place(image_xscale, image_yscale, image_yscale, image_angle, x, y, 3.15 * dark);
}
void obj_small_rocks::draw() {
  draw_lit(my_matrix, rt::num_flag(dark) ? global.mod_small_rocks_dark : global.mod_small_rocks,
           global.txt_rock);
}

void obj_star_fish::create() {
  image_angle = random_turn();
  image_xscale = image_yscale = random_size();
}
void obj_star_fish::room_start() {
  my_matrix = place(image_xscale, image_yscale, image_yscale, image_angle, x, y, 3.15 * dark);
}
void obj_star_fish::draw() {
  draw_lit(my_matrix, global.mod_star_fish, rt::num_flag(dark) ? global.txt_noise_dark : global.txt_noise);
}

// ---- plant and flower patches: flat, unlit ----

void obj_patch_of_plants::create() {
  z = decor_ground_z(*this);
}
void obj_patch_of_plants::room_start() {
  // An angle of 0 counts as not chosen, so a patch deliberately placed at 0 is turned at random
  // too.
  if (image_angle == 0) image_angle = random_turn();
  // The extra 1.75 keeps the flat patch clear of the ground: it lies at 4.75 on grass and at 1.75
  // elsewhere.
  my_matrix = place(0.333 * image_xscale, 0.333 * image_yscale, 1, image_angle, x, y, z + 1.75);
}
void obj_patch_of_plants::draw() {
  draw_unlit_flat(my_matrix, global.mod_patch_of_plants, global.txt_leaves);
}

void obj_flower_patch::create() {
  if (image_angle == 0) image_angle = random_turn();
  z = decor_ground_z(*this);
}
void obj_flower_patch::room_start() {
  my_matrix = place(1.375 * image_xscale, 1.375 * image_yscale, 1, image_angle, x, y, z + 1.75);
}
void obj_flower_patch::draw() {
  draw_unlit_flat(my_matrix, global.mod_flowers, global.txt_flowers);
}

// ---- pond plants ----

void obj_lily_pad::create() {
  image_angle = random_turn();
  image_xscale = image_yscale = random_size();
  z = lily_pad_z(*this);
}
void obj_lily_pad::room_start() {
  my_matrix = place(image_xscale, image_yscale, 1, image_angle, x, y, z);
}
void obj_lily_pad::draw() {
  draw_lit(my_matrix, global.mod_lily_pad, global.txt_small_cactus);
}

void obj_cattail::create() {
  image_angle = random_turn();
  image_xscale = image_yscale = random_size();
  z = decor_ground_z(*this);
}
void obj_cattail::room_start() {
  my_matrix = place(image_xscale, image_yscale, image_yscale, image_angle, x, y, z);
}
void obj_cattail::draw() {
  draw_lit(my_matrix, global.mod_cattail, global.txt_small_cactus);
}

// ---- ponds ----

void obj_pond::create() {
  z = decor_ground_z(*this);
}

void obj_pond::room_start() {
  my_matrix = place(image_xscale, image_yscale, 1, image_angle, x, y, z);
  // Only the placed pond makes a copy, and only one.
  if (rt::num_flag(water_only) || rt::instance_exists(water_copy)) return;
  // The copy takes over the basin's turn, scale, height and finished matrix, so the water lines up
  // with it and can be drawn without a room_start() of its own.
  auto* copy = rt::instance_create<obj_pond>(x, y);
  // Marks the copy as water, which stops its own room_start() from making yet another pond.
  copy->water_only = 1;
  copy->image_angle = image_angle;
  copy->image_xscale = image_xscale;
  copy->image_yscale = image_yscale;
  copy->z = z;
  copy->depth = pond_water_depth;
  copy->my_matrix = my_matrix;
  // Kept so that a repeated room_start() finds the living copy and returns early.
  water_copy = copy->id;
}

void obj_pond::draw() {
  if (!rt::num_flag(water_only)) {
    draw_lit(my_matrix, global.mod_pond_dirt, global.txt_pond);
    return;
  }
  // Blending is on just for the water and off again before the next entity is drawn.
  scr_allow_alpha(1);
  draw_lit(my_matrix, global.mod_pond_water, global.txt_pond);
  scr_allow_alpha(0);
}
