/*
 * Builds boxes out of separate textured quads with the shading baked into their colours, and
 * registers the wall-like types with the fields that room data may set. create derives the far
 * corner and the defaults, room_start turns the fields into model handles, draw chooses among
 * those handles by where the dog stands, and room_end frees them. A handle of -1 stands for a quad
 * that was not built, and drawing, freeing and counting all rely on that. The build reads
 * global.txt_wall and global.hadge, so the world setup entity must have set them before any wall's
 * room_start runs.
 */
#include "world/walls.hpp"

#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/quads.hpp"
#include "engine/render_state.hpp"
#include "runtime/compare.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "world/world_flags.hpp"

namespace {

// Each value is a grey with equal channels, so the order of red and blue in the packed number
// makes no difference.
constexpr double c_black_grey = 4210752;   // 0x404040
constexpr double c_mid_grey = 8421504;     // 0x808080
constexpr double c_light_grey = 12632256;  // 0xC0C0C0
constexpr double c_white = 16777215;
constexpr double c_hole_cap = 14277081;      // 0xD9D9D9
constexpr double c_hole_cap_dark = 7368816;  // 0x707070
// How far beyond a face the dog must be for the hedge layers instead of the slant.
constexpr double hedge_near = 18;

// A static box over the footprint, its origin at the entity's corner.
int footprint_body(const rt::Entity& e) {
  // Sixteen is half of a 32-unit cell, so the size and the offset are both half the footprint. A
  // wall scaled 3 by 1 gets 48 and 16 and covers 96 by 32 units from its corner.
  rt::phys::BodyDesc d = rt::phys::wall_body(16 * e.image_xscale, 16 * e.image_yscale);
  d.shapes[0].off_x = 16 * e.image_xscale;
  d.shapes[0].off_y = 16 * e.image_yscale;
  return rt::phys::world().create(d, e.x, e.y);
}

// Deactivates the body instead of destroying it, so the entity keeps its handle; a negative handle
// means there is no body.
void body_off(const rt::Entity& e) {
  if (e.body >= 0) rt::phys::world().set_active(e.body, false);
}

// Upright quad A -> B from z1 to z2, u across, v up.
model wall_quad(double xa, double ya, double xb, double yb, double z1, double z2, double h,
                double v, double colour) {
  return d3d_create_wall(xa, ya, z1, xb, yb, z2, h, v, 0, 0, colour, 1);
}
// Flat quad P -> Q at z.
model cap_quad(double px, double py, double qx, double qy, double z, double h, double v,
               double colour) {
  return d3d_create_floor(px, py, z, qx, qy, z, h, v, colour, 1);
}
// A hedge slant: four corners with (0,0), (1,0), (1,R), (0,R).
model slant_quad(const double (&c)[4][3], double repeat, double colour) {
  // The corners must go round the quad in order, because they are drawn as a fan. u runs down the
  // slope and v along the wall, so a wall four cells long gets v from 0 to 4.
  model m = d3d_model_create_2();
  d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 0), prim_triangle_fan);
  const double uv[4][2] = {{0, 0}, {1, 0}, {1, repeat}, {0, repeat}};
  for (int i = 0; i < 4; ++i)
    d3d_model_vertex_texture_color_2(m, c[i][0], c[i][1], c[i][2], uv[i][0], uv[i][1], colour, 1);
  d3d_model_primitive_end_2(m);
  return m;
}

// Sides that were switched off and hedge layers that were not wanted keep -1 and are skipped here.
void draw_quad(model m, texture tex) {
  if (m >= 0) d3d_model_draw_2(m, prim_triangle_fan, tex);
}
// Takes pointers so that destroying a model also resets the owner's field to -1, which makes a
// second call do nothing.
void free_all(std::initializer_list<model*> handles) {
  for (model* m : handles)
    if (*m >= 0) d3d_model_destroy_2(*m);
}

