// Fence posts: solid only near the dog, a wobble when it runs into one, and
// the boards drawn to the neighbours to the right and below.
#include <algorithm>
#include <cmath>

#include "core/player.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "runtime/paths.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/breakables.hpp"

namespace r = rt::render;

namespace {

// The post is an oval of 7.5 by 8 units; its body and image are round.
constexpr double post_radius = 8;
// A blast's knock is heard this far.
constexpr double post_sound_reach = 300;
// Steps between the extra ripples of a post standing in the sea.
constexpr double ripple_gap = 30;

rt::phys::BodyDesc post_body_desc() {
  rt::phys::BodyDesc d;
  d.kind = rt::phys::BodyKind::static_body;
  rt::phys::Shape s;
  s.kind = rt::phys::ShapeKind::circle;
  s.radius = post_radius;
  d.shapes.push_back(s);
  return d;
}
const rt::phys::BodyDesc post_body = post_body_desc();

using rt::phys::has_body;

void make_ripple(double x, double y) {
  // Ripples belong to the decor; a build without them makes none.
  if (const rt::TypeInfo* ripple = rt::type_by_name("obj_water_ripple"))
    rt::instance_create(x, y, *ripple);
}

}  // namespace

RT_TYPE(obj_fence_post, obj_par_wall,
        {.mask = rt::Mask::rect(-post_radius, -post_radius, post_radius, post_radius),
         .fields = {rt::field("dark", &obj_fence_post::dark),
                    rt::field("light", &obj_fence_post::light),
                    rt::field("side_board", &obj_fence_post::side_board),
                    rt::field("bottom_board", &obj_fence_post::bottom_board),
                    rt::field("bounce", &obj_fence_post::bounce),
                    rt::field("bounce_x", &obj_fence_post::bounce_x),
                    rt::field("bounce_y", &obj_fence_post::bounce_y),
                    rt::field("water_ripple", &obj_fence_post::water_ripple)},
         .body = &post_body});

double obj_fence_post::body_turn() const {
  return has_body(*this) ? -rt::phys::world().angle(body) : image_angle;
}

void obj_fence_post::create() {
  obj_par_wall::create();
  dark = light = 0;
  side_board = bottom_board = 0;
  bounce = bounce_x = bounce_y = 0;
  water_ripple = 0;
  if (has_body(*this)) rt::phys::world().set_angle(body, rt::random(360));
}

void obj_fence_post::room_start() {
  user_1();
  user_0();
}

void obj_fence_post::user_0() {
  const r::Mat4 at = r::mat_translation(x + bounce_x, y + bounce_y, 0);
  const r::Mat4 size = r::mat_scaling(image_xscale, image_yscale, image_xscale);
  my_matrix = at * r::mat_rotation_z(body_turn()) * size;
  my_matrix_side_board = at * size;
  my_matrix_bottom_board = at * r::mat_rotation_z(270) * size;
}

void obj_fence_post::user_1() {
  // The post's own square, unturned, one board length away.
  const rt::TypeInfo& posts = rt::type_of<obj_fence_post>();
  rt::World& w = rt::world();
  side_board =
      w.any_overlap_shape(mask.place(x + fence_board_reach, y, image_xscale, image_yscale, 0),
                          &posts, this)
          ? 1
          : 0;
  bottom_board =
      w.any_overlap_shape(mask.place(x, y + fence_board_reach, image_xscale, image_yscale, 0),
                          &posts, this)
          ? 1
          : 0;
}

void obj_fence_post::alarm_0() {
  user_1();
}

void obj_fence_post::step() {
  if (global.pause == 1) return;
  obj_player* dog = player();
  const bool dog_body = dog && has_body(*dog);
  if (has_body(*this)) {
    const double d =
        dog_body ? rt::point_distance(rt::phys::world().x(body), rt::phys::world().y(body), dog->phy_x(), dog->phy_y())
                 : fence_body_reach;
    if (d < fence_body_reach) {
      rt::phys::world().set_active(body, global.cheat_ghost != 1);
      // The post met one and a half steps early, so a fast dog wobbles it
      // before the bodies touch and stop it.
      if (rt::phys::world().overlaps(body, -1.5 * dog->phy_vx(), -1.5 * dog->phy_vy(), dog->body)) {
        const double speed = dog->phy_speed();
        bounce = speed / 2;
        if (global.audio_volume > 0 && speed > 3.5 && !audio_is_playing_2(snd_fence_post))
          audio_play_sound_2(snd_fence_post, 1, false);
        if (global.is_beach == 1) {
          make_ripple(x, y);
          if (water_ripple == 0) {
            make_ripple(x, y);
            water_ripple = ripple_gap;
          }
        }
      }
    } else {
      rt::phys::world().set_active(body, false);
    }
  }
  if (bounce > 0) {
    // Within +-bounce/2, and back in place once it has died down.
    bounce = std::max(0.0, bounce - 0.2);
    bounce_x = bounce / 2 - rt::random(bounce);
    bounce_y = bounce / 2 - rt::random(bounce);
    user_0();
  }
  water_ripple = std::max(0.0, water_ripple - 1);
}

void obj_fence_post::destroy() {
  rt::with<obj_fence_post>([](obj_fence_post& p) { p.alarm[alarm_board_check] = 2; });
  if (global.audio_volume > 0 && !audio_is_playing_2(snd_fence_post)) {
    const double px = has_body(*this) ? rt::phys::world().x(body) : x;
    const double py = has_body(*this) ? rt::phys::world().y(body) : y;
    audio_play_sound_at(snd_fence_post, px, py, 0, 0, post_sound_reach, 1, false, 1);
  }
}

void obj_fence_post::draw() {
  const bool d = dark == 1;
  r::transform_set(my_matrix);
  d3d_model_draw_2(d ? global.mod_fence_post_dark : global.mod_fence_post, prim_triangle_list,
                   global.txt_wood);
  const model boards = d ? global.mod_fence_board_dark : global.mod_fence_board;
  if (side_board == 1) {
    r::transform_set(my_matrix_side_board);
    d3d_model_draw_2(boards, prim_triangle_list, global.txt_wood);
  }
  if (bottom_board == 1) {
    r::transform_set(my_matrix_bottom_board);
    d3d_model_draw_2(boards, prim_triangle_list, global.txt_wood);
  }
  r::transform_identity();
}
