/*
 * Draws the couch with a transform built in room_start(), so a later change of position or angle
 * does not show until room_start() runs again.
 */
#include "world/couch.hpp"

#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "runtime/render/renderer.hpp"

namespace r = rt::render;

RT_TYPE(obj_couch, rt::Entity,
        {.mask = rt::Mask::rect(-36, -22, 36, 22),
         .fields = {rt::field("level", &obj_couch::level)}});

void obj_couch::room_start() {
  my_matrix = r::mat_translation(x, y, 0) * r::mat_rotation_z(image_angle);
}

void obj_couch::draw() {
  d3d_light_define_ambient_2(ambient_default);
  r::transform_set(my_matrix);
  d3d_model_draw_2(global.mod_coach, prim_triangle_list, global.txt_coach);
  r::transform_identity();
}