// Which sides the dog sees: t, l, b, r.
struct Sides {
  // far is a stricter form of show. The index order is shared with the flags and faces arrays in
  // both draw methods and must change in all of them together.
  bool show[4] = {false, false, false, false};
  bool far[4] = {false, false, false, false};
};
Sides sides_seen(double x, double y, double x2, double y2) {
  Sides s;
  double px = 0, py = 0;
  if (!dog_position(px, py)) {
    // No dog (tools, tests of a bare room): the camera's side is unknown, show none.
    return s;
  }
  s.show[0] = py <= y;
  // With the top face at y = 64, a dog at y = 50 sees the side but is near, since 50 + 18 is 68;
  // at y = 46 the sum is 64 and the side counts as far.
  s.far[0] = py + hedge_near <= y;
  s.show[1] = px <= x;
  s.far[1] = px + hedge_near <= x;
  s.show[2] = py >= y2;
  s.far[2] = py - hedge_near >= y2;
  s.show[3] = px >= x2;
  s.far[3] = px - hedge_near >= x2;
  return s;
}

bool in_level_select() {
  // The second test keeps a negative current room from matching a negative lookup result.
  return rt::room_find("rm_level_select") == rt::room() && rt::room() >= 0;
}

}  // namespace

// ---- obj_wall ----

void obj_wall::create() {
  // These assignments overwrite whatever the fields held, so values from the room data have to be
  // applied after create and before room_start.
  x2 = x + 32 * image_xscale;
  y2 = y + 32 * image_yscale;
  dark = 0;
  extended_range = 0;
  l = t = r = b = 1;
  // A wall hole puts its cap at 34, so walls rise from 32 to 34 to meet it. The test sees only
  // holes that exist at this moment.
  z2 = rt::instance_exists<obj_wall_hole>() ? 34 : 32;
  my_wall = global.txt_rock;
  my_hedge = 0;
  body = footprint_body(*this);
  if (rt::num_flag(global.cheat_ghost)) body_off(*this);
}

