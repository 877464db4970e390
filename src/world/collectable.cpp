/*
 * Turns a food index into a model and a texture and draws the food spinning by global.coin_dir.
 * room_start() picks the opaque texture from the food and its shade. draw() swaps in the alpha
 * texture once the controller's level_food flag for that index is 1, and the new texture, depth
 * and height stay on the entity from then on.
 */
#include "world/collectable.hpp"

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"

namespace r = rt::render;

namespace {
// Wall holes belong to the walls' family; looked up by name so a room
// without any still works.
bool overlaps_wall_hole(const rt::Entity& self) {
  const rt::TypeInfo* hole = rt::type_by_name("obj_wall_hole");
  return hole && rt::world().any_overlap_shape(self.shape(), hole, &self);
}
}  // namespace

RT_TYPE(obj_collectable, rt::Entity,
        {.mask = rt::Mask::rect(-14, -14, 14, 14),
         .fields = {rt::field("food", &obj_collectable::food), rt::field("z", &obj_collectable::z),
                    rt::field("dark", &obj_collectable::dark),
                    rt::field("light", &obj_collectable::light)}});

int food_model(int food) {
  switch (food) {
    case food_apple:
      return global.mod_apple;
    case food_hot_dog:
      return global.mod_hot_dog;
    case food_sandwich:
      return global.mod_sandwich;
    case food_french_fries:
      return global.mod_french_fries;
    default:
      return -1;
  }
}

int food_lit_texture(int food) {
  return food == food_french_fries ? global.txt_french_fries : global.txt_white;
}

void obj_collectable::room_start() {
  // Reads food and dark once, so both must be set before the room starts.
  const bool fries = static_cast<int>(food) == food_french_fries;
  if (dark)
    my_texture = fries ? global.txt_drk_french_fries : global.txt_gray;
  else
    my_texture = fries ? global.txt_french_fries : global.txt_white;
}

void obj_collectable::draw() {
  const int f = static_cast<int>(food);
  d3d_light_define_ambient_2(0);
  r::transform_identity();
  r::transform_add_rotation_y(global.coin_dir);
  bool see_through = false;
  const obj_controller* c = controller();
  // The range test stands before the array access, so an index such as 4 never reaches level_food.
  // Without a controller the food is drawn opaque.
  if (global.trailer == 0 && c && f >= 0 && f < 4 && c->level_food[f] == 1) {
    my_texture = f == food_french_fries ? global.txt_french_fries_alpha : global.txt_white_alpha;
    depth = -51;
    scr_allow_alpha(1);
    see_through = true;
    // A see-through food floats above the beach water, which lies at 17.
    if (global.is_beach == 1 && z == 0 && !overlaps_wall_hole(*this)) z = 20;
  }
  r::transform_add_translation(x, y, z + 16);
  d3d_model_draw_2(food_model(f), prim_triangle_list, my_texture);
  if (see_through) scr_allow_alpha(0);
  r::transform_identity();
  d3d_light_define_ambient_2(ambient_default);
}
