#include "presentation/shadows.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "runtime/render/warmup.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "runtime/data_dir.hpp"
#include "engine/quads.hpp"
#include "engine/render_state.hpp"
#include "engine/shaders.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "world/breakables.hpp"
#include "world/coin.hpp"
#include "world/collectable.hpp"
#include "world/couch.hpp"
#include "world/decor.hpp"
#include "world/fire.hpp"
#include "world/gate.hpp"
#include "world/obstacles.hpp"
#include "world/scroll.hpp"
#include "world/switch.hpp"
#include "world/walls.hpp"

namespace r = rt::render;

// Right after the ground pieces (depth 900), before everything standing on them.
RT_TYPE(obj_shadows, obj_par_contr,
        {.fields = {rt::field("surface_made", &obj_shadows::surface_made)}, .depth = 800});

namespace {

// ---- other families, found by name ------------------------------------------

const rt::TypeInfo* type_named(const char* name) {
  return rt::type_by_name(name);
}

template <class F>
void each_named(const char* type, F&& f) {
  if (const rt::TypeInfo* t = type_named(type)) rt::world().each(t, f);
}

// ---- shadow images ----------------------------------------------------------

struct Image {
  int tex = -1;
  double w = 0, h = 0, ox = 0, oy = 0;
};

std::string asset_path(const std::string& rel) {
  return rt::data_path("assets/") + rel;
}

const std::map<std::string, std::pair<double, double>>& origins() {
  static const std::map<std::string, std::pair<double, double>> table = [] {
    std::map<std::string, std::pair<double, double>> t;
    for (const std::string& line : rt::read_data_lines("assets/textures/origins.txt")) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream ls(line);
      std::string name;
      double x, y;
      if (ls >> name >> x >> y) t[name] = {x, y};
    }
    return t;
  }();
  return table;
}

const Image& image(const std::string& name) {
  static std::map<std::string, Image> cache;
  auto it = cache.find(name);
  if (it != cache.end() && r::texture_exists(it->second.tex)) return it->second;
  Image im;
  im.tex = r::texture_load(asset_path("textures/" + name + "_0.png"));
  im.w = r::texture_width(im.tex);
  im.h = r::texture_height(im.tex);
  auto o = origins().find(name);
  if (o != origins().end()) {
    im.ox = o->second.first;
    im.oy = o->second.second;
  } else {
    im.ox = im.w / 2;
    im.oy = im.h / 2;
  }
  return cache[name] = im;
}

// Every image the map painting draws.
constexpr const char* kCasterImages[] = {
    "spr_sdw_cattail",   "spr_sdw_trimmed_tree", "spr_sdw_bush",
    "spr_sdw_palm_tree", "spr_sdw_asian_building", "spr_sdw_round_rect",
    "spr_sdw_bomb_pile", "spr_sdw_pine_tree",    "spr_sdw_tree",
    "spr_sdw_birch_tree", "spr_sdw_wind_mill",   "spr_sdw_obelisk"};

r::Vertex vert(double x, double y, uint32_t colour, double alpha, double u = 0, double v = 0) {
  r::Vertex p;
  p.x = static_cast<float>(x);
  p.y = static_cast<float>(y);
  p.u = static_cast<float>(u);
  p.v = static_cast<float>(v);
  p.r = colour & 0xFF;
  p.g = (colour >> 8) & 0xFF;
  p.b = (colour >> 16) & 0xFF;
  p.a = static_cast<uint8_t>(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5);
  return p;
}

uint32_t ink() {
  return r::draw_colour();
}

// What the map painting asks for, gathered before anything is drawn, so that
// the map can be sized to it and each run of draws that share a texture and
// a blend goes to the GL as one draw.
struct PaintRun {
  int tex;
  bool blended;
  size_t first, count;
};
std::vector<r::Vertex> paint_vertices;
std::vector<PaintRun> paint_runs;
bool paint_blended = false;

