#pragma once
// The renderer: a window with a GL 3.3 core context, or the null backend
// that only records what was drawn (tests, model_dump, headless runs).
//
// World frame: x right, y down, z up. A triangle's front is the side toward
// which (p1 - p0) x (p2 - p0) points; with culling on, faces whose front
// looks away from the eye are not drawn, under the room camera and under
// the overlay projection alike.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/render/matrix.hpp"
#include "runtime/render/mesh.hpp"

namespace rt::render {

struct InitOptions {
  int width = 1280;
  int height = 720;
  bool visible = false;  // hidden windows serve tests and screenshots
  const char* title = "Pobbel the Mottlepuff";
  // Consecutive model draws that share their state go to GL together when
  // the GL allows; off, each is its own GL draw (to compare the two).
  bool batch_models = true;
  // The game's programs on the renderer's vertex stage share one build of
  // it where the GL allows (separate program stages), so a software GL
  // builds their vertex code once; off, each program has its own (to
  // compare the two).
  bool share_vertex_stage = true;
  // Child processes fill the GL's code cache with the rooms' drawing states
  // while the game starts (see warmup.hpp); the game and the simulator ask
  // for it.
  bool warm_up = false;
};

// Opens the window and the GL 3.3 context. On failure returns false and
// says why in `error`; the renderer stays on the null backend.
bool init(const InitOptions& opt, std::string* error);
void shutdown();
// True while the GL backend is up.
bool gl_active();
// Shows a message box (when a display is there) and prints to stderr.
void report_fatal(const std::string& message);

int window_width();
int window_height();
void window_resize(int w, int h);
// Fullscreen on the desktop's own mode, or back to the window. Without a
// window the state is only remembered.
bool window_fullscreen();
void window_set_fullscreen(bool on);

// --- frame -------------------------------------------------------------
// Sets the viewport to the current target and clears colour and depth.
void clear(uint32_t colour_bgr, double alpha);
void clear_depth();
void present();
// Waits until every draw so far has reached the picture (benchmarks).
void finish();
// Sends what was drawn so far to the GL, which starts drawing it (a
// software GL on its threads) while the next draws are set up.
void hand_over();
void set_viewport(int x, int y, int w, int h);

// --- frame passes (the step loop calls these) --------------------------------
// Before the first draw phase: clears the draw log and the picture; the
// world is drawn into the world image when it is on, else into the window.
void frame_begin();
// Before the overlay passes: the window, the identity transform, the
// overlay projection of the overlay size, no depth test (restored at the
// next frame_begin).
void overlay_begin();
// The logical screen: the overlay space and the world view are w by h and
// are shown fitted into the window, centred, keeping their shape.
void set_screen_size(int w, int h);
int screen_width();
int screen_height();
// The off-screen world image the screen sizing switches on while the
// window's shape is clamped; the overlay pass draws it itself.
void world_image_enable(bool on);
bool world_image_enabled();
void world_image_resize(int w, int h);
int world_image_texture();  // -1 while it is off

// --- transforms and projections ---------------------------------------
void transform_identity();
// Each operation acts after the transform so far.
void transform_add_translation(double x, double y, double z);
void transform_add_rotation_x(double deg);
void transform_add_rotation_y(double deg);
void transform_add_rotation_z(double deg);
void transform_add_scaling(double x, double y, double z);
void transform_set(const Mat4& m);
const Mat4& transform_get();
bool transform_push();  // false when the stack is full
bool transform_pop();   // false when it is empty

// The room camera: eye, target, up, vertical field of view in degrees.
void set_projection_perspective(double xfrom, double yfrom, double zfrom, double xto, double yto,
                                double zto, double xup, double yup, double zup, double fov_v,
                                double aspect, double znear, double zfar);
// The overlay projection: x right, y down over (x, y, w, h), the eye
// looking along +z; `angle` turns the view about its centre.
void set_projection_ortho(double x, double y, double w, double h, double angle);
const Mat4& projection_view();  // projection * view

// --- state --------------------------------------------------------------
void set_culling(bool on);
void set_depth_test(bool on);
void set_depth_write(bool on);
void set_alpha_test(bool on);
void set_alpha_test_ref(int ref);  // 0..255: less opaque pixels are dropped
void set_blending(bool on);
enum class BlendMode { normal, additive };
void set_blend_mode(BlendMode m);
void set_lighting(bool on);
bool lighting();
// Light i (0 or 1) shining along (dx, dy, dz) in world units.
void light_define_direction(int i, double dx, double dy, double dz, uint32_t colour_bgr);
void light_enable(int i, bool on);
void set_ambient(uint32_t colour_bgr);
void set_fog(bool on, uint32_t colour_bgr, double start, double end);
void set_draw_colour(uint32_t colour_bgr);
void set_draw_alpha(double alpha);
uint32_t draw_colour();
double draw_alpha();
void texture_set_repeat(bool on);
void texture_set_interpolation(bool on);

// --- textures -------------------------------------------------------------
// Loads a PNG. A missing or broken file is reported once (per path) and the
// handle draws as plain white. Handles are never reused; -1 is none.
int texture_load(const std::string& path);
// A texture from RGBA pixels, rows from the top.
int texture_from_pixels(const uint8_t* rgba, int w, int h);
// A white texture with this alpha, one byte a texel, kept in GL alone (no
// copy here): -1 without a GL context, and gone when the context goes, so
// its owner makes it again (font atlases).
int texture_from_alpha(const uint8_t* alpha, int w, int h);
void texture_free(int tex);
// Gives the GL now what the texture's first draw would (one loaded before
// the GL was up, put away, or lost with a context), so that drawing it
// reads no file; it counts as drawn then (see textures_room_entered).
void texture_prepare(int tex);
// Filtered whatever the interpolation switch says (font atlases).
void texture_set_always_smooth(int tex, bool on);
bool texture_exists(int tex);
// Textures loaded or made and not freed (render targets' pictures included).
int texture_count_alive();
int texture_width(int tex);
int texture_height(int tex);
// Textures from files are resident in the GL only while a room in reach
// draws them: the room on screen and the one before it (a texture loaded
// counts as drawn when it is loaded). One put away is read from its file
// again when next drawn.
//
// A change to `room` is coming: decodes ahead, on worker threads, the
// textures it drew on its last visit that the GL does not hold, or on a
// first visit those of the files `first_visit` names (paths as loaded).
void textures_room_ahead(int room, const std::vector<std::string>& first_visit);
// Puts in the GL those of them whose images the workers have decoded so
// far; the others stay listed. The renderer calls it as it presents a
// frame, so that the room's first frame finds them there.
void textures_upload_ahead();
// A room is entered: the one left is the one before it now.
void textures_room_entered(int room);
// The files of the textures the room on screen has drawn (or loaded) so far.
std::vector<std::string> textures_drawn_files();
// Puts away the textures neither the room on screen nor the one before it
// has drawn. Called once a room's first frames are drawn.
void textures_put_away_unreached();
// Whether the GL holds the texture's picture now.
bool texture_resident(int tex);

// --- render targets -------------------------------------------------------
// Made cleared to transparent. A target lost with the context is rebuilt
// (empty) the next time it is set or used. Without `depth` it has a colour
// buffer alone: flat pictures drawn with the depth test off (shadow maps).
int target_create(int w, int h, bool depth = true);
// A colour-only target that keeps alpha alone, a quarter of the memory:
// drawing stores the fragment's red there (so draw with a program that
// writes its alpha into red), clearing stores the clear's alpha; sampled
// and read back it shows (0, 0, 0, alpha).
int target_create_alpha(int w, int h);
void target_free(int id);
bool target_exists(int id);
int target_width(int id);
int target_height(int id);
// Draws go to the target until target_reset; false when it does not exist.
bool target_set(int id);
void target_reset();
// The texture handle that shows the target's picture.
int target_texture(int id);

// --- shader programs ---------------------------------------------------------
// Game programs see the renderer's vertex attributes (0 position, 1 colour,
// 2 texture coordinate, 3 normal, 4 tint) and may read any of its uniforms:
// u_mvp, u_world, u_normal, u_lighting, u_light_dir[2], u_light_col[2],
// u_light_on[2], u_ambient, u_draw_col, u_alpha_test, u_alpha_ref, u_fog,
// u_fog_col, u_fog_start, u_fog_end, u_eye, u_proj_view (projection * view),
// u_tex (stage 0), u_textured.
// An empty vertex source takes the renderer's own (shader_vertex_source),
// which hands v_col, v_lit_col, v_light, v_uv and v_wpos to the fragment stage.
// A program that does not compile is reported once with its log.
int shader_create(const std::string& name, const std::string& vertex, const std::string& fragment);
// A handle drawn by `base`'s GL program, with float uniforms of its own
// (`values` to begin with): programs that differ only by uniform values
// share one build, and the driver's code for each state is built once.
int shader_create_sharing(int base, const std::string& name,
                          const std::vector<std::pair<std::string, double>>& values);
bool shader_is_compiled(int id);
void shader_set(int id);  // a program that did not compile leaves the renderer's own
void shader_reset();
int shader_current();  // -1 for the renderer's own
// The caller vouches that the program's uniforms make it draw what the
// renderer's own program draws unlit: until cleared, its flat shapes go
// through that one, whose driver code the menus and text have built for
// the same states already.
void shader_set_plain(int id, bool plain);
// A float uniform by name; set on whichever program is current (nothing
// when none is). Handles are shared by all programs.
int shader_uniform(int id, const std::string& name);
void shader_set_uniform_f(int handle, double v);
double shader_uniform_value(int id, int handle);  // the last value set there
// A sampler's stage (1 and up); texture_set_stage binds a texture to it.
int shader_sampler(int id, const std::string& name);
void texture_set_stage(int stage, int tex);
const char* shader_vertex_source();

// --- immediate drawing (2D shapes, text, sprites) -----------------------
// Vertices under the current transform and projection, unlit, with their
// own colours; `tex` -1 draws untextured.
void draw_vertices(int kind, const Vertex* v, int n, int tex);

// --- read back --------------------------------------------------------------
// Pixels of the current target (or the window), rows from the top.
bool read_pixels(std::vector<uint8_t>& rgba, int& w, int& h);
bool screenshot(const std::string& path);
bool write_png(const std::string& path, const uint8_t* rgba, int w, int h);
bool read_png(const std::string& path, std::vector<uint8_t>& rgba, int& w, int& h);

// True while consecutive model draws that share their state go to GL as
// one draw (the GL backend, where the GL allows and InitOptions asks).
bool models_batched();
// True while the game's programs on the renderer's vertex stage share one
// build of it (InitOptions::share_vertex_stage, where the GL allows).
bool vertex_stage_shared();

// --- memory held, by owner (the memory benchmark) ------------------------------
// Bytes on the CPU and in GL; a software rasteriser keeps GL storage in this
// process, so both count towards its resident memory.
struct MemoryUse {
  int64_t textures = 0;  // RGBA textures: GL storage and copies kept here
  int64_t atlases = 0;   // single-channel textures (font atlases) in GL
  int64_t targets = 0;   // render targets: colour and depth
  int64_t meshes = 0;    // the mesh store, GL vertex arenas, upload and draw buffers
};
MemoryUse memory_use();

// --- what was drawn (both backends) -----------------------------------------
struct DrawnText {
  std::string text;
  double x = 0, y = 0;
  std::string font;
};
// The texts of a frame. Clearing keeps the entries and their strings, so a
// frame's texts take no memory once as many as long have been drawn before;
// it starts with room for more texts than a room draws, so that a card or a
// title showing up in play finds its lines made.
class DrawnTexts {
 public:
  DrawnTexts() : items_(kMade) {
    for (DrawnText& t : items_) t.text.reserve(text_room_), t.font.reserve(font_room_);
  }
  const DrawnText* begin() const { return items_.data(); }
  const DrawnText* end() const { return items_.data() + count_; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const DrawnText& operator[](std::size_t i) const { return items_[i]; }
  void clear() { count_ = 0; }
  void add(std::string_view text, double x, double y, std::string_view font) {
    if (count_ == items_.size()) {
      items_.emplace_back();
      items_.back().text.reserve(text_room_);
      items_.back().font.reserve(font_room_);
    }
    DrawnText& t = items_[count_++];
    t.text.assign(text);
    t.x = x, t.y = y;
    t.font.assign(font);
  }
  // Every entry, made or to be made, holds a text of `text` letters in a
  // font of a `font`-letter name without growing.
  void reserve(std::size_t text, std::size_t font) {
    if (text <= text_room_ && font <= font_room_) return;
    text_room_ = std::max(text_room_, text), font_room_ = std::max(font_room_, font);
    for (DrawnText& t : items_) t.text.reserve(text_room_), t.font.reserve(font_room_);
  }

 private:
  static constexpr std::size_t kMade = 256;
  std::vector<DrawnText> items_;
  std::size_t count_ = 0;
  std::size_t text_room_ = 48, font_room_ = 32;
};
struct DrawLog {
  int model_draws = 0;     // frozen buffers and legacy meshes
  int model_gl_draws = 0;  // the GL draws they went out in (GL backend)
  int vertex_draws = 0;    // immediate shapes, images and text runs
  DrawnTexts texts;
};
const DrawLog& draw_log();
void draw_log_clear();
void draw_log_text(std::string_view text, double x, double y, std::string_view font);
// Room in the log for texts this long in a font of a name this long.
void draw_log_reserve(std::size_t text, std::size_t font);

}  // namespace rt::render
