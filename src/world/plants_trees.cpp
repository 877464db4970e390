// The five trees: bodies that switch on near the dog, the shake and rustle
// when it runs into one, the palm's ripples on the beach, and the drawing
// with the shared sway.
#include <algorithm>

#include "core/player.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "engine/shaders.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/plants.hpp"

namespace r = rt::render;

namespace {

// A static circle at the trunk, small enough that the dog meets it only
// after the body has switched on (trunk + dog radius < 30).
rt::phys::BodyDesc trunk(double radius) {
  rt::phys::BodyDesc d;
  d.kind = rt::phys::BodyKind::static_body;
  rt::phys::Shape s;
  s.kind = rt::phys::ShapeKind::circle;
  s.radius = radius;
  d.shapes.push_back(s);
  return d;
}
const rt::phys::BodyDesc birch_body = trunk(7);
const rt::phys::BodyDesc palm_body = trunk(8);
const rt::phys::BodyDesc pine_body = trunk(10);
const rt::phys::BodyDesc tree_body = trunk(10);
const rt::phys::BodyDesc trimmed_body = trunk(14);

template <class T>
std::vector<rt::Field> tree_fields() {
  return {rt::field("dark", &T::dark), rt::field("bounce", &T::bounce),
          rt::field("bounce_x", &T::bounce_x), rt::field("bounce_y", &T::bounce_y)};
}

// Offsets of the touch test: the body moved 5 units along each diagonal.
constexpr double touch_probe[4][2] = {{-5, 5}, {-5, -5}, {5, 5}, {5, -5}};


}  // namespace

// The four untrimmed trees have no collision image: only their bodies count.
RT_TYPE(obj_birch_tree, obj_par_wall,
        {.fields = tree_fields<obj_birch_tree>(), .body = &birch_body});
RT_TYPE(obj_palm_tree, obj_par_wall,
        {.fields =
             [] {
               auto f = tree_fields<obj_palm_tree>();
               f.push_back(rt::field("water_ripple", &obj_palm_tree::water_ripple));
               return f;
             }(),
         .body = &palm_body});
RT_TYPE(obj_pine_tree, obj_par_wall, {.fields = tree_fields<obj_pine_tree>(), .body = &pine_body});
RT_TYPE(obj_tree, obj_par_wall, {.fields = tree_fields<obj_tree>(), .body = &tree_body});
// The trimmed tree keeps its image, 30 units across.
RT_TYPE(obj_tree_trimmed, obj_par_wall,
        {.mask = rt::Mask::rect(-15, -15, 15, 15),
         .fields = tree_fields<obj_tree_trimmed>(),
         .body = &trimmed_body});

void TreeBase::create() {
  image_angle = rt::random(360);
  bounce = bounce_x = bounce_y = 0;
  extended_range = 0;  // the family's own
  dark = 0;
  // Off until the dog comes near; the body turns with the tree.
  if (body >= 0) {
    rt::phys::world().set_angle(body, -image_angle);
    rt::phys::world().set_active(body, false);
  }
}

void TreeBase::room_start() {
  // The room's code may have turned it after creation.
  if (body >= 0) rt::phys::world().set_angle(body, -image_angle);
}

bool TreeBase::tree_touch() {
  obj_player* dog = player();
  if (body < 0 || !dog || !rt::phys::has_body(*dog)) {
    if (body >= 0) rt::phys::world().set_active(body, false);
    return false;
  }
  const double dx = rt::phys::world().x(body) - dog->phy_x(), dy = rt::phys::world().y(body) - dog->phy_y();
  if (dx * dx + dy * dy >= tree_body_reach * tree_body_reach) {
    rt::phys::world().set_active(body, false);
    return false;
  }
  rt::phys::world().set_active(body, global.cheat_ghost != 1);
  bool touched = false;
  for (const auto& o : touch_probe)
    if (rt::phys::world().overlaps(body, o[0], o[1], dog->body)) touched = true;
  if (!touched) return false;
  const double speed = dog->phy_speed();
  bounce = speed / 2;
  if (global.audio_volume > 0 && speed > 3.5 && !audio_is_playing_2(snd_bush_1) &&
      !audio_is_playing_2(snd_bush_2))
    audio_play_sound_2(rt::random_coin() ? snd_bush_1 : snd_bush_2, 1, false);
  return true;
}

void TreeBase::tree_shake() {
  if (bounce <= 0) return;
  bounce = shake_decay(bounce);
  // Within +-bounce/2, and exactly in place once it has died down.
  bounce_x = bounce / 2 - rt::random(bounce);
  bounce_y = bounce / 2 - rt::random(bounce);
}

void TreeBase::step() {
  if (global.pause == 1) return;
  tree_touch();
  tree_shake();
}

