/*
 * Gives the game its drawing calls on top of rt::render. Colour and alpha live in the renderer,
 * while the current font, the alignment and the name-to-handle caches live in one DrawState here.
 * Text and shapes take the colour and alpha in force at the moment of the call; images and sprites
 * are given their own. Fonts and textures load on first use by name, and the result is kept for
 * later calls.
 */
#include "engine/draw.hpp"

#include <fstream>
#include <map>
#include <sstream>

#include "runtime/data_dir.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/shapes.hpp"

namespace rr = rt::render;

namespace gfx {
namespace {

// The maps use std::less<> so that a string_view can be looked up without building a string first.
struct DrawState {
  std::string assets = rt::data_path("assets");
  int font = -1;
  int halign = fa_left, valign = fa_top;
  std::map<std::string, int, std::less<>> fonts;
  std::map<std::string, int, std::less<>> textures;
  bool fonts_read = false;
  std::map<std::string, std::pair<std::string, int>, std::less<>> font_table;
};

// Built on first use, so rt::data_path is not asked before something here is needed.
DrawState& st() {
  static DrawState s;
  return s;
}

// Keeps the low 24 bits. The step through long long matters for negative values, whose direct
// conversion from double to unsigned is undefined: -1 becomes 0xFFFFFF.
uint32_t bgr(double c) {
  return static_cast<uint32_t>(static_cast<long long>(c)) & 0xFFFFFF;
}

rr::Paint paint() {
  return {rr::draw_colour(), rr::draw_alpha()};
}

void read_font_table() {
  DrawState& s = st();
  if (s.fonts_read) return;
  // Set before reading, so a missing fonts.txt leaves an empty table and is not tried again until
  // set_assets_dir clears the flag.
  s.fonts_read = true;
  std::ifstream in(s.assets + "/fonts.txt");
  std::stringstream text;
  text << in.rdbuf();
  for (const rr::FontTableEntry& e : rr::parse_font_table(text.str()))
    s.font_table[e.name] = {e.file, e.size};
}

// Gathers the alignment, colour and alpha in force now. Any alignment value other than the ones
// tested falls back to left or top.
rr::TextStyle style(double sep, double w, double xs, double ys, double angle) {
  rr::TextStyle t;
  t.halign = st().halign == fa_center  ? rr::HAlign::centre
             : st().halign == fa_right ? rr::HAlign::right
                                       : rr::HAlign::left;
  t.valign = st().valign == fa_middle   ? rr::VAlign::middle
             : st().valign == fa_bottom ? rr::VAlign::bottom
                                        : rr::VAlign::top;
  t.sep = sep, t.width = w, t.xscale = xs, t.yscale = ys, t.angle = angle;
  t.colour = rr::draw_colour();
  t.alpha = rr::draw_alpha();
  return t;
}

}  // namespace

// Drops the font table, so the next font name not yet cached reads fonts.txt from the new folder.
void set_assets_dir(std::string dir) {
  DrawState& s = st();
  s.assets = std::move(dir);
  s.fonts_read = false;
  s.font_table.clear();
}
const std::string& assets_dir() {
  return st().assets;
}

void set_colour(double c) {
  rr::set_draw_colour(bgr(c));
}
// Asks the renderer, so a colour set directly through rt::render shows here too.
double colour() {
  return rr::draw_colour();
}
void set_alpha(double a) {
  rr::set_draw_alpha(a);
}
double alpha() {
  return rr::draw_alpha();
}

// Looks in the cache, then in the font table for the file and size, then loads from the system
// font folder. An unknown name gives -1.
int font(std::string_view name) {
  DrawState& s = st();
  auto it = s.fonts.find(name);
  if (it != s.fonts.end()) return it->second;
  read_font_table();
  int f = -1;
  auto row = s.font_table.find(name);
  if (row != s.font_table.end())
    f = rr::font_load(rr::font_system_dir() + "/" + row->second.first, row->second.second);
  // Failures are cached as well, so a missing font costs one lookup and not one per frame.
  s.fonts.emplace(std::string(name), f);
  return f;
}
void set_font(int f) {
  st().font = f;
}
int current_font() {
  return st().font;
}
void set_halign(int a) {
  st().halign = a;
}
void set_valign(int a) {
  st().valign = a;
}
int halign() {
  return st().halign;
}
int valign() {
  return st().valign;
}

// The other text calls also end in text_ext_transformed; -1 for sep and w stands for no spacing or
// width given, and 1, 1, 0 for no scaling or turning.
void text(double x, double y, std::string_view s) {
  text_ext_transformed(x, y, s, -1, -1, 1, 1, 0);
}
void text_ext(double x, double y, std::string_view s, double sep, double w) {
  text_ext_transformed(x, y, s, sep, w, 1, 1, 0);
}
void text_transformed(double x, double y, std::string_view s, double xs, double ys, double angle) {
  text_ext_transformed(x, y, s, -1, -1, xs, ys, angle);
}
void text_ext_transformed(double x, double y, std::string_view s, double sep, double w, double xs,
                          double ys, double angle) {
  rr::text_draw(st().font, x, y, s, style(sep, w, xs, ys, angle));
}
// Measures with the current font and takes no scale, so a caller that draws with text_transformed
// must multiply by xs itself.
double text_width(std::string_view s) {
  return rr::text_width(st().font, s);
}
double text_height(std::string_view s) {
  return rr::text_height(st().font, s);
}
// Pass the same sep and w as to text_ext, or the measured size will not match the drawn text.
double text_width_ext(std::string_view s, double sep, double w) {
  return rr::text_width(st().font, s, sep, w);
}
double text_height_ext(std::string_view s, double sep, double w) {
  return rr::text_height(st().font, s, sep, w);
}

// Shapes have no colour argument: paint() reads the current colour and alpha, so set those first.
void rectangle(double x1, double y1, double x2, double y2, bool outline) {
  rr::shape_rectangle(x1, y1, x2, y2, outline, paint());
}
void round_rectangle(double x1, double y1, double x2, double y2, double radius, bool outline) {
  rr::shape_round_rectangle(x1, y1, x2, y2, radius, outline, paint());
}
void triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline) {
  rr::shape_triangle(x1, y1, x2, y2, x3, y3, outline, paint());
}
void circle(double x, double y, double r, bool outline) {
  rr::shape_circle(x, y, r, outline, paint());
}
void line(double x1, double y1, double x2, double y2, double width) {
  rr::shape_line(x1, y1, x2, y2, width, paint());
}

