// Render targets, the logical screen fitted into the window, the frame
// passes that choose where drawing goes, and reading pictures back.
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/render/renderer_internal.hpp"
#include "runtime/render/warmup.hpp"

namespace rt::render::backend {

// Each target is a slot in s.targets paired with a slot in s.textures, and s.current_target names
// the one drawn into, with -1 for the window. Functions that change that choice call flush_models
// first, then bind_current_framebuffer turns the number into a GL framebuffer and viewport. A
// target made while the GL is not active is built when first bound. Handles are indices: freeing
// clears a slot and make_target only appends, so an old handle stays dead, but a Target pointer
// may dangle once another target is made.
Target* live_target(int id) {
  State& s = S();
  if (id < 0 || id >= static_cast<int>(s.targets.size())) return nullptr;
  Target& t = s.targets[id];
  return t.alive ? &t : nullptr;
}

// Leaves the new framebuffer bound and the viewport at the target's size, so its callers bind
// again afterwards.
void build_target(Target& t) {
  Texture* tex = live_texture(t.tex);
  if (!tex) return;
  // With neither pixels nor a path, upload_texture hands the GL a null pointer: storage is made,
  // its contents undefined until the clear below.
  tex->pixels.clear();
  if (t.alpha_only) {
    if (!tex->id) glGenTextures(1, &tex->id);
    glBindTexture(GL_TEXTURE_2D, tex->id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.w, t.h, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
    // Sampling gives black with the stored byte as alpha: 128 reads as (0, 0, 0, 128/255).
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // The binding changed behind the renderer's record of it, so the record is made to match no
    // texture.
    for (GLuint& c : S().gl.tex) c = ~0u;
  } else {
    upload_texture(*tex);
  }
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->id, 0);
  if (t.has_depth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.w, t.h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
  }
  glViewport(0, 0, t.w, t.h);
  glClearColor(0, 0, 0, 0);
  glClearDepth(1);
  // glClear leaves depth alone while the depth mask is off; the cached mask is then set to agree.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  S().gl.depth_mask = 1;
}

// The part of the window that shows the logical screen, in GL's window
// coordinates: fitted and centred, keeping the screen's shape.
void screen_box(int& x, int& y, int& w, int& h) {
  State& s = S();
  x = 0, y = 0, w = s.win_w, h = s.win_h;
  if (s.screen_w <= 0 || s.screen_h <= 0) return;
  double sw = s.screen_w, sh = s.screen_h;
  // The smaller ratio wins: a 320x240 screen in a 1280x720 window gives min(4, 3) = 3, so a
  // 960x720 box at x = 160, y = 0.
  double k = std::min(s.win_w / sw, s.win_h / sh);
  w = std::max(1, static_cast<int>(std::lround(sw * k)));
  h = std::max(1, static_cast<int>(std::lround(sh * k)));
  x = (s.win_w - w) / 2;
  y = (s.win_h - h) / 2;
}

void bind_current_framebuffer() {
  State& s = S();
  Target* t = live_target(s.current_target);
  if (t && !t->fbo) build_target(*t);
  if (t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glViewport(0, 0, t->w, t->h);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int x, y, w, h;
    screen_box(x, y, w, h);
    glViewport(x, y, w, h);
  }
}

}  // namespace rt::render::backend

namespace rt::render {
using namespace backend;

// --- frame passes ----------------------------------------------------------------

void frame_begin() {
  flush_models();
  State& s = S();
  draw_log_clear();
  // An overlay still open from the last frame ends here, and the depth test it switched off gets
  // its saved value back.
  if (s.in_overlay) s.depth_test = s.saved_depth_test;
  s.in_overlay = false;
  if (!gl_active()) return;
  // Black bars round a screen of another shape than the window.
  s.current_target = -1;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, s.win_w, s.win_h);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  s.gl.depth_mask = 1;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (s.world_image && live_target(s.world_target)) s.current_target = s.world_target;
  clear(0x000000, 1);
}

void overlay_begin() {
  flush_models();
  State& s = S();
  // Saved on the first call only; a second would save the false set below, and frame_begin would
  // restore that.
  if (!s.in_overlay) s.saved_depth_test = s.depth_test;
  s.in_overlay = true;
  s.depth_test = false;
  s.world = Mat4{};
  s.current_target = -1;
  if (gl_active()) bind_current_framebuffer();
  // Sized in logical units, so overlay coordinates do not depend on the window's size.
  set_projection_ortho(0, 0, screen_width(), screen_height(), 0);
}

void set_screen_size(int w, int h) {
  flush_models();
  State& s = S();
  s.screen_w = std::max(1, w);
  s.screen_h = std::max(1, h);
  // The viewport comes from screen_box, which has just changed.
  if (gl_active()) bind_current_framebuffer();
}
int screen_width() {
  return S().screen_w > 0 ? S().screen_w : std::max(1, S().win_w);
}
int screen_height() {
  return S().screen_h > 0 ? S().screen_h : std::max(1, S().win_h);
}

