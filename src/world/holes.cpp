/*
 * Places and draws ground holes and spinning water discs, which share one collision square. A hole
 * fixes its height at creation and its transform at room start, so drawing only reuses them. A
 * whirlpool has no stored transform: its step advances turn and its draw builds both discs from
 * that angle. Both draws put the transform and the alpha setting back for whatever is drawn next.
 */
#include "world/holes.hpp"

#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/model.hpp"
#include "engine/render_state.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/decor.hpp"

namespace r = rt::render;

namespace {
// The hole's cover disc is see-through at its rim; a higher reference keeps
// the faint edge pixels from fringing over the ground.
constexpr int hole_alpha_ref = 15;
constexpr double whirlpool_sound_reach = 200;
constexpr double whirlpool_turn_step = 5;
// Heights of the two discs over the beach water (at 17).
constexpr double whirlpool_disc_z = 26;
constexpr double whirlpool_small_disc_z = 29;
// Whirlpools draw after the water they lie on, before the rings over them.
constexpr double whirlpool_depth = water_ring_depth + 2;

const rt::Mask hole_mask =
    rt::Mask::rect(-hole_mask_half, -hole_mask_half, hole_mask_half, hole_mask_half);
}  // namespace

RT_TYPE(obj_hole, obj_par_hazerd, {.mask = hole_mask, .fields = {rt::field("z", &obj_hole::z)}});
RT_TYPE(obj_whirlpool, obj_par_hazerd,
        {.mask = hole_mask,
         .fields = {rt::field("turn", &obj_whirlpool::turn), rt::field("z", &obj_whirlpool::z)},
         .depth = whirlpool_depth});

void obj_hole::create() {
  const rt::TypeInfo* grass = rt::type_by_name("obj_grass_square");
  // The type is looked up by its name at run time; if the name is not registered the hole stays at
  // height 0.
  z = grass && rt::world().any_overlap_shape(shape(), grass, this) ? 3 : 0;
}

void obj_hole::room_start() {
  // The random turn is drawn once here, so a hole keeps it for the whole room while holes differ
  // from each other.
  my_matrix = r::mat_translation(x, y, z) * r::mat_rotation_z(rt::random(360)) *
              r::mat_scaling(image_xscale, image_yscale, 1);
}

void obj_hole::draw() {
  d3d_light_define_ambient_2(ambient_default);
  global.my_alpha = 1;
  set_shader_values();
  r::set_alpha_test_ref(hole_alpha_ref);
  r::set_blending(true);
  r::transform_set(my_matrix);
  d3d_model_draw_2(global.mod_hole, prim_triangle_list, global.txt_hole);
  r::transform_identity();
  scr_allow_alpha(0);
}

void obj_whirlpool::create() {
  turn = rt::random(360);
  z = rt::world().any_overlap_shape(shape(), &rt::type_of<obj_whirlpool>(), this) ? 3 : 0;
  // With the volume at 0 no sound is started and my_sound keeps its -1.
  if (global.audio_volume > 0)
    my_sound = audio_play_sound_at(snd_whirlpool, x, y, 0, 0, whirlpool_sound_reach, 1, true, 1);
}

void obj_whirlpool::step() {
  if (global.pause == 1) return;
  // Not wrapped at 360, which is harmless for a rotation: 72 steps make one full turn and the
  // angle simply goes on growing.
  turn += whirlpool_turn_step;
}

void obj_whirlpool::draw() {
  scr_allow_alpha(1);
  d3d_set_lighting_2(0);
  r::transform_set(r::mat_translation(x, y, whirlpool_disc_z + z) * r::mat_rotation_z(turn));
  d3d_model_draw_2(global.mod_whirlpool, prim_triangle_fan, global.txt_whirlpool);
  // The small disc spins against the large one at twice the rate, 10 degrees back for every 5
  // forward. Both come from the same turn, so pausing stops them together.
  r::transform_set(r::mat_translation(x, y, whirlpool_small_disc_z + z) *
                   r::mat_rotation_z(-2 * turn));
  d3d_model_draw_2(global.mod_whirlpool_2, prim_triangle_fan, global.txt_whirlpool);
  r::transform_identity();
  d3d_set_lighting_2(1);
  scr_allow_alpha(0);
}