void paint_triangles(const r::Vertex* v, size_t n, int tex) {
  if (n == 0) return;
  if (paint_runs.empty() || paint_runs.back().tex != tex ||
      paint_runs.back().blended != paint_blended)
    paint_runs.push_back({tex, paint_blended, paint_vertices.size(), 0});
  paint_vertices.insert(paint_vertices.end(), v, v + n);
  paint_runs.back().count += n;
}

// An image about its origin at (x, y), scaled, turned counterclockwise on
// the screen by `angle` degrees.
void paint_image(const Image& im, double x, double y, double xs, double ys, double angle,
                 bool own_colours = false) {
  const double a = angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
  auto at = [&](double px, double py, double u, double v) {
    const double lx = (px - im.ox) * xs, ly = (py - im.oy) * ys;
    // y grows downward, so a counterclockwise turn on screen is this.
    return vert(x + lx * c + ly * s, y - lx * s + ly * c, own_colours ? 0xFFFFFF : ink(),
                r::draw_alpha(), u, v);
  };
  const r::Vertex q[6] = {at(0, 0, 0, 0), at(im.w, im.h, 1, 1), at(im.w, 0, 1, 0),
                          at(0, 0, 0, 0), at(0, im.h, 0, 1),    at(im.w, im.h, 1, 1)};
  paint_triangles(q, 6, im.tex);
}

// A triangle strip as a list.
void paint_strip(const std::vector<std::pair<double, double>>& pts) {
  r::Vertex v[3];
  for (size_t i = 0; i + 2 < pts.size(); ++i) {
    for (size_t k = 0; k < 3; ++k)
      v[k] = vert(pts[i + k].first, pts[i + k].second, ink(), r::draw_alpha());
    paint_triangles(v, 3, -1);
  }
}

void box_strip(double x, double y, double x2, double y2, double z2) {
  paint_strip({{x, y2}, {x - z2, y2 - z2}, {x, y}, {x - z2, y - z2}, {x2, y}, {x2 - z2, y - z2}});
}

// A box caster: its corners and height, as walls and shadow boxes carry them.
template <class Box>
void wall_shadow(const Box& e) {
  box_strip(e.x, e.y, e.x2, e.y2, e.z2);
}

void turned_image(const char* type, const char* img) {
  each_named(type, [&](rt::Entity& e) {
    paint_image(image(img), e.x, e.y, e.image_xscale, e.image_yscale, 45);
  });
}

// The square the map covers in the world, as the sheet lays it: two units
// a texel in large rooms. The map starts there and reaches as far as its
// casters do.
double units_per_texel() {
  return global.is_large_room == 1 ? 2 : 1;
}
double sheet_from() {
  return global.is_large_room == 1 ? -511.6 : -255.9;
}
int map_texels = shadow_map_size;
double sheet_side() {
  return units_per_texel() * map_texels;
}

// True from the draw-begin that folded the sheet into the ground to the
// shadow entity's draw, which then lays no sheet of its own.
bool sheet_folded = false;
bool fold_allowed = true;

bool room_is(const char* name) {
  const int rm = rt::room_find(name);
  return rm >= 0 && rm == rt::room();
}

// ---- blob quads ---------------------------------------------------------------

void blob(model m, int tex, double turn, double x, double y, double z, int kind = prim_triangle_fan,
          double xs = 1, double ys = 1) {
  r::transform_identity();
  r::transform_add_scaling(xs, ys, 1);
  r::transform_add_rotation_z(turn);
  r::transform_add_translation(x, y, z);
  d3d_model_draw_2(m, kind, tex);
}

double angle_difference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The dog's body and legs darken inside the painted shadows.
const bool dog_receives = [] {
  dog_receive_shadows_hook() = [] { return scr_receive_shadows() == 1; };
  return true;
}();

}  // namespace

void shadow_images_load() {
  for (const char* name : kCasterImages) image(name);
}

void dog_blob_scale(double heading, double& xs, double& ys) {
  double t = std::abs(angle_difference(heading, 45));
  if (t > 90) t = std::abs(angle_difference(heading, 225));
  t /= 90;
  xs = 0.8 - (t - 0.5) * 0.8;
  ys = 0.8 + (t - 0.5) * 0.6;
}

