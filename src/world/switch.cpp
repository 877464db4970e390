/*
 * Turns a switch's state into one of three ready-made poses and draws it. The matrices are baked
 * in room_start from the position and angle of that moment, so a later move shows only after they
 * are built again.
 */
#include "world/switch.hpp"

#include <cmath>

#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/sparkle.hpp"

namespace r = rt::render;

RT_TYPE(obj_switch, rt::Entity,
        {.mask = rt::Mask::rect(-10, -10, 10, 10),
         .fields = {rt::field("gate_id", &obj_switch::gate_id),
                    rt::field("dark", &obj_switch::dark)}});

void obj_switch::create() {
  image_xscale = image_yscale = 1.5;
  // Side walks are raised; the floor family is found by name.
  const rt::TypeInfo* walk = rt::type_by_name("obj_side_walk");
  z = walk && rt::world().any_overlap_shape(shape(), walk, this) ? 4 : 0;
}

void obj_switch::room_start() {
  const r::Mat4 at = r::mat_translation(x, y, z);
  my_matrix[0] = at * r::mat_rotation_z(image_angle);
  my_matrix[1] = at * r::mat_rotation_z(image_angle + 180);
  my_matrix[2] = at * r::mat_rotation_z(image_angle + 180) * r::mat_scaling(1, 1, 0.7);
  // The sparkle sits 18 units out, half a turn from image_angle; at 180 the angle is 0 and it
  // lands at x + 18, y.
  const double a = (image_angle - 180) * M_PI / 180;
  auto* s = rt::instance_create<obj_sparkle>(x + 18 * std::cos(a), y - 18 * std::sin(a));
  s->gate_id = gate_id;
}

void obj_switch::begin_step() {
  collided = 0;
}

void obj_switch::draw() {
  d3d_light_define_ambient_2(0);
  scr_set_shader_values(shader_mode_switch_gate);
  // Pulled only gives 1, pulled with the dog on it gives 2; the clamp keeps the index inside
  // my_matrix.
  int pose = static_cast<int>(activated + collided);
  if (pose < 0) pose = 0;
  if (pose > 2) pose = 2;
  r::transform_set(my_matrix[pose]);
  d3d_model_draw_2(global.mod_switch, prim_triangle_list,
                   dark ? global.txt_gray : global.txt_white);
  r::transform_identity();
  d3d_light_define_ambient_2(ambient_default);
}