r::Mat4 TreeBase::sway_matrix() const {
  return r::mat_translation(x + bounce_x, y + bounce_y, 0) *
         r::mat_scaling(image_xscale + global.sway_h, image_yscale + global.sway_v, image_xscale) *
         r::mat_rotation_z(image_angle);
}

void obj_birch_tree::draw() {
  if (dark != 1) d3d_light_define_ambient_2(0);
  r::transform_set(sway_matrix());
  const model m = dark == 1 ? global.mod_simple_birch_tree_dark : global.mod_simple_birch_tree;
  r::mesh_draw_top_first(m);  // its cards stack as a pine's do
  d3d_model_draw_2(m, prim_triangle_list, global.txt_birch_tree);
  r::transform_identity();
  d3d_light_define_ambient_2(ambient_default);
}

// ---- palm ----

void obj_palm_tree::create() {
  water_ripple = 0;
  TreeBase::create();
  extended_range = 30;
  // A palm the dog shakes rings the water every 31 steps and a ring fades
  // in 100: the store keeps room for four a palm from the room's start.
  if (const rt::TypeInfo* ripple = rt::type_by_name("obj_water_ripple"))
    rt::world().reserve(*ripple, 4 * rt::instance_number<obj_palm_tree>());
}

void obj_palm_tree::step() {
  if (global.pause == 1) return;
  if (tree_touch() && water_ripple == 0 && global.is_beach == 1) {
    // Ripples belong to the decor; a build without them makes none.
    if (const rt::TypeInfo* ripple = rt::type_by_name("obj_water_ripple"))
      rt::instance_create(x, y, *ripple);
    water_ripple = 30;
  }
  tree_shake();
  image_xscale = image_yscale;
  if (water_ripple > 0)
    water_ripple -= 1;
  else
    water_ripple = 0;
}

void obj_palm_tree::draw() {
  r::transform_set(sway_matrix());
  const model m = dark == 1 ? global.mod_palm_tree_dark : global.mod_palm_tree;
  r::mesh_draw_top_first(m);  // the crown's fronds over the trunk and each other
  d3d_model_draw_2(m, prim_triangle_list, global.txt_palm_tree);
  r::transform_identity();
}

// ---- pine and leafy tree ----

void obj_pine_tree::draw() {
  if (dark == 1) d3d_set_lighting_2(0);
  r::texture_set_repeat(false);
  r::transform_set(sway_matrix());
  const model m = dark == 1 ? global.mod_simple_pine_tree_dark : global.mod_simple_pine_tree;
  // Its cards stack under the eye: sent highest first, the lower ones'
  // hidden fragments are never shaded.
  r::mesh_draw_top_first(m);
  d3d_model_draw_2(m, prim_triangle_list, global.txt_pine_tree);
  r::transform_identity();
  r::texture_set_repeat(true);
  if (dark == 1) d3d_set_lighting_2(1);
}

void obj_tree::draw() {
  if (dark == 1) d3d_set_lighting_2(0);
  r::transform_set(sway_matrix());
  const model m = dark == 1 ? global.mod_tree_dark : global.mod_tree;
  r::mesh_draw_top_first(m);  // three layers of leaf cards
  d3d_model_draw_2(m, prim_triangle_list, global.txt_tree_2);
  r::transform_identity();
  if (dark == 1) d3d_set_lighting_2(1);
}

// ---- trimmed tree ----

void obj_tree_trimmed::room_start() {
  TreeBase::room_start();
  user_0();
}

void obj_tree_trimmed::user_0() {
  my_matrix = r::mat_translation(x + bounce_x, y + bounce_y, 0) * r::mat_rotation_z(image_angle) *
              r::mat_scaling(image_xscale, image_yscale, image_xscale);
}

void obj_tree_trimmed::step() {
  if (global.pause == 1) return;
  tree_touch();
  if (bounce > 0) {
    tree_shake();
    user_0();
  }
}

void obj_tree_trimmed::draw() {
  if (dark == 1) {
    // Where shaders are not used the plain lit look stands in.
    scr_set_shader_values(shader_mode_dark_hedge);
  } else {
    d3d_light_define_ambient_2(0);
  }
  r::transform_set(my_matrix);
  const model m = dark == 1 ? global.mod_tree_trimmed_dark : global.mod_tree_trimmed;
  r::mesh_draw_top_first(m);  // each cone over the one below
  d3d_model_draw_2(m, prim_triangle_list, global.txt_hedge);
  r::transform_identity();
  if (dark == 1) {
    // Its mode went straight to the program: send the state's own again.
    global.shader_input_cur = -1;
    set_shader_values();
  } else {
    d3d_light_define_ambient_2(ambient_default);
  }
}
