#pragma once
// Drawing for the game's own code: the draw colour, alpha, font and text
// alignment it sets and reads, text with the game's markup ("#" breaks the
// line, "\#" shows one), flat shapes, images, sprite frames, the world
// transform, projections and the render switches.
//
// Text and shapes lie at z 0 under the current transform: overlay pixels in
// the overlay passes, world units under a 3D transform.
#include <string>
#include <string_view>

namespace gfx {

// Where textures/ and fonts.txt are read (default: the source tree's assets).
void set_assets_dir(std::string dir);
const std::string& assets_dir();

// --- draw state -----------------------------------------------------------
void set_colour(double colour);  // 0xBBGGRR
double colour();
void set_alpha(double alpha);  // 0..1; also tints legacy models
double alpha();
// A font of assets/fonts.txt by its name ("fnt_medium"); -1 when unknown.
int font(std::string_view name);
void set_font(int font);
int current_font();
inline constexpr int fa_left = 0, fa_center = 1, fa_right = 2;
inline constexpr int fa_top = 0, fa_middle = 1, fa_bottom = 2;
void set_halign(int a);
void set_valign(int a);
int halign();
int valign();

// --- text -----------------------------------------------------------------
// sep -1: the font's own line distance; w -1: no wrapping.
void text(double x, double y, std::string_view s);
void text_ext(double x, double y, std::string_view s, double sep, double w);
void text_transformed(double x, double y, std::string_view s, double xscale, double yscale,
                      double angle);
void text_ext_transformed(double x, double y, std::string_view s, double sep, double w,
                          double xscale, double yscale, double angle);
double text_width(std::string_view s);
double text_height(std::string_view s);
double text_width_ext(std::string_view s, double sep, double w);
double text_height_ext(std::string_view s, double sep, double w);

// --- shapes, in the draw colour and alpha -----------------------------------
void rectangle(double x1, double y1, double x2, double y2, bool outline);
void round_rectangle(double x1, double y1, double x2, double y2, double radius, bool outline);
void triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline);
void circle(double x, double y, double r, bool outline);
void line(double x1, double y1, double x2, double y2, double width = 1);

// --- images -------------------------------------------------------------------
// assets/textures/NAME.png, loaded once ("txt_coin", "bck_cursor").
int texture(std::string_view name);
// Frame n of a sprite: assets/textures/spr_NAME_n.png.
int sprite_frame(std::string_view sprite, int frame);
// An image with its top-left corner at (x, y), tinted by `colour`.
void image(int tex, double x, double y, double xscale = 1, double yscale = 1, double angle = 0,
           double colour = 16777215, double alpha = 1);
void image_stretched(int tex, double x, double y, double w, double h, double colour = 16777215,
                     double alpha = 1);
// A sprite frame placed by its centre.
void sprite(std::string_view sprite, int frame, double x, double y, double xscale = 1,
            double yscale = 1, double angle = 0, double colour = 16777215, double alpha = 1);

// --- transform, projections and switches --------------------------------------
void transform_identity();
void transform_translate(double x, double y, double z);
// Positive turns go counterclockwise as the game counts angles (about z:
// +x toward -y).
void transform_rotate_x(double deg);
void transform_rotate_y(double deg);
void transform_rotate_z(double deg);
void transform_scale(double x, double y, double z);
bool transform_push();
bool transform_pop();
void projection_perspective(double xfrom, double yfrom, double zfrom, double xto, double yto,
                            double zto, double xup, double yup, double zup, double fov_v,
                            double aspect, double znear, double zfar);
void projection_overlay(double x, double y, double w, double h, double angle = 0);
void set_culling(bool on);
void set_depth_test(bool on);
void set_depth_write(bool on);
void set_blend_additive(bool on);
void set_alpha_test(bool on);
void set_texture_repeat(bool on);
void set_texture_interpolation(bool on);
void light_direction(int light, double dx, double dy, double dz, double colour);
void light_enable(int light, bool on);
void set_fog(bool on, double colour, double start, double end);

}  // namespace gfx