void obj_wall::room_start() {
  // Top and left sides take the darkest grey, bottom and right a lighter one, and the cap the
  // lightest. A dark wall moves each a step down, 0xC0 to 0x80 for example, except c_dg, which
  // stays at 0x40.
  const bool d = rt::num_flag(dark);
  c_dg = c_black_grey;
  c_lg = d ? c_mid_grey : c_light_grey;
  c_gg = d ? c_black_grey : c_mid_grey;
  c_w = d ? c_mid_grey : c_white;
  // In the level select room a wall keeps its own image and hedge flag. Elsewhere the world
  // decides both, whatever the room data gave.
  if (in_level_select()) {
    my_texture = my_wall;
  } else {
    my_texture = global.txt_wall;
    my_hedge = global.hadge;
  }
  room_end();  // every handle -1 (and nothing leaks on a second build)
  const double sx = image_xscale, sy = image_yscale, h = z2;
  const bool hedge = rt::num_flag(my_hedge);
  // A side whose flag is 0 gets no quads at all, so it can't be shown later without another
  // room_start.
  if (rt::num_flag(t)) {
    my_mod_t = wall_quad(x, y, x2, y, 0, h, sx, 1, c_dg);
    if (hedge) {
      // The outer layer stands 2 units out and 2 higher, the inner one 1 and 1. Both are
      // lengthened by the same amount at each end, so they meet the layers of the neighbouring
      // sides at the corners.
      my_mod_t_2 = wall_quad(x - 2, y - 2, x2 + 2, y - 2, 0, h + 2, sx, 1, c_dg);
      my_mod_t_3 = wall_quad(x - 1, y - 1, x2 + 1, y - 1, 0, h + 1, sx, 1, c_dg);
      // The slant leans from the wall's top edge at height h to the floor 2 units in front of the
      // face.
      const double c[4][3] = {{x - 2, y, h}, {x - 2, y - 2, 0}, {x2 + 2, y - 2, 0}, {x2 + 2, y, h}};
      my_mod_t_4 = slant_quad(c, sx, c_dg);
    }
  }
  if (rt::num_flag(l)) {
    // The sides follow one loop, from x, y to x2, y to x2, y2 to x, y2 and back, so that their
    // quads wind alike as seen from outside.
    my_mod_l = wall_quad(x, y2, x, y, 0, h, sy, 1, c_dg);
    if (hedge) {
      my_mod_l_2 = wall_quad(x - 2, y2 + 2, x - 2, y - 2, 0, h + 2, sy, 1, c_dg);
      my_mod_l_3 = wall_quad(x - 1, y2 + 1, x - 1, y - 1, 0, h + 1, sy, 1, c_dg);
      const double c[4][3] = {{x, y2 + 2, h}, {x - 2, y2 + 2, 0}, {x - 2, y - 2, 0}, {x, y - 2, h}};
      my_mod_l_4 = slant_quad(c, sy, c_dg);
    }
  }
  if (rt::num_flag(b)) {
    // This face swaps both its ends and its heights compared with the hedge layers below. The two
    // swaps cancel for the winding and only turn the texture by half a turn; the right face does
    // the same.
    my_mod_b = wall_quad(x, y2, x2, y2, h, 0, sx, 1, c_lg);
    if (hedge) {
      my_mod_b_2 = wall_quad(x2 + 2, y2 + 2, x - 2, y2 + 2, 0, h + 2, sx, 1, c_lg);
      // On the bottom and right sides the inner layer is a step darker than the outer one, 0x80
      // against 0xC0. The top and left sides use c_dg for both.
      my_mod_b_3 = wall_quad(x2 + 1, y2 + 1, x - 1, y2 + 1, 0, h + 1, sx, 1, c_gg);
      const double c[4][3] = {
          {x2 + 2, y2, h}, {x2 + 2, y2 + 2, 0}, {x - 2, y2 + 2, 0}, {x - 2, y2, h}};
      my_mod_b_4 = slant_quad(c, sx, c_lg);
    }
  }
  if (rt::num_flag(r)) {
    my_mod_r = wall_quad(x2, y2, x2, y, h, 0, sy, 1, c_lg);
    if (hedge) {
      my_mod_r_2 = wall_quad(x2 + 2, y - 2, x2 + 2, y2 + 2, 0, h + 2, sy, 1, c_lg);
      my_mod_r_3 = wall_quad(x2 + 1, y - 1, x2 + 1, y2 + 1, 0, h + 1, sy, 1, c_gg);
      const double c[4][3] = {
          {x2, y - 2, h}, {x2 + 2, y - 2, 0}, {x2 + 2, y2 + 2, 0}, {x2, y2 + 2, h}};
      my_mod_r_4 = slant_quad(c, sy, c_lg);
    }
  }
  // The cap does not depend on the side flags, so even a wall with all four sides off has a top.
  my_mod_c = cap_quad(x, y, x2, y2, h, sx, sy, c_w);
  if (hedge) {
    my_mod_c_2 = cap_quad(x - 2, y - 2, x2 + 2, y2 + 2, h + 2, sx, sy, c_w);
    // A quarter repeat less keeps the inner leaves from lining up with the outer ones; four cells
    // give 3.75 repeats against 4.
    my_mod_c_3 = cap_quad(x - 1, y - 1, x2 + 1, y2 + 1, h + 1, sx - 0.25, sy - 0.25, c_w);
  }
}

