// Drawing the dog: body, back legs and front legs, each through its chain of
// six operations, the legs swinging against each other by leg_rotate.
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/model.hpp"
#include "engine/render_state.hpp"
#include "engine/shaders.hpp"
#include "runtime/render/matrix.hpp"
#include "runtime/render/renderer.hpp"

namespace {

using rt::render::Mat4;

// The chain, first operation acting first: widen, swing, bob and place
// along the body, turn by the heading, shrink, lift.
Mat4 part_matrix(DogPart part, const DogPose& p) {
  using namespace rt::render;
  double swing = 0, along = -p.r / 32, lift = dog_pivot_height + p.F;
  switch (part) {
    case DogPart::body:
      break;
    case DogPart::back_legs:
      swing = p.r;
      along += -13.29;
      lift = dog_pivot_height;
      break;
    case DogPart::front_legs:
      swing = -p.r;
      along += 2.71;
      break;
  }
  Mat4 m = mat_scaling(1, 1.25, 1);
  if (swing != 0) m = mat_rotation_y(swing) * m;
  m = mat_translation(along, 0, 0) * m;
  m = mat_rotation_z(p.h) * m;
  m = mat_scaling(p.sx, p.sy, p.sx) * m;
  m = mat_translation(p.X, p.Y, p.z + lift) * m;
  return m;
}

}  // namespace

void dog_part_point(DogPart part, const DogPose& pose, double& x, double& y, double& zz) {
  rt::render::Vec3f v = rt::render::transform_point(
      part_matrix(part, pose),
      {static_cast<float>(x), static_cast<float>(y), static_cast<float>(zz)});
  x = v.x;
  y = v.y;
  zz = v.z;
}

void obj_player::draw() {
  DogPose pose;
  pose.F = global.is_beach == 1 ? dog_lift_beach : dog_lift;
  pose.r = leg_rotate;
  pose.h = global.player_direction;
  pose.sx = image_xscale;
  pose.sy = image_yscale;
  pose.X = phy_x();
  pose.Y = phy_y();
  pose.z = z;
  const Mat4 saved = rt::render::transform_get();
  rt::render::transform_set(part_matrix(DogPart::body, pose));
  auto& receive = dog_receive_shadows_hook();
  bool receiving = receive && receive();
  d3d_model_draw_2(global.mod_pobbel_body, 4, global.txt_player);
  rt::render::transform_set(part_matrix(DogPart::back_legs, pose));
  d3d_model_draw_2(global.mod_pobbel_back_legs, 4, global.txt_player);
  rt::render::transform_set(part_matrix(DogPart::front_legs, pose));
  d3d_model_draw_2(global.mod_pobbel_front_legs, 4, global.txt_player);
  rt::render::transform_set(saved);
  if (receiving) {
    rt::render::set_blending(false);
    shader_set_2(shd_normal);
    scr_set_shader_values(0);
  }
}
