// Transforms, projections and the render state the game sets.
#include <algorithm>
#include <cmath>

#include "runtime/render/renderer_internal.hpp"

namespace rt::render {
using namespace backend;

// --- transforms --------------------------------------------------------------

void transform_identity() {
  S().world = Mat4{};
}
void transform_add_translation(double x, double y, double z) {
  S().world = mat_translation(x, y, z) * S().world;
}
void transform_add_rotation_x(double deg) {
  S().world = mat_rotation_x(deg) * S().world;
}
void transform_add_rotation_y(double deg) {
  S().world = mat_rotation_y(deg) * S().world;
}
void transform_add_rotation_z(double deg) {
  S().world = mat_rotation_z(deg) * S().world;
}
void transform_add_scaling(double x, double y, double z) {
  S().world = mat_scaling(x, y, z) * S().world;
}
void transform_set(const Mat4& m) {
  S().world = m;
}
const Mat4& transform_get() {
  return S().world;
}
bool transform_push() {
  State& s = S();
  if (s.stack_size >= kStackDepth) return false;
  s.stack[s.stack_size++] = s.world;
  return true;
}
bool transform_pop() {
  State& s = S();
  if (s.stack_size == 0) return false;
  s.world = s.stack[--s.stack_size];
  return true;
}

void set_projection_perspective(double xfrom, double yfrom, double zfrom, double xto, double yto,
                                double zto, double xup, double yup, double zup, double fov_v,
                                double aspect, double znear, double zfar) {
  flush_models();
  State& s = S();
  ++s.serial;
  s.eye = {static_cast<float>(xfrom), static_cast<float>(yfrom), static_cast<float>(zfrom)};
  s.view = mat_look_at(s.eye,
                       {static_cast<float>(xto), static_cast<float>(yto), static_cast<float>(zto)},
                       {static_cast<float>(xup), static_cast<float>(yup), static_cast<float>(zup)});
  s.proj = mat_perspective(fov_v, aspect, znear, zfar);
  s.proj_view = s.proj * s.view;
  s.view_mirrored = det3(s.view) < 0;
}

void set_projection_ortho(double x, double y, double w, double h, double angle) {
  flush_models();
  State& s = S();
  ++s.serial;
  // Eye frame: x right, y up, looking along -z; the overlay has y down and
  // looks along +z, which is a half turn about x (not a mirror).
  Mat4 flip = mat_scaling(1, -1, -1);
  Mat4 centre = mat_translation(-(x + w / 2), -(y + h / 2), 0);
  s.view = flip * mat_rotation_z(-angle) * centre;
  s.proj = mat_ortho(-w / 2, w / 2, -h / 2, h / 2, -32000, 32000);
  s.proj_view = s.proj * s.view;
  s.view_mirrored = det3(s.view) < 0;
  s.eye = {static_cast<float>(x + w / 2), static_cast<float>(y + h / 2), -32000};
}

const Mat4& projection_view() {
  return S().proj_view;
}

// --- state -------------------------------------------------------------------

// Queued model draws keep the switches they were asked under (see mesh_draw).
void set_culling(bool on) {
  S().culling = on;
}
void set_depth_test(bool on) {
  S().depth_test = on;
}
void set_depth_write(bool on) {
  S().depth_write = on;
}
void set_alpha_test(bool on) {
  State& s = S();
  if (s.alpha_test != on) s.alpha_test = on, ++s.serial;
}
void set_alpha_test_ref(int ref) {
  State& s = S();
  ref = std::clamp(ref, 0, 255);
  if (s.alpha_ref != ref) s.alpha_ref = ref, ++s.serial;
}
void set_blending(bool on) {
  S().blending = on;
}
void set_blend_mode(BlendMode m) {
  S().blend_mode = m;
}
void set_lighting(bool on) {
  S().lighting = on;
}
bool lighting() {
  return S().lighting;
}
void light_define_direction(int i, double dx, double dy, double dz, uint32_t colour_bgr) {
  if (i < 0 || i > 1) return;
  State& s = S();
  double l = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (l <= 0) l = 1;
  Vec3f dir{static_cast<float>(dx / l), static_cast<float>(dy / l), static_cast<float>(dz / l)};
  Vec3f col = colour3(colour_bgr);
  auto same = [](const Vec3f& a, const Vec3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  if (same(s.light_dir[i], dir) && same(s.light_col[i], col)) return;
  flush_models();
  ++s.serial;
  s.light_dir[i] = dir;
  s.light_col[i] = col;
}
void light_enable(int i, bool on) {
  if (i >= 0 && i <= 1 && change(S().light_on[i], on)) ++S().serial;
}
void set_ambient(uint32_t colour_bgr) {
  State& s = S();
  Vec3f c = colour3(colour_bgr);
  if (s.batch.count > 0) {
    s.deferred.ambient = true;
    s.deferred.ambient_value = c;
    return;
  }
  s.deferred.ambient = false;
  if (c.x == s.ambient.x && c.y == s.ambient.y && c.z == s.ambient.z) return;
  ++s.serial;
  s.ambient = c;
}
void set_fog(bool on, uint32_t colour_bgr, double start, double end) {
  State& s = S();
  Vec3f c = colour3(colour_bgr);
  float fs = static_cast<float>(start), fe = static_cast<float>(end);
  if (s.fog == on && c.x == s.fog_col.x && c.y == s.fog_col.y && c.z == s.fog_col.z &&
      s.fog_start == fs && s.fog_end == fe)
    return;
  flush_models();
  ++s.serial;
  s.fog = on;
  s.fog_col = c;
  s.fog_start = fs;
  s.fog_end = fe;
}
// The draw colour travels with each queued draw, so it sends nothing.
void set_draw_colour(uint32_t colour_bgr) {
  State& s = S();
  colour_bgr &= 0xFFFFFF;
  if (s.draw_colour == colour_bgr) return;
  ++s.serial;
  s.draw_colour = colour_bgr;
}
void set_draw_alpha(double alpha) {
  State& s = S();
  alpha = std::clamp(alpha, 0.0, 1.0);
  if (s.draw_alpha == alpha) return;
  ++s.serial;
  s.draw_alpha = alpha;
}
uint32_t draw_colour() {
  return S().draw_colour;
}
double draw_alpha() {
  return S().draw_alpha;
}
// Queued model draws hold the wrap and filter they were asked under (see
// mesh_draw), so a change sends nothing out by itself: a model drawn
// between a switch and its switch back still joins the batch before it.
void texture_set_repeat(bool on) {
  S().repeat = on;
}
void texture_set_interpolation(bool on) {
  S().interpolate = on;
}

}  // namespace rt::render