void obj_wall::draw() {
  // The shading is already in the vertex colours, so lighting is off here and goes back on at the
  // end for whatever draws next. The quads hold room coordinates and need the identity transform.
  d3d_set_lighting_2(0);
  rt::render::transform_identity();
  const Sides s = sides_seen(x, y, x2, y2);
  const bool hedge = rt::num_flag(my_hedge);
  const double flags[4] = {t, l, b, r};
  const model faces[4][4] = {{my_mod_t, my_mod_t_2, my_mod_t_3, my_mod_t_4},
                             {my_mod_l, my_mod_l_2, my_mod_l_3, my_mod_l_4},
                             {my_mod_b, my_mod_b_2, my_mod_b_3, my_mod_b_4},
                             {my_mod_r, my_mod_r_2, my_mod_r_3, my_mod_r_4}};
  for (int i = 0; i < 4; ++i) {
    if (!rt::num_flag(flags[i]) || !s.show[i]) continue;
    draw_quad(faces[i][0], my_texture);
    if (!hedge) continue;
    // Entries 1 and 2 are the upright layers and entry 3 is the slant; a side shows one kind or
    // the other in a given frame, not both.
    if (s.far[i]) {
      draw_quad(faces[i][1], global.txt_hedge);
      draw_quad(faces[i][2], global.txt_hedge);
    } else {
      draw_quad(faces[i][3], global.txt_hedge);
    }
  }
  // Caps are drawn wherever the dog is, so without a dog they are all that shows.
  draw_quad(my_mod_c, my_texture);
  if (hedge) {
    draw_quad(my_mod_c_2, global.txt_hedge);
    draw_quad(my_mod_c_3, global.txt_hedge);
  }
  d3d_set_lighting_2(1);
}

void obj_wall::room_end() {
  // Each model field of the class has to be in this list, and in built_count below; one left out
  // would leak on every rebuild.
  free_all({&my_mod_t, &my_mod_t_2, &my_mod_t_3, &my_mod_t_4, &my_mod_l, &my_mod_l_2, &my_mod_l_3,
            &my_mod_l_4, &my_mod_b, &my_mod_b_2, &my_mod_b_3, &my_mod_b_4, &my_mod_r, &my_mod_r_2,
            &my_mod_r_3, &my_mod_r_4, &my_mod_c, &my_mod_c_2, &my_mod_c_3});
}

int obj_wall::built_count() const {
  // A full hedge wall counts 4 sides of 4 quads and 3 caps, 19 in all; without hedges it is 4 and
  // 1, so 5.
  int n = 0;
  for (model m : {my_mod_t, my_mod_t_2, my_mod_t_3, my_mod_t_4, my_mod_l, my_mod_l_2, my_mod_l_3,
                  my_mod_l_4, my_mod_b, my_mod_b_2, my_mod_b_3, my_mod_b_4, my_mod_r, my_mod_r_2,
                  my_mod_r_3, my_mod_r_4, my_mod_c, my_mod_c_2, my_mod_c_3})
    n += m >= 0;
  return n;
}

// ---- obj_wall_hole ----

void obj_wall_hole::create() {
  // Unlike obj_wall, this makes no physics body.
  x2 = x + 32 * image_xscale;
  y2 = y + 32 * image_yscale;
  extended_range = 0;
  l = t = r = b = 1;
  dark = 0;
}