void obj_shadows::create() {
  surface_made = 0;
  global.is_beach = type_named("obj_beach") && rt::world().count(type_named("obj_beach")) > 0;
  global.is_large_room =
      rt::room_width() >= large_room_size || rt::room_height() >= large_room_size;
  scr_shadow_models(*this, 0);
}

void obj_shadows::room_end() {
  scr_shadow_models(*this, 1);
}

void scr_shadow_models(obj_shadows& self, double destroy) {
  if (destroy == 1) {
    d3d_model_destroy_2(self.my_model_shadows);
    return;
  }
  d3d_model_destroy_2(self.my_model_shadows);
  const double from = sheet_from(), to = from + sheet_side();
  self.my_model_shadows = d3d_create_floor(from, from, shadow_sheet_z, to, to, shadow_sheet_z, 1, 1,
                                           0, shadow_sheet_alpha_byte / 255.0);
}

void scr_paint_static_shadows() {
  r::set_draw_colour(0);
  r::set_draw_alpha(1);
  // Plants, buildings and props that throw an image.
  each_named("obj_cattail", [](rt::Entity& e) {
    paint_image(image("spr_sdw_cattail"), e.x, e.y, e.image_xscale, e.image_yscale, 45, true);
  });
  rt::with<obj_lily_pad>([](obj_lily_pad& e) {
    const double z = e.z;
    if (z <= 6) return;
    const double half = 7 * e.image_xscale;
    Image round;
    round.tex = global.txt_sdw_round;
    round.w = round.h = 2 * half;
    round.ox = round.oy = half;
    paint_image(round, e.x - z, e.y - z, 1, 1, 0);
    r::set_draw_colour(66051);
    paint_strip(
        {{e.x, e.y}, {e.x - z, e.y - z}, {e.x + 0.5, e.y + 0.5}, {e.x - z + 0.5, e.y - z + 0.5}});
    r::set_draw_colour(0);
  });
  turned_image("obj_tree_trimmed", "spr_sdw_trimmed_tree");
  turned_image("obj_bush", "spr_sdw_bush");
  turned_image("obj_palm_tree", "spr_sdw_palm_tree");
  turned_image("obj_asian_building", "spr_sdw_asian_building");
  rt::with<obj_hay_bale>([](obj_hay_bale& e) {
    const double z = e.z;
    for (double d : {0, 6, 12, 18})
      paint_image(image("spr_sdw_round_rect"), e.x - d - z / 4, e.y - d - z / 4, e.image_xscale,
                  e.image_yscale, e.image_angle);
  });
  each_named("obj_bomb_pile", [](rt::Entity& e) {
    paint_image(image("spr_sdw_bomb_pile"), e.x - 10, e.y - 10, e.image_xscale, e.image_yscale,
                e.image_angle);
  });
  rt::with<obj_couch>([](obj_couch& e) {
    paint_image(image("spr_sdw_round_rect"), e.x - 9, e.y - 9, e.image_xscale / 0.85,
                e.image_yscale / 1.8, e.image_angle);
  });
  each_named("obj_wood_pile", [](rt::Entity& e) {
    paint_image(image("spr_sdw_round_rect"), e.x - 9, e.y - 9, e.image_xscale / 0.4, e.image_yscale,
                e.image_angle + 90);
  });
  turned_image("obj_pine_tree", "spr_sdw_pine_tree");
  turned_image("obj_tree", "spr_sdw_tree");
  turned_image("obj_birch_tree", "spr_sdw_birch_tree");
  turned_image("obj_wind_mill", "spr_sdw_wind_mill");
  // Boxes: their left and top edges swept by their height.
  if (room_is("rm_level_40") || room_is("rm_level_47")) {
    paint_blended = true;
    r::set_draw_alpha(0.75);
    rt::with<obj_invisible_wall>([](obj_invisible_wall& e) {
      const double x2 = e.x2, y2 = e.y2;
      paint_strip({{e.x, e.y}, {e.x, y2}, {x2, y2}, {e.x, e.y}, {x2, e.y}, {x2, y2}});
    });
    r::set_draw_alpha(1);
    paint_blended = false;
  }
  rt::with<obj_wall>([](obj_wall& e) { wall_shadow(e); });
  each_named("obj_barn",
             [](rt::Entity& e) { box_strip(e.x - 80, e.y - 80, e.x + 80, e.y + 80, 110); });
  rt::with<obj_invisible_wall>([](obj_invisible_wall& e) {
    if (e.shadows == 1) wall_shadow(e);
  });
  rt::with<obj_rect_shadow>([](obj_rect_shadow& e) { wall_shadow(e); });
  each_named("obj_fan", [](rt::Entity& e) {
    if (e.image_angle == 0)
      box_strip(e.x - 11, e.y - 18, e.x + 6, e.y + 18, 30);
    else
      box_strip(e.x - 6, e.y - 18, e.x + 11, e.y + 18, 30);
  });
  rt::with<obj_wall_hole>([](obj_wall_hole& e) {
    const double x = e.x, y = e.y, x2 = e.x2, y2 = e.y2;
    paint_strip({{x2 - 24, y2 - 24},
                 {x - 24, y2 - 24},
                 {x2 - 24, y - 24},
                 {x - 24, y - 24},
                 {x - 24, y2 - 24},
                 {x - 34, y2 - 34},
                 {x - 24, y - 24},
                 {x - 34, y - 34},
                 {x2 - 24, y - 24},
                 {x2 - 34, y - 34}});
  });
  each_named("obj_sky_scraper", [](rt::Entity& e) {
    box_strip(e.x - 88 * e.image_xscale, e.y - 88 * e.image_yscale, e.x + 88 * e.image_xscale,
              e.y + 88 * e.image_yscale, 350 * e.image_xscale);
  });
  each_named("obj_small_shed", [](rt::Entity& e) {
    paint_image(image("spr_sdw_obelisk"), e.x, e.y, 2.5 * e.image_xscale, 1.7 * e.image_yscale, 45);
  });
  each_named("obj_obelisk", [](rt::Entity& e) {
    const double xs = e.image_angle == 45 ? 0.7 * e.image_xscale : e.image_xscale;
    paint_image(image("spr_sdw_obelisk"), e.x, e.y, xs, e.image_yscale, 45);
  });
  r::set_draw_colour(0xFFFFFF);
}