// Whatever texture_load returns is cached under the name, so a changed file is not read again. The
// name has no folder or extension: "tree_0" becomes textures/tree_0.png under the assets folder.
int texture(std::string_view name) {
  DrawState& s = st();
  auto it = s.textures.find(name);
  if (it != s.textures.end()) return it->second;
  int t = rr::texture_load(s.assets + "/textures/" + std::string(name) + ".png");
  s.textures.emplace(std::string(name), t);
  return t;
}

// Each frame is a texture of its own: "tree" and 2 give "tree_2". The frame is not wrapped or
// checked against a count.
int sprite_frame(std::string_view sprite, int frame) {
  return texture(std::string(sprite) + "_" + std::to_string(frame));
}

// The origin is 0, 0, so x, y is the image's own corner, unlike sprite, which is placed by its
// middle.
void image(int tex, double x, double y, double xs, double ys, double angle, double c, double a) {
  rr::image_draw(tex, x, y, 0, 0, xs, ys, angle, {bgr(c), a});
}
void image_stretched(int tex, double x, double y, double w, double h, double c, double a) {
  rr::image_draw_stretched(tex, x, y, w, h, {bgr(c), a});
}
void sprite(std::string_view spr, int frame, double x, double y, double xs, double ys, double angle,
            double c, double a) {
  int tex = sprite_frame(spr, frame);
  // Dividing by 2.0 keeps the half of an odd size: a texture 33 wide turns about 16.5, not 16.
  rr::image_draw(tex, x, y, rr::texture_width(tex) / 2.0, rr::texture_height(tex) / 2.0, xs, ys,
                 angle, {bgr(c), a});
}

// Call this before building a new transform: the translate, rotate and scale calls add to what is
// already there, and their order changes the result.
void transform_identity() {
  rr::transform_identity();
}
void transform_translate(double x, double y, double z) {
  rr::transform_add_translation(x, y, z);
}
void transform_rotate_x(double d) {
  rr::transform_add_rotation_x(d);
}
void transform_rotate_y(double d) {
  rr::transform_add_rotation_y(d);
}
void transform_rotate_z(double d) {
  rr::transform_add_rotation_z(d);
}
void transform_scale(double x, double y, double z) {
  rr::transform_add_scaling(x, y, z);
}
bool transform_push() {
  return rr::transform_push();
}
bool transform_pop() {
  return rr::transform_pop();
}
void projection_perspective(double xf, double yf, double zf, double xt, double yt, double zt,
                            double xu, double yu, double zu, double fov, double aspect, double zn,
                            double zfar) {
  rr::set_projection_perspective(xf, yf, zf, xt, yt, zt, xu, yu, zu, fov, aspect, zn, zfar);
}
void projection_overlay(double x, double y, double w, double h, double angle) {
  rr::set_projection_ortho(x, y, w, h, angle);
}
void set_culling(bool on) {
  rr::set_culling(on);
}
void set_depth_test(bool on) {
  rr::set_depth_test(on);
}
void set_depth_write(bool on) {
  rr::set_depth_write(on);
}
void set_blend_additive(bool on) {
  // Turning additive off sets normal blending, whatever mode was in force before.
  rr::set_blend_mode(on ? rr::BlendMode::additive : rr::BlendMode::normal);
}
void set_alpha_test(bool on) {
  rr::set_alpha_test(on);
}
void set_texture_repeat(bool on) {
  rr::texture_set_repeat(on);
}
void set_texture_interpolation(bool on) {
  rr::texture_set_interpolation(on);
}
void light_direction(int light, double dx, double dy, double dz, double c) {
  rr::light_define_direction(light, dx, dy, dz, bgr(c));
}
void light_enable(int light, bool on) {
  rr::light_enable(light, on);
}
// The colour goes through bgr like the others, so bits above the low 24 are dropped here as well.
void set_fog(bool on, double c, double start, double end) {
  rr::set_fog(on, bgr(c), start, end);
}

}  // namespace gfx