void obj_wall_hole::room_start() {
  const bool d = rt::num_flag(dark);
  c_dg = c_black_grey;
  c_lg = d ? c_mid_grey : c_light_grey;
  c_gg = d ? c_black_grey : c_mid_grey;
  c_w = d ? c_hole_cap_dark : c_hole_cap;
  room_end();
  // The strip is 8 units high, from 26 to 34. A quarter of the texture on it matches the scale of
  // a wall that shows the whole image over 32 units.
  const double sx = image_xscale, sy = image_yscale, v = 0.25;
  // Holes have no hedge flag of their own and follow the world's in every room.
  const bool hedge = rt::num_flag(global.hadge);
  if (rt::num_flag(t)) {
    my_mod_t = wall_quad(x, y, x2, y, 26, 34, sx, v, c_dg);
    if (hedge) {
      my_mod_t_2 = wall_quad(x - 2, y - 2, x2 + 2, y - 2, 26, 36, sx, v, c_dg);
      my_mod_t_3 = wall_quad(x - 1, y - 1, x2 + 1, y - 1, 26, 35, sx, v, c_dg);
    }
  }
  if (rt::num_flag(l)) {
    my_mod_l = wall_quad(x, y2, x, y, 26, 34, sy, v, c_dg);
    if (hedge) {
      my_mod_l_2 = wall_quad(x - 2, y2 + 2, x - 2, y - 2, 26, 36, sy, v, c_dg);
      my_mod_l_3 = wall_quad(x - 1, y2 + 1, x - 1, y - 1, 26, 35, sy, v, c_dg);
    }
  }
  if (rt::num_flag(b)) {
    my_mod_b = wall_quad(x2, y2, x, y2, 26, 34, sx, v, c_lg);
    if (hedge) {
      my_mod_b_2 = wall_quad(x2 + 2, y2 + 2, x - 2, y2 + 2, 26, 36, sx, v, c_lg);
      my_mod_b_3 = wall_quad(x2 + 1, y2 + 1, x - 1, y2 + 1, 26, 35, sx, v, c_gg);
    }
  }
  if (rt::num_flag(r)) {
    my_mod_r = wall_quad(x2, y, x2, y2, 26, 34, sy, v, c_lg);
    if (hedge) {
      my_mod_r_2 = wall_quad(x2 + 2, y - 2, x2 + 2, y2 + 2, 26, 36, sy, v, c_lg);
      my_mod_r_3 = wall_quad(x2 + 1, y - 1, x2 + 1, y2 + 1, 26, 35, sy, v, c_gg);
    }
  }
  my_mod_c = cap_quad(x, y, x2, y2, 34, sx, sy, c_w);
  if (hedge) {
    my_mod_c_2 = cap_quad(x - 2, y - 2, x2 + 2, y2 + 2, 36, sx, sy, c_w);
    my_mod_c_3 = cap_quad(x - 1, y - 1, x2 + 1, y2 + 1, 35, sx - 0.25, sy - 0.25, c_w);
  }
}

void obj_wall_hole::draw() {
  d3d_set_lighting_2(0);
  rt::render::transform_identity();
  const Sides s = sides_seen(x, y, x2, y2);
  const bool hedge = rt::num_flag(global.hadge);
  const double flags[4] = {t, l, b, r};
  // There is no slant for holes, so both layers show at any distance and Sides::far goes unread.
  const model faces[4][3] = {{my_mod_t, my_mod_t_2, my_mod_t_3},
                             {my_mod_l, my_mod_l_2, my_mod_l_3},
                             {my_mod_b, my_mod_b_2, my_mod_b_3},
                             {my_mod_r, my_mod_r_2, my_mod_r_3}};
  for (int i = 0; i < 4; ++i) {
    if (!rt::num_flag(flags[i]) || !s.show[i]) continue;
    draw_quad(faces[i][0], global.txt_wall);
    if (hedge) {
      draw_quad(faces[i][1], global.txt_hedge);
      draw_quad(faces[i][2], global.txt_hedge);
    }
  }
  draw_quad(my_mod_c, global.txt_wall);
  if (hedge) {
    draw_quad(my_mod_c_2, global.txt_hedge);
    draw_quad(my_mod_c_3, global.txt_hedge);
  }
  d3d_set_lighting_2(1);
}

void obj_wall_hole::room_end() {
  free_all({&my_mod_t, &my_mod_t_2, &my_mod_t_3, &my_mod_l, &my_mod_l_2, &my_mod_l_3, &my_mod_b,
            &my_mod_b_2, &my_mod_b_3, &my_mod_r, &my_mod_r_2, &my_mod_r_3, &my_mod_c, &my_mod_c_2,
            &my_mod_c_3});
}

