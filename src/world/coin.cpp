/*
 * Creates a coin together with its sparkle and draws it turned by the shared global.coin_dir, so
 * coins drawn at the same moment face the same way.
 */
#include "world/coin.hpp"

#include "engine/globals.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/sparkle.hpp"

namespace r = rt::render;

RT_TYPE(obj_coin, rt::Entity,
        {.mask = rt::Mask::rect(-10, -10, 10, 10),
         .fields = {rt::field("dark", &obj_coin::dark), rt::field("light", &obj_coin::light)}});

void obj_coin::create() {
  auto* s = rt::instance_create<obj_sparkle>(x, y);
  s->gate_id = sparkle_of_coin;
  s->z = 24;
  my_sparkle = s->id;
  // The scale widens only the area the dog's overlap test uses.
  image_xscale = image_yscale = 1.5;
}

void obj_coin::draw() {
  r::transform_identity();
  // Turned before it is moved; the other order would swing the coin round the room's origin.
  r::transform_add_rotation_z(global.coin_dir);
  r::transform_add_translation(x, y, 16);
  d3d_model_draw_2(dark ? global.mod_coin_dark : global.mod_coin, prim_triangle_list,
                   global.txt_coin);
  r::transform_identity();
}
