// Bushes, corn stalks and the bush clearing. The dog's step sets a bush's
// bounce and a stalk's lean (core/player_ground_wind.cpp); here they shake,
// keep their lean and draw.
#include "world/plants.hpp"

#include <algorithm>
#include <cmath>

#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"

namespace r = rt::render;

// A bush's area is one cell, so a carpet of bushes on the cell corners
// leaves no gap and a free cell next to a wall keeps its bush.
RT_TYPE(obj_bush, rt::Entity,
        {.mask = rt::Mask::rect(-16, -16, 16, 16),
         .fields = {rt::field("dark", &obj_bush::dark), rt::field("berries", &obj_bush::berries),
                    rt::field("bounce", &obj_bush::bounce),
                    rt::field("bounce_x", &obj_bush::bounce_x),
                    rt::field("bounce_y", &obj_bush::bounce_y),
                    rt::field("bush_id", &obj_bush::bush_id)}});
// The stalk's leaves, 20 units across.
RT_TYPE(obj_corn, rt::Entity,
        {.mask = rt::Mask::rect(-10, -10, 10, 10),
         .fields = {rt::field("dark", &obj_corn::dark), rt::field("angle", &obj_corn::angle),
                    rt::field("push", &obj_corn::push), rt::field("corn_id", &obj_corn::corn_id)}});
// A cell from its position, stretched by its scale like a wall.
RT_TYPE(obj_destroy_bushes, rt::Entity, {.mask = rt::Mask::sized(32, 32), .visible = false});

// ---- bush ----

void obj_bush::create() {
  bounce = 0;
  image_angle = rt::random(360);
  berries = 0;
  bush_id = global.level_bush;
  global.level_bush += 1;
  bounce_x = bounce_y = 0;
  dark = 0;
}

void obj_bush::room_start() {
  user_0();
}

void obj_bush::user_0() {
  my_matrix = r::mat_translation(x + bounce_x, y + bounce_y, 0) * r::mat_rotation_z(image_angle) *
              r::mat_scaling(image_xscale, image_yscale, image_yscale);
}

void obj_bush::step() {
  if (global.pause == 1) return;
  if (bounce > 0) {
    bounce = shake_decay(bounce);
    bounce_x = bounce / 2 - rt::random(bounce);
    bounce_y = bounce / 2 - rt::random(bounce);
    user_0();
  }
}

void obj_bush::draw() {
  d3d_light_define_ambient_2(0);
  r::transform_set(my_matrix);
  const model m = dark == 1 ? global.mod_bush_dark : global.mod_bush;
  // Its upper umbrella hides most of the lower one.
  r::mesh_draw_top_first(m);
  d3d_model_draw_2(m, prim_triangle_list, berries == 1 ? global.txt_berry_bush : global.txt_tree);
  r::transform_identity();
  d3d_light_define_ambient_2(ambient_default);
}

// ---- corn ----

void obj_corn::create() {
  image_angle = rt::random(360);
  angle = 0;
  push = 0;
  corn_id = global.level_corn;
  global.level_corn += 1;
  dark = 0;
}

void obj_corn::room_start() {
  user_0();
}

void obj_corn::begin_step() {
  if (global.pause == 1) return;
  push = 0;
  angle = 0;
}

void obj_corn::user_0() {
  // The top leans away from the dog about the stalk's base.
  const double a = (angle - 90) * M_PI / 180;
  my_matrix = r::mat_translation(x, y, 0) * r::mat_rotation_y(-push * std::sin(a)) *
              r::mat_rotation_x(-push * std::cos(a)) * r::mat_rotation_z(image_angle) *
              r::mat_scaling(image_xscale, image_yscale, image_yscale);
}

void obj_corn::draw() {
  r::transform_set(my_matrix);
  d3d_model_draw_2(dark == 1 ? global.mod_corn_simple_dark : global.mod_corn_simple,
                   prim_triangle_list, global.txt_corn);
  r::transform_identity();
}

// ---- clearing ----

void obj_destroy_bushes::create() {
  alarm[0] = destroy_bushes_life;
}

void obj_destroy_bushes::step() {
  // Also while paused: the level start card may already be up.
  for (rt::Entity* b : rt::world().overlap_list_shape(shape(), &rt::type_of<obj_bush>(), this))
    rt::instance_destroy(b);
}

void obj_destroy_bushes::alarm_0() {
  rt::instance_destroy(this);
}
