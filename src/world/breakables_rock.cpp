// Round rocks: balls the dog rolls about. The first roll in a room visit is
// counted once per profile; a rolling rock smothers the flames it meets and
// drops into a hole wide enough for it, or sticks in the mouth of one too
// narrow.
#include <algorithm>
#include <cmath>

#include "core/culling.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "engine/save_store.hpp"
#include "engine/shaders.hpp"
#include "engine/stats.hpp"
#include "presentation/shadows.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/breakables.hpp"
#include "world/breakables_save.hpp"

namespace r = rt::render;

namespace {

// The ball is 10 units round at scale 1.
constexpr double rock_radius = 10;
// The roll angles turn as if the ball were 16 units across.
constexpr double roll_circumference = 16 * M_PI;
// Swallowing square of a hole: 16 x its scale - 4 on each axis.
constexpr double hole_square_per_scale = 16;
constexpr double hole_square_margin = 4;
// A hole takes a rock while its scale x 1.6 exceeds the rock's.
constexpr double hole_fit = 1.6;
constexpr double sink_depth = -39;
constexpr double stop_threshold = 0.02;

// A rolling ball a little heavier than the dog, so a run pushes it off at
// somewhat less than the dog's own speed; it slows by itself on the ground.
rt::phys::BodyDesc rock_body_desc() {
  rt::phys::BodyDesc d;
  d.kind = rt::phys::BodyKind::dynamic_body;
  rt::phys::Shape s;
  s.kind = rt::phys::ShapeKind::circle;
  s.radius = rock_radius;
  d.shapes.push_back(s);
  d.density = 0.05;
  d.friction = 0.2;
  d.restitution = 0.3;
  d.linear_damping = 1.5;
  d.fixed_rotation = true;  // the roll is drawn from the velocity
  return d;
}
const rt::phys::BodyDesc rock_body = rock_body_desc();

using rt::phys::has_body;

}  // namespace

RT_TYPE(obj_rock_round, rt::Entity,
        {.mask = rt::Mask::rect(-rock_radius, -rock_radius, rock_radius, rock_radius),
         .fields = {rt::field("rock_id", &obj_rock_round::rock_id),
                    rt::field("yangle", &obj_rock_round::yangle),
                    rt::field("xangle", &obj_rock_round::xangle),
                    rt::field("z", &obj_rock_round::z),
                    rt::field("initual_size", &obj_rock_round::initual_size)},
         .body = &rock_body});

double obj_rock_round::phy_x() const {
  return has_body(*this) ? rt::phys::world().x(body) : x;
}
double obj_rock_round::phy_y() const {
  return has_body(*this) ? rt::phys::world().y(body) : y;
}

void obj_rock_round::create() {
  rock_id = global.level_boulders;
  global.level_boulders += 1;
  yangle = xangle = 0;
  z = 0;
  initual_size = 0;
}

void obj_rock_round::room_start() {
  // A room may size its rocks after creating them; the ball it rolls
  // matches the one it draws.
  if (has_body(*this) && (image_xscale != 1 || image_yscale != 1)) {
    const double px = rt::phys::world().x(body), py = rt::phys::world().y(body);
    const bool on = rt::phys::world().active(body);
    rt::phys::BodyDesc d = rock_body;
    d.shapes[0].radius = rock_radius * std::max(std::fabs(image_xscale), std::fabs(image_yscale));
    rt::phys::world().destroy(body);
    body = rt::phys::world().create(d, px, py, 0);
    rt::phys::world().set_active(body, on);
  }
  rebuild_matrix();
}

void obj_rock_round::rebuild_matrix() {
  my_matrix = r::mat_translation(phy_x(), phy_y(), z + rock_radius) * r::mat_rotation_y(yangle) *
              r::mat_rotation_x(xangle) * r::mat_scaling(image_xscale, image_yscale, image_yscale);
}

void obj_rock_round::step() {
  if (global.pause == 1) return;
  rt::World& w = rt::world();
  const bool b = has_body(*this);
  if (b && rt::phys::world().speed(body) != 0) {
    if (image_xscale != 0) yangle -= rt::phys::world().vx(body) / image_xscale / roll_circumference * 360;
    if (image_yscale != 0) xangle += rt::phys::world().vy(body) / image_yscale / roll_circumference * 360;
    rebuild_matrix();
    if (rock_id != -1) {
      scr_open_savefile(save_profile_file_name(global.user));
      breakables_record_first("Rocks", rock_id, challenge_boulders);
      scr_close_savefile(1);
      // Used up under the ghost cheat too: this visit never counts it.
      rock_id = -1;
    }
  }

  // Flames go out under the rock; the rock takes no harm.
  if (const rt::TypeInfo* fire = dog_type_named("obj_fire"))
    for (rt::Entity* f : w.overlap_list_shape(shape(), fire, this)) rt::instance_destroy(f);

  const rt::TypeInfo* hole_type = dog_type_named("obj_hole");
  if (global.odd_step == 1 && hole_type) {
    const double bx = phy_x(), by = phy_y();
    if (w.any_overlap_shape(shape_at(bx, by), hole_type, this)) {
      rt::Entity* hole = w.nearest(hole_type, bx, by, this);
      if (hole) {
        const double dx = hole->x - bx, dy = hole->y - by;
        if (std::fabs(dx) < hole_square_per_scale * hole->image_xscale - hole_square_margin &&
            std::fabs(dy) < hole_square_per_scale * hole->image_yscale - hole_square_margin) {
          initual_size = std::max(initual_size, image_xscale);
          if ((std::fabs(dx) >= 2 || std::fabs(dy) >= 2) && b) {
            rt::phys::world().set_position(body, bx + dx / 14, by + dy / 14);
            x = rt::phys::world().x(body);
            y = rt::phys::world().y(body);
            w.touch(this);
          }
          depth = 2;
          if (hole->image_xscale * hole_fit > initual_size) {
            if (b) rt::phys::world().set_active(body, false);
            if (image_xscale > 0.1) {
              image_xscale -= initual_size * 0.024;
              image_yscale -= initual_size * 0.024;
            }
            if (b) rt::phys::world().set_velocity(body, 0, 0);
            z -= 1;
            if (z < sink_depth) {
              rt::instance_destroy(this);
              return;
            }
          } else if (b) {
            // Too big: held in the mouth of the hole.
            rt::phys::world().set_velocity(body, 0, 0);
          }
        }
      }
      rebuild_matrix();
    }
  }

  if (b) {
    double vx = rt::phys::world().vx(body), vy = rt::phys::world().vy(body);
    const bool small_x = vx != 0 && std::fabs(vx) <= stop_threshold;
    const bool small_y = vy != 0 && std::fabs(vy) <= stop_threshold;
    if (small_x) vx = 0;
    if (small_y) vy = 0;
    if (small_x || small_y) rt::phys::world().set_velocity(body, vx, vy);
  }
}

void obj_rock_round::draw() {
  r::transform_set(my_matrix);
  const bool receiving = scr_receive_shadows() == 1;
  d3d_model_draw_2(global.mod_rock_round, prim_triangle_list, global.txt_boulder);
  r::transform_identity();
  if (receiving) {
    r::set_blending(false);
    shader_set_2(shd_normal);
    scr_set_shader_values(shader_mode_lit);
  }
}
