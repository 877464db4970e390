/*
 * Keeps a gate standing as a wall until a switch with its gate_id, or an opener bought for its
 * section, starts it sinking, then removes it. Creation picks the ground height, room start builds
 * the transform, and each unpaused step that lowers opened rebuilds the transform draw reuses. The
 * body stays on until the descent is over, unless the ghost cheat switched it off at creation.
 */
#include "world/gate.hpp"

#include <cmath>

#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/floors.hpp"
#include "world/switch.hpp"

namespace r = rt::render;

namespace {
// The gate model spans about 61 units along x; the bars stand on y 0..1.
constexpr double gate_half_length = 30.5;
constexpr double gate_half_thickness = 4;
}  // namespace

// A static box along the gate model, stretched by the placed scale.
const rt::phys::BodyDesc gate_body = rt::phys::wall_body(gate_half_length, gate_half_thickness);

RT_TYPE(obj_par_gate_opener, rt::Entity);

RT_TYPE(obj_gate, obj_par_wall,
        {.mask = rt::Mask::rect(-gate_half_length, -gate_half_thickness, gate_half_length,
                                gate_half_thickness),
         .fields = {rt::field("gate_id", &obj_gate::gate_id),
                    rt::field("section_id", &obj_gate::section_id)},
         .body = &gate_body});

void obj_gate::create() {
  obj_par_wall::create();
  // One unit higher where a grass square or sidewalk overlaps it. The test runs once, so it finds
  // only floors that exist by now.
  const bool raised =
      rt::world().any_overlap_shape(shape(), &rt::type_of<obj_grass_square>(), this) ||
      rt::world().any_overlap_shape(shape(), &rt::type_of<obj_side_walk>(), this);
  z = raised ? 1 : 0;
  if (global.cheat_ghost == 1 && body >= 0) rt::phys::world().set_active(body, false);
}

void obj_gate::room_start() {
  rebuild_matrix();
}

void obj_gate::rebuild_matrix() {
  // Scaled first, then turned, then moved. image_xscale sizes both ground axes and the height
  // keeps its own scale.
  my_matrix = r::mat_translation(x, y, opened + z) * r::mat_rotation_z(image_angle) *
              r::mat_scaling(image_xscale, image_xscale, 1);
}

void obj_gate::step() {
  if (global.pause == 1) return;
  // Tested once ahead of both loops, so every active source takes its 2 in the same step: one
  // switch reaches -50 in 25 steps, two pass it in 13, at -52. The step after that removes the
  // gate.
  if (opened > -50) {
    rt::with<obj_switch>([&](obj_switch& s) {
      if (s.activated == 1 && s.gate_id == gate_id) {
        opened -= 2;
        rebuild_matrix();
      }
    });
    rt::with<obj_par_gate_opener>([&](obj_par_gate_opener& b) {
      if (b.opens(section_id)) {
        opened -= 2;
        rebuild_matrix();
      }
    });
  } else {
    if (body >= 0) rt::phys::world().set_active(body, false);
    rt::instance_destroy(this);
  }
}

void obj_gate::draw() {
  d3d_light_define_ambient_2(0);
  scr_set_shader_values(shader_mode_switch_gate);
  r::transform_set(my_matrix);
  d3d_model_draw_2(global.mod_gate, prim_triangle_list, global.txt_white);
  r::transform_identity();
  d3d_light_define_ambient_2(ambient_default);
}