int obj_wall_hole::built_count() const {
  // With hedges and all sides on this gives 4 times 3 plus 3 caps, 15 in all.
  int n = 0;
  for (model m :
       {my_mod_t, my_mod_t_2, my_mod_t_3, my_mod_l, my_mod_l_2, my_mod_l_3, my_mod_b, my_mod_b_2,
        my_mod_b_3, my_mod_r, my_mod_r_2, my_mod_r_3, my_mod_c, my_mod_c_2, my_mod_c_3})
    n += m >= 0;
  return n;
}

// ---- obj_invisible_wall, obj_rect_shadow ----

void obj_invisible_wall::create() {
  extended_range = 0;
  x2 = x + 32 * image_xscale;
  y2 = y + 32 * image_yscale;
  z2 = 32;
  shadows = 1;
  visible = false;  // no image: never drawn
  // The body is the same as a visible wall's, including the ghost cheat's effect on it.
  body = footprint_body(*this);
  if (rt::num_flag(global.cheat_ghost)) body_off(*this);
}

void obj_rect_shadow::create() {
  // An empty mask leaves the box out of overlap tests; only its extents matter.
  mask = rt::Mask::empty();
  x2 = x + 32 * image_xscale;
  y2 = y + 32 * image_yscale;
  z2 = 32;
  visible = false;
}

// T must have all seven members, which is why the two types without side flags list their fields
// by hand.
#define WALL_FIELDS(T)                                                                            \
  rt::field("x2", &T::x2), rt::field("y2", &T::y2), rt::field("l", &T::l), rt::field("t", &T::t), \
      rt::field("r", &T::r), rt::field("b", &T::b), rt::field("dark", &T::dark)

namespace {
// Room files name a wall's image ("bck_wall", "bck_wall_city" or a texture
// table name such as "txt_stone"); a number is a texture handle as it stands.
rt::Field wall_image_field() {
  rt::Field f = rt::field("my_wall", &obj_wall::my_wall);
  // The original setter is copied before f.set is replaced, and the lambda holds it by value,
  // since f itself goes out of scope.
  auto numeric = f.set;
  f.set = [numeric](rt::Entity& e, const rt::FieldValue& v) {
    if (!v.is_text) return numeric(e, v);
    texture t = -1;
    if (v.str == "bck_wall" || v.str == "bck_wall_city") {
      // Loading first means the handles are valid even if no world setup entity has been created
      // yet.
      world_load_images();
      t = v.str == "bck_wall" ? world_flags().bck_wall : world_flags().bck_wall_city;
    } else if (const texture* g = global_texture_by_name(v.str)) {
      t = *g;
    } else {
      // An unknown name is reported to the caller and leaves my_wall as it was.
      return false;
    }
    static_cast<obj_wall&>(e).my_wall = t;
    return true;
  };
  return f;
}
}  // namespace

RT_TYPE(obj_wall, obj_par_wall,
        {.mask = rt::Mask::sized(32, 32),
         .fields = {WALL_FIELDS(obj_wall), rt::field("z2", &obj_wall::z2), wall_image_field(),
                    rt::field("my_hedge", &obj_wall::my_hedge)}});
RT_TYPE(obj_wall_hole, obj_par_wall,
        {.mask = rt::Mask::sized(32, 32), .fields = {WALL_FIELDS(obj_wall_hole)}});
RT_TYPE(obj_invisible_wall, obj_par_wall,
        {.mask = rt::Mask::sized(32, 32),
         .fields = {rt::field("x2", &obj_invisible_wall::x2),
                    rt::field("y2", &obj_invisible_wall::y2),
                    rt::field("z2", &obj_invisible_wall::z2),
                    rt::field("shadows", &obj_invisible_wall::shadows)},
         .visible = false});
RT_TYPE(obj_rect_shadow, rt::Entity,
        {.fields = {rt::field("x2", &obj_rect_shadow::x2), rt::field("y2", &obj_rect_shadow::y2),
                    rt::field("z2", &obj_rect_shadow::z2)},
         .visible = false});
