/*
 * Draws a star that swells, shrinks and spins, and hops to a new spot nearby while it is hidden.
 * The step changes the size, and the draw shows the star only while that is above 0.
 */
#include "world/sparkle.hpp"

#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"

namespace r = rt::render;

RT_TYPE(obj_sparkle, rt::Entity, {.fields = {rt::field("gate_id", &obj_sparkle::gate_id)}});

void obj_sparkle::create() {
  // A random start keeps stars made together from pulsing in step.
  sparkle_scale = rt::random_range(-1, 1);
  sparkle_scaling = 0.1;
  sparkle_rotate = 0;
  random_x = random_y = 0;
  z = 32;
  if (global.is_beach == 1) depth = -51;
}

void obj_sparkle::step() {
  if (global.pause == 1) return;
  sparkle_scale += sparkle_scaling;
  // Going from -0.5 to 1 at 0.1 a step takes about 15 steps, a third of them hidden.
  if (sparkle_scale > 1) {
    sparkle_scaling = -0.1;
  } else if (sparkle_scale < -0.5) {
    // A new spot while the star is too small to be seen.
    sparkle_scaling = 0.1;
    random_x = rt::random_range(-4, 4);
    random_y = rt::random_range(-4, 4);
  }
  sparkle_rotate += 10;
  if (sparkle_rotate > 360) sparkle_rotate -= 360;
}

void obj_sparkle::draw() {
  if (sparkle_scale <= 0) return;
  const double k = sparkle_scale * 0.2;
  r::transform_identity();
  // Size and spin come before the move, so the star turns about its own centre.
  r::transform_add_scaling(k, k, k);
  r::transform_add_rotation_z(sparkle_rotate);
  r::transform_add_translation(x + random_x, y + random_y, z);
  scr_allow_alpha(1);
  d3d_model_draw_2(global.mod_sparkle, prim_triangle_fan, global.txt_sparkle);
  scr_allow_alpha(0);
  r::transform_identity();
}
