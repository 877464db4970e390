// Rings on the beach water and the pointer arrow.
#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "runtime/input/input.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/decor.hpp"

namespace rr = rt::render;

RT_TYPE(obj_water_ripple, rt::Entity,
        {.fields = {rt::field("scale", &obj_water_ripple::scale),
                    rt::field("alpha", &obj_water_ripple::alpha)},
         .depth = water_ring_depth});
RT_TYPE(obj_wave, rt::Entity,
        {.fields = {rt::field("scale", &obj_wave::scale), rt::field("alpha", &obj_wave::alpha),
                    rt::field("z", &obj_wave::z), rt::field("life", &obj_wave::life)},
         .depth = water_ring_depth});
RT_TYPE(obj_arrow, obj_par_contr,
        {.fields = {rt::field("arrow_rotate", &obj_arrow::arrow_rotate)}, .depth = arrow_depth});

namespace {

// A tint-taking quad at the draw alpha, unlit and blended; the state goes
// back afterwards.
void draw_ring(model m, texture tex, double alpha, const rr::Mat4& at) {
  // Blending and lighting are switched for this one quad and put back below, even when the model
  // id is negative and nothing is drawn.
  scr_allow_alpha(1);
  d3d_set_lighting_2(0);
  rr::set_draw_alpha(alpha);
  rr::transform_set(at);
  if (m >= 0) d3d_legacy_model_draw(m, tex);
  rr::transform_identity();
  rr::set_draw_colour(16777215);
  rr::set_draw_alpha(1);
  d3d_set_lighting_2(1);
  scr_allow_alpha(0);
}

}  // namespace

// From alpha 1 and scale 0.8, a ring lasts about a hundred steps and grows to a scale of about
// 5.8. A pause freezes both values, but the ring is still drawn.
void obj_water_ripple::step() {
  if (global.pause == 1) return;
  alpha -= 0.01;
  scale += 0.05;
  if (alpha < 0.01) rt::instance_destroy(this);
}

void obj_water_ripple::draw() {
  // The scale is rightmost, so it acts first and the ring spreads about its own centre.
  draw_ring(global.mod_water_ripple, global.txt_water_ripple, alpha,
            rr::mat_translation(x, y, 18.5) * rr::mat_scaling(scale, scale, 1));
}

void obj_wave::create() {
  image_angle = rt::random(360);
}

// Alpha falls by 1 / life a step: a life of 50 loses 0.02 each time, so the ring is gone after
// about 50 steps, at a scale near 3.3. The test for life above 0 also avoids a division by zero.
void obj_wave::step() {
  if (global.pause == 1) return;
  // A ring without a life fades at once.
  alpha = life > 0 ? alpha - 1 / life : 0;
  scale += 0.05;
  if (alpha < 0.01) {
    rt::instance_destroy(this);
    return;
  }
  // Older rings lie a hair above newer ones where they overlap.
  z += 0.01;
}

void obj_wave::draw() {
  draw_ring(global.mod_wave, global.txt_wave, alpha,
            rr::mat_translation(x, y, 18.5 + z) * rr::mat_rotation_z(image_angle) *
                rr::mat_scaling(scale, scale, 1));
}

bool arrow_shows() {
  if (global.trailer == 1 || global.pause == 1) return false;
  // The x alone tells whether there is a target.
  const obj_controller* c = controller();
  if (!c || c->mouse_x_in_room == target_none) return false;
  return !rt::input::pointer_held(0) && !rt::input::mouse_held(rt::input::mb_right);
}

// A true arrow_shows() means the controller exists, so its pointer is used unchecked here. The
// turn advances only on draws that show the arrow, 24 of them to a full circle.
void obj_arrow::draw() {
  if (!arrow_shows()) return;
  const obj_controller* c = controller();
  arrow_rotate += 15;
  if (arrow_rotate > 360) arrow_rotate -= 360;
  rr::set_depth_test(false);
  // The spin acts before the tilt, so the arrow turns about its own leaning axis.
  rr::transform_set(rr::mat_translation(c->mouse_x_in_room, c->mouse_y_in_room, 5.15) *
                    rr::mat_rotation_x(-45) * rr::mat_rotation_z(arrow_rotate));
  // Black ambient: the model shows its own colours.
  d3d_light_define_ambient_2(0);
  if (global.mod_arrow >= 0)
    d3d_model_draw_2(global.mod_arrow, prim_triangle_list, global.txt_white);
  d3d_light_define_ambient_2(ambient_default);
  rr::transform_identity();
  rr::set_depth_test(true);
}