namespace {

// The map's painting program: the map keeps alpha alone, in its one
// channel, so the fragment's alpha goes to red. Blended, red takes 1 and the
// blend's source alpha does the rest, as the alpha channel of a colour map
// blends.
const char* const kPaintFragment = R"(#version 330 core
in vec4 v_col;
in vec2 v_uv;
uniform sampler2D u_tex;
uniform int u_textured;
uniform int u_alpha_test;
uniform float u_alpha_ref;
uniform float paint_blended;
out vec4 o_col;
void main() {
  vec4 c = v_col;
  if (u_textured == 1) c *= texture(u_tex, v_uv);
  if (u_alpha_test == 1 && floor(c.a * 255.0 + 0.5) < u_alpha_ref) discard;
  // The map keeps red alone; green and blue carry the rest of the colour
  // so that this stage reads all of it, as the renderer's own does, and the
  // GL builds one triangle set-up for both.
  o_col = vec4(paint_blended > 0.5 ? 1.0 : c.a, c.r + c.g, c.b, c.a);
}
)";

}  // namespace

void shadow_paint_warm_up() {
  r::shader_warm_up("shd_shadow_paint", "", kPaintFragment);
}

namespace {

// -1 when the map is painted as a colour picture by the renderer's own program.
int paint_program() {
  static int program = -1;
  if (program < 0 && r::gl_active())
    program = r::shader_create("shd_shadow_paint", "", kPaintFragment);
  return r::shader_is_compiled(program) ? program : -1;
}

// The map's side in texels: to the furthest caster and a texel beyond,
// within the square a map of full size covers.
int texels_needed() {
  const double scale = 1 / units_per_texel();
  double far = 0;
  for (const r::Vertex& v : paint_vertices)
    far = std::max({far, v.x * scale + 256, v.y * scale + 256});
  return std::clamp(static_cast<int>(std::ceil(far)) + 2, 1, shadow_map_size);
}

// The map's target, kept from room to room: making one takes fresh memory,
// which costs more than clearing one.
int kept_map = -1;
bool kept_alpha = false;

// A map target of at least `side` texels a side, the kept one if it will do.
int map_target(int side, bool alpha) {
  if (global.shadows >= 0 && global.shadows != kept_map) r::target_free(global.shadows);
  global.shadows = -1;
  if (r::target_exists(kept_map) &&
      (kept_alpha != alpha || r::target_width(kept_map) < side)) {
    r::target_free(kept_map);
  }
  if (!r::target_exists(kept_map)) {
    kept_map = alpha ? r::target_create_alpha(side, side) : r::target_create(side, side, false);
    kept_alpha = alpha;
  }
  return kept_map;
}

void paint_map(obj_shadows& self) {
  r::transform_identity();
  d3d_set_lighting_2(0);
  self.surface_made = 1;
  paint_vertices.clear();
  paint_runs.clear();
  paint_blended = false;
  scr_paint_static_shadows();
  const bool shaders = shader_path();
  const int program = shaders ? paint_program() : -1;
  global.shadows = map_target(texels_needed(), program >= 0);
  map_texels = r::target_width(global.shadows);
  r::target_set(global.shadows);
  if (shaders) shader_set_2(-1);
  // The state the game's own alpha switch leaves, as if the faint fill were
  // drawn blended and the casters not.
  scr_allow_alpha(1);
  scr_allow_alpha(0);
  // A faint fill that the laying's alpha test drops (the byte a fill at alpha
  // 0.008 leaves).
  r::clear(0x010101, 2.0 / 255);
  if (program >= 0) r::shader_set(program);
  const int blended_u = program >= 0 ? r::shader_uniform(program, "paint_blended") : -1;
  // Placed as a map of full size would be, so that every texel the map keeps
  // is painted as that one's is.
  r::set_viewport(0, 0, shadow_map_size, shadow_map_size);
  r::set_projection_ortho(-256, -256, shadow_map_size, shadow_map_size, 0);
  if (global.is_large_room == 1) r::transform_add_scaling(0.5, 0.5, 1);
  r::set_depth_test(false);
  r::set_culling(false);
  for (const PaintRun& run : paint_runs) {
    r::set_blending(run.blended);
    r::set_alpha_test_ref(run.blended ? 1 : 128);
    if (blended_u >= 0) r::shader_set_uniform_f(blended_u, run.blended ? 1 : 0);
    r::draw_vertices(prim_triangle_list, paint_vertices.data() + run.first,
                     static_cast<int>(run.count), run.tex);
  }
  r::set_blending(false);
  r::set_alpha_test_ref(128);
  paint_vertices.clear();
  paint_runs.clear();
  r::set_draw_colour(0xFFFFFF);
  r::set_draw_alpha(1);
  r::set_depth_test(true);
  r::set_culling(true);
  r::transform_identity();
  r::target_reset();
  if (shaders) r::shader_reset();
  global.shadows_texture = r::target_texture(global.shadows);
  scr_shadow_models(self, 0);
  if (shaders) {
    r::texture_set_stage(
        global.is_large_room == 1 ? global.u_txtShadow_big_room : global.u_txtShadow,
        global.shadows_texture);
    shader_set_2(shd_normal);
    set_shader_values();
  }
}

// Everything drawn from here to the shadow entity's draw (the ground and the
// floor pieces) darkens itself where the sheet would lie, in one pass with
// its own drawing instead of a blended sheet over the whole screen.
void fold_sheet_into_ground() {
  sheet_folded = false;
  if (!fold_allowed || !shader_path() || global.shadows < 0 || !r::target_exists(global.shadows) ||
      !r::shader_is_compiled(shd_ground))
    return;
  const int current = r::shader_current();
  r::shader_set(shd_ground);
  r::shader_set_uniform_f(r::shader_uniform(shd_ground, "ground_map_from"), sheet_from());
  r::shader_set_uniform_f(r::shader_uniform(shd_ground, "ground_map_side"), sheet_side());
  r::shader_set(current);
  shader_ground_phase(true);
  sheet_folded = true;
}

}  // namespace