void world_image_enable(bool on) {
  flush_models();
  State& s = S();
  s.world_image = on;
  // Switching off keeps the target, so switching on again finds it at its old size;
  // world_image_resize changes that.
  if (on && !live_target(s.world_target))
    s.world_target = target_create(screen_width(), screen_height());
}
bool world_image_enabled() {
  return S().world_image;
}
void world_image_resize(int w, int h) {
  flush_models();
  State& s = S();
  w = std::max(1, w), h = std::max(1, h);
  Target* t = live_target(s.world_target);
  if (t && t->w == w && t->h == h) return;
  // Noted before target_free, which sends drawing back to the window. The new target has another
  // handle and another texture, so a number from world_image_texture must be asked for again.
  bool drawing_into = s.current_target == s.world_target && t;
  if (t) target_free(s.world_target);
  s.world_target = target_create(w, h);
  if (drawing_into) target_set(s.world_target);
}
int world_image_texture() {
  State& s = S();
  return s.world_image ? target_texture(s.world_target) : -1;
}

// --- render targets --------------------------------------------------------------

namespace {
int make_target(int w, int h, bool depth, bool alpha_only) {
  flush_models();
  State& s = S();
  Target t;
  t.alive = true;
  t.w = std::max(1, w), t.h = std::max(1, h);
  t.has_depth = depth;
  t.alpha_only = alpha_only;
  Texture tex;
  tex.alive = true;
  tex.w = t.w, tex.h = t.h;
  // The index this target is about to get. With 2 targets and 5 textures, the texture notes target
  // 2 and the target notes texture 5. A texture with an owner is refused by texture_free.
  tex.target = static_cast<int>(s.targets.size());
  s.textures.push_back(std::move(tex));
  t.tex = static_cast<int>(s.textures.size()) - 1;
  s.targets.push_back(t);
  int id = static_cast<int>(s.targets.size()) - 1;
  if (gl_active()) {
    build_target(s.targets[id]);
    bind_current_framebuffer();
  }
  return id;
}
}  // namespace

int target_create(int w, int h, bool depth) {
  return make_target(w, h, depth, false);
}

int target_create_alpha(int w, int h) {
  return make_target(w, h, false, true);
}

void target_free(int id) {
  flush_models();
  State& s = S();
  Target* t = live_target(id);
  if (!t) return;
  if (gl_active()) {
    if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
    if (t->depth) glDeleteRenderbuffers(1, &t->depth);
  }
  Texture* tex = live_texture(t->tex);
  if (tex) {
    if (tex->id && gl_active()) glDeleteTextures(1, &tex->id);
    *tex = Texture{};
  }
  *t = Target{};
  // Deleting the bound framebuffer drops GL back to the window's but keeps the target's viewport,
  // so the window's box is set again.
  if (s.current_target == id) {
    s.current_target = -1;
    if (gl_active()) bind_current_framebuffer();
  }
}

bool target_exists(int id) {
  return live_target(id) != nullptr;
}
int target_width(int id) {
  Target* t = live_target(id);
  return t ? t->w : 0;
}
int target_height(int id) {
  Target* t = live_target(id);
  return t ? t->h : 0;
}

bool target_set(int id) {
  flush_models();
  // A dead handle leaves drawing where it was.
  if (!live_target(id)) return false;
  S().current_target = id;
  if (gl_active()) bind_current_framebuffer();
  return true;
}

void target_reset() {
  flush_models();
  S().current_target = -1;
  if (!gl_active()) return;
  bind_current_framebuffer();
  // A draw that reads the target will wait for the GL to finish it.
  warm_up_while_drawing();
}

int target_texture(int id) {
  Target* t = live_target(id);
  return t ? t->tex : -1;
}

// --- read back -------------------------------------------------------------------------

bool read_pixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  flush_models();
  State& s = S();
  if (!gl_active()) return false;
  Target* t = live_target(s.current_target);
  // For the window this is all of it, black bars included, not just the box of the logical screen.
  w = t ? t->w : s.win_w;
  h = t ? t->h : s.win_h;
  bind_current_framebuffer();
  rgba.resize(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Reading back ignores the swizzle: a stored 128 arrives as (128, 0, 0, 255) and becomes (0, 0,
  // 0, 128), as a draw would sample it.
  if (t && t->alpha_only)
    for (size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i + 3] = rgba[i];
      rgba[i] = 0;
    }
  if (t) return true;  // targets are stored from the top already
  // The window's rows run from the bottom.
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  // Rows are swapped in pairs; of 5 rows, 0 and 4, then 1 and 3, and row 2 stays.
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * w * 4;
    uint8_t* b = rgba.data() + static_cast<size_t>(h - 1 - y) * w * 4;
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
  return true;
}

// Takes whatever is being drawn into now; a target's picture keeps its alpha.
bool screenshot(const std::string& path) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!read_pixels(px, w, h)) return false;
  // The window shows its picture opaque.
  if (S().current_target < 0)
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return write_png(path, px.data(), w, h);
}

bool write_png(const std::string& path, const uint8_t* rgba, int w, int h) {
  // The stride of w * 4 means rows without padding, as read_pixels fills them.
  return stbi_write_png(path.c_str(), w, h, 4, rgba, w * 4) != 0;
}

bool read_png(const std::string& path, std::vector<uint8_t>& rgba, int& w, int& h) {
  int n = 0;
  // Asked for 4 channels, stb_image gives RGBA whatever the file holds; n only tells the file's
  // own count.
  uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace rt::render
