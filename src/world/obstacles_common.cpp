/*
 * Builds static bodies and transforms for the obstacles and wraps the switching of their bodies.
 * The switching helpers check for a body first, so they can be called on an entity that has none.
 */
#include "world/obstacles_common.hpp"

#include "engine/globals.hpp"
#include "engine/model.hpp"
#include "engine/render_state.hpp"
#include "runtime/render/renderer.hpp"

namespace r = rt::render;
namespace ph = rt::phys;

ph::BodyDesc obstacle_box(double l, double t, double rr, double b) {
  // wall_body takes half sizes about the origin, so the offsets then move the box to its real
  // centre. From (-10, 0) to (30, 20) the halves are 20 and 10 and the centre is (10, 10).
  ph::BodyDesc d = ph::wall_body((rr - l) / 2, (b - t) / 2);
  d.shapes[0].off_x = (l + rr) / 2;
  d.shapes[0].off_y = (t + b) / 2;
  return d;
}

ph::BodyDesc obstacle_polygon(std::initializer_list<double> points) {
  ph::BodyDesc d;
  d.kind = ph::BodyKind::static_body;
  ph::Shape s;
  s.kind = ph::ShapeKind::polygon;
  // The numbers are stored as given, so the caller must pass whole x y pairs that form a convex
  // outline.
  s.points.assign(points.begin(), points.end());
  d.shapes.push_back(s);
  return d;
}

r::Mat4 obstacle_matrix(const rt::Entity& e, double turn, double height_scale) {
  return r::mat_translation(e.x, e.y, 0) * r::mat_rotation_z(turn) *
         r::mat_scaling(e.image_xscale, e.image_yscale, height_scale);
}

double body_rotation(const rt::Entity& e) {
  if (ph::has_body(e)) return ph::world().angle(e.body);
  return -e.image_angle;
}

void body_set_active(rt::Entity& e, bool on) {
  if (ph::has_body(e)) ph::world().set_active(e.body, on);
}

bool body_active(const rt::Entity& e) {
  return ph::has_body(e) && ph::world().active(e.body);
}

void ghost_test(rt::Entity& e) {
  // Only ever switches off: with the cheat off, the body keeps the state it had.
  if (global.cheat_ghost == 1) body_set_active(e, false);
}

void draw_lit(const r::Mat4& m, int model_handle, int texture_handle) {
  d3d_light_define_ambient_2(ambient_default);
  r::transform_set(m);
  d3d_model_draw_2(model_handle, prim_triangle_list, texture_handle);
  // Reset so that the next draw does not inherit this obstacle's placement.
  r::transform_identity();
}