void shadow_map_start() {
  const bool fresh = !r::target_exists(kept_map);
  global.shadows = map_target(shadow_map_size, true);
  if (!fresh) {
    // A restarted game's: what the last room painted goes.
    r::target_set(kept_map);
    r::clear(0, 0);
    r::target_reset();
  }
}

void shadow_map_release() {
  if (global.shadows >= 0 && global.shadows != kept_map) r::target_free(global.shadows);
  global.shadows = -1;
}

void shadows_fold_allowed(bool on) {
  fold_allowed = on;
}

void obj_shadows::draw_begin() {
  if (surface_made == 0) paint_map(*this);
  fold_sheet_into_ground();
}

void obj_shadows::draw() {
  // The ground is the frame's largest fill: the GL's threads draw it while
  // the rest of the world is sent.
  r::hand_over();
  shader_ground_phase(false);
  d3d_set_lighting_2(0);
  scr_draw_shadows(*this);
  d3d_set_lighting_2(1);
}

void scr_draw_shadows(obj_shadows& self) {
  r::set_culling(false);
  r::set_draw_alpha(0.5);
  scr_allow_alpha(1);
  r::transform_identity();
  if (global.shadows >= 0 && r::target_exists(global.shadows)) {
    if (!sheet_folded) {
      r::set_alpha_test_ref(shadow_sheet_alpha_ref);
      r::texture_set_interpolation(false);
      d3d_model_draw_2(self.my_model_shadows, prim_triangle_fan, global.shadows_texture);
    }
    // What comes after is drawn smooth, the sheet folded or not.
    r::texture_set_interpolation(true);
    r::set_alpha_test_ref(1);
  }
  sheet_folded = false;
  r::set_culling(true);

  rt::with<obj_player>([](obj_player& p) {
    if (p.z < 0) return;
    double xs, ys;
    dog_blob_scale(global.player_direction, xs, ys);
    blob(global.mod_sdw_player, global.txt_sdw_round, 45, p.x, p.y, 0, prim_triangle_fan, xs, ys);
  });
  each_named("obj_shark", [](rt::Entity& e) {
    blob(global.mod_sdw_shark, global.txt_sdw_round, e.image_angle, e.x - 16, e.y - 16, 0);
  });
  rt::with<obj_fish>([](obj_fish& e) {
    const double z = e.z;
    if (z > 0) blob(global.mod_sdw_fish, global.txt_sdw_round, e.direction, e.x - z, e.y - z, 0);
  });
  each_named("obj_car", [](rt::Entity& e) {
    blob(global.mod_sdw_car, global.txt_sdw_rect, e.image_angle, e.x - 8, e.y - 8, 0);
  });
  rt::with<obj_fire_pipe>([](obj_fire_pipe& e) {
    if (e.toggled == 1)
      blob(global.mod_sdw_fire_pipe, global.txt_sdw_rect, e.image_angle, e.x - 5, e.y - 5, 0);
  });
  each_named("obj_spike_ball", [](rt::Entity& e) {
    blob(global.mod_sdw_spike_ball, global.txt_sdw_round, 45, e.x, e.y, 0);
  });
  rt::with<obj_fence_post>([](obj_fence_post& e) {
    if (e.dark == 1 || e.light == 1) return;
    const bool side = e.side_board == 1, bottom = e.bottom_board == 1;
    int tex = global.txt_sdw_fence_post;
    double w = 16;
    if (side || bottom) {
      w = 40;
      tex = side && bottom ? global.txt_sdw_fence_boards
            : side         ? global.txt_sdw_fence_boards_side
                           : global.txt_sdw_fence_boards_bottom;
    }
    r::transform_identity();
    r::transform_add_translation(-0.5, -1, 0);
    r::transform_add_scaling(w, 40, 1);
    r::transform_add_rotation_z(45);
    r::transform_add_translation(e.x + e.bounce_x, e.y + e.bounce_y, 1.9);
    d3d_model_draw_2(global.mod_fence_post_shadow, prim_triangle_fan, tex);
  });
  rt::with<obj_rock_round>([](obj_rock_round& e) {
    if (e.z < 0) return;
    // Each rock's blob at its own small height, so overlapping ones never
    // share a depth.
    blob(global.mod_sdw_rock_round, global.txt_sdw_round, 45, e.x, e.y, 100000.0 / e.id,
         prim_triangle_fan, e.image_xscale, e.image_yscale);
  });
  rt::with<obj_collectable>([](obj_collectable& e) {
    if (e.light || e.dark) return;
    blob(e.food == food_apple ? global.mod_sdw_collectable : global.mod_sdw_collectable_2,
         global.txt_sdw_round, 45, e.x, e.y, 1.9);
  });
  each_named("obj_bomb", [](rt::Entity& e) {
    blob(global.mod_sdw_bomb, global.txt_sdw_round, 45, e.x, e.y, 0, prim_triangle_fan,
         e.image_xscale, e.image_yscale);
  });
  rt::with<obj_scroll>([](obj_scroll& e) {
    if (!e.dark) blob(global.mod_sdw_scroll, global.txt_sdw_round, 45, e.x, e.y, 0);
  });
  rt::with<obj_vase>([](obj_vase& e) {
    if (e.dark != 1) blob(global.mod_sdw_vase, global.txt_sdw_round, 45, e.x, e.y, 0);
  });
  rt::with<obj_coin>([](obj_coin& e) {
    if (!e.light && !e.dark) blob(global.mod_sdw_coin, global.txt_sdw_round, 45, e.x, e.y, 0);
  });
  rt::with<obj_switch>([](obj_switch& e) {
    if (e.dark) return;
    scr_allow_alpha(1);
    r::set_culling(false);
    blob(e.activated == 1 ? global.mod_sdw_switch_activated : global.mod_sdw_switch_deactivated,
         global.txt_sdw_switch, e.image_angle + 180 * e.activated, e.x, e.y, e.z);
    r::set_culling(true);
    scr_allow_alpha(0);
  });
  rt::with<obj_gate>([](obj_gate& e) {
    const bool along_x = e.image_angle == 0 || e.image_angle == 180;
    r::transform_identity();
    if (along_x)
      r::transform_add_rotation_x(5);
    else
      r::transform_add_rotation_y(-5);
    r::transform_add_scaling(e.image_xscale, e.image_yscale, 1);
    r::transform_add_translation(e.x - e.opened, e.y - e.opened, e.opened / 11 + e.z);
    scr_allow_alpha(1);
    d3d_model_draw_2(along_x ? global.mod_gate_shadow : global.mod_gate_shadow_v,
                     prim_triangle_list, global.txt_sdw_gate);
    scr_allow_alpha(0);
  });
  r::transform_identity();
  scr_allow_alpha(0);
  r::set_draw_alpha(1);
}

double scr_receive_shadows() {
  if (!shader_path() || global.shadows < 0 || !r::target_exists(global.shadows)) return 0;
  r::set_blending(true);
  const bool big = global.is_large_room == 1;
  int shd;
  if (global.is_beach == 1)
    shd = big ? shd_shadows_big_room_beach : shd_shadows_beach;
  else if (global.is_snowy == 1)
    shd = big ? shd_shadows_big_room_snow : shd_shadows_snow;
  else
    shd = big ? shd_shadows_big_room : shd_shadows;
  shader_set_2(shd);
  return 1;
}
