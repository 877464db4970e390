// Textures: loaded from files or made from pixels, uploaded to GL, and read
// again from their files after a lost context or once put away.
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/render/image_preload.hpp"
#include "runtime/render/renderer_internal.hpp"

namespace rt::render::backend {

namespace {
// Room visits count from 1; textures drawn in visit g_visit are on screen.
uint32_t g_visit = 1;
int g_room = -1;  // the room of visit g_visit, -1 before the first
// By room: the texture handles it drew on its earlier visits.
std::vector<std::vector<int>> g_room_textures;
// Textures whose images are decoded ahead for the room asked for, to be put
// in the GL while it draws a frame before that room's first, and the files
// decoded ahead that no texture had yet (one loaded later joins the list).
std::vector<int> g_upload_ahead;
std::unordered_set<std::string> g_ahead_files;

// A texture read from a file, so that it can be put away and read again.
bool from_file(const Texture& t) {
  return t.alive && !t.white && t.target < 0 && !t.volatile_gl && !t.path.empty();
}
}  // namespace

void texture_drawn(Texture& t) {
  t.drawn = g_visit;
}

void upload_texture(Texture& t) {
  // A texture from a file keeps no copy here once the GL has it: it is read
  // again when first drawn, or after a lost context or being put away.
  if (t.pixels.empty() && !t.path.empty()) {
    DecodedImage image;
    if (take_preloaded_image(t.path, image)) {
      if (image.w == t.w && image.h == t.h) t.pixels = std::move(image.rgba);
    } else {
      int w = 0, h = 0, n = 0;
      if (uint8_t* data = stbi_load(t.path.c_str(), &w, &h, &n, 4)) {
        if (w == t.w && h == t.h) t.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
        stbi_image_free(data);
      }
    }
    if (t.pixels.empty()) {
      // Its header read but not its pixels (or the file changed): drawn
      // white from now on, as a missing file is.
      if (S().reported_missing.insert(t.path).second)
        std::fprintf(stderr, "pobbel: texture %s could not be read; drawn white\n",
                     t.path.c_str());
      if (t.id) glDeleteTextures(1, &t.id);
      t.id = 0;
      t.white = true;
      return;
    }
  }
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t.pixels.empty() ? nullptr : t.pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  for (GLuint& c : S().gl.tex) c = ~0u;
  if (!t.path.empty()) {
    t.pixels.clear();
    t.pixels.shrink_to_fit();
  }
}

Texture* live_texture(int tex) {
  State& s = S();
  if (tex < 0 || tex >= static_cast<int>(s.textures.size())) return nullptr;
  Texture& t = s.textures[tex];
  return t.alive ? &t : nullptr;
}

}  // namespace rt::render::backend

namespace rt::render {
using namespace backend;

// --- textures ------------------------------------------------------------------

int texture_load(const std::string& path) {
  State& s = S();
  Texture t;
  t.alive = true;
  // Only the size now: the pixels are read (or taken decoded ahead) when the
  // texture is first drawn, so images nothing draws are never decoded.
  int w = 0, h = 0, n = 0;
  if (!stbi_info(path.c_str(), &w, &h, &n) || w <= 0 || h <= 0) {
    if (s.reported_missing.insert(path).second)
      std::fprintf(stderr, "pobbel: texture %s could not be read; drawn white\n", path.c_str());
    t.white = true;
  } else {
    t.w = w, t.h = h;
    t.path = path;
  }
  s.textures.push_back(std::move(t));
  const int tex = static_cast<int>(s.textures.size()) - 1;
  if (!g_ahead_files.empty() && g_ahead_files.erase(image_path_key(path))) g_upload_ahead.push_back(tex);
  return tex;
}

int texture_from_pixels(const uint8_t* rgba, int w, int h) {
  flush_models();
  State& s = S();
  Texture t;
  t.alive = true;
  t.w = std::max(1, w), t.h = std::max(1, h);
  t.pixels.assign(rgba, rgba + static_cast<size_t>(t.w) * t.h * 4);
  if (gl_active()) upload_texture(t);
  s.textures.push_back(std::move(t));
  return static_cast<int>(s.textures.size()) - 1;
}

int texture_from_alpha(const uint8_t* alpha, int w, int h) {
  flush_models();
  State& s = S();
  if (!gl_active()) return -1;
  Texture t;
  t.alive = true;
  t.volatile_gl = true;
  t.w = std::max(1, w), t.h = std::max(1, h);
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // One byte a texel, read as white with that alpha.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.w, t.h, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  for (GLuint& c : s.gl.tex) c = ~0u;
  s.textures.push_back(std::move(t));
  return static_cast<int>(s.textures.size()) - 1;
}

void texture_free(int tex) {
  flush_models();
  Texture* t = live_texture(tex);
  if (!t || t->target >= 0) return;  // a target's picture goes with the target
  if (t->id && gl_active()) glDeleteTextures(1, &t->id);
  *t = Texture{};
}

void texture_prepare(int tex) {
  Texture* t = live_texture(tex);
  if (!t || t->white || t->target >= 0) return;
  // It counts as drawn, as one loaded does: not put away before the room
  // being entered draws it.
  texture_drawn(*t);
  if (t->id || !gl_active()) return;
  flush_models();
  State& s = S();
  if (s.gl.active_unit != 0) glActiveTexture(GL_TEXTURE0), s.gl.active_unit = 0;
  upload_texture(*t);
}

void texture_set_always_smooth(int tex, bool on) {
  if (Texture* t = live_texture(tex)) change(t->smooth, on);
}

bool texture_exists(int tex) {
  return live_texture(tex) != nullptr;
}
int texture_count_alive() {
  int n = 0;
  for (const Texture& t : S().textures) n += t.alive ? 1 : 0;
  return n;
}
int texture_width(int tex) {
  Texture* t = live_texture(tex);
  return t ? t->w : 0;
}
int texture_height(int tex) {
  Texture* t = live_texture(tex);
  return t ? t->h : 0;
}

bool texture_resident(int tex) {
  Texture* t = live_texture(tex);
  return t && t->id != 0;
}

namespace {
// Notes what the room on screen drew so far, for its next visit.
void note_room_textures() {
  State& s = S();
  if (g_room < 0) return;
  if (g_room_textures.size() <= static_cast<size_t>(g_room)) g_room_textures.resize(g_room + 1);
  std::vector<int>& seen = g_room_textures[g_room];
  for (int i = 0; i < static_cast<int>(s.textures.size()); ++i)
    if (s.textures[i].drawn == g_visit && from_file(s.textures[i]) &&
        std::find(seen.begin(), seen.end(), i) == seen.end())
      seen.push_back(i);
}
}  // namespace

void textures_room_ahead(int room, const std::vector<std::string>& first_visit) {
  State& s = S();
  if (!gl_active() || room < 0) return;
  note_room_textures();
  g_upload_ahead.clear();
  g_ahead_files.clear();
  std::vector<std::string> ahead;
  if (static_cast<size_t>(room) < g_room_textures.size() && !g_room_textures[room].empty()) {
    for (int i : g_room_textures[room])
      if (i < static_cast<int>(s.textures.size()) && from_file(s.textures[i]) &&
          !s.textures[i].id) {
        ahead.push_back(s.textures[i].path);
        g_upload_ahead.push_back(i);
      }
  } else {
    std::unordered_map<std::string, int> by_path;
    for (int i = 0; i < static_cast<int>(s.textures.size()); ++i)
      if (from_file(s.textures[i])) by_path[image_path_key(s.textures[i].path)] = i;
    for (const std::string& f : first_visit) {
      auto it = by_path.find(image_path_key(f));
      if (it == by_path.end()) {
        // No texture has it yet: the room, or the one before it, loads it.
        ahead.push_back(f);
        g_ahead_files.insert(image_path_key(f));
      } else if (!s.textures[it->second].id) {
        ahead.push_back(f);
        g_upload_ahead.push_back(it->second);
      }
    }
  }
  preload_image_files(std::move(ahead));
}

void textures_upload_ahead() {
  State& s = S();
  if (g_upload_ahead.empty() || !gl_active()) return;
  // The GL draws the frame sent so far meanwhile.
  flush_models();
  glFlush();
  std::vector<int> left;
  for (int i : g_upload_ahead) {
    Texture* t = live_texture(i);
    if (!t || !from_file(*t) || t->id) continue;
    DecodedImage image;
    const Decoded d = take_decoded_image(t->path, image);
    if (d == Decoded::pending) left.push_back(i);
    // Taken but of another size (the file changed): the first draw reads it.
    if (d != Decoded::ready || image.w != t->w || image.h != t->h) continue;
    if (s.gl.active_unit != 0) glActiveTexture(GL_TEXTURE0), s.gl.active_unit = 0;
    t->pixels = std::move(image.rgba);
    upload_texture(*t);
  }
  g_upload_ahead = std::move(left);
}

void textures_room_entered(int room) {
  note_room_textures();
  ++g_visit;
  g_room = room;
}

std::vector<std::string> textures_drawn_files() {
  std::vector<std::string> out;
  for (const Texture& t : S().textures)
    if (t.drawn == g_visit && from_file(t)) out.push_back(t.path);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void textures_put_away_unreached() {
  State& s = S();
  if (!gl_active()) return;
  bool any = false;
  for (Texture& t : s.textures) {
    // Drawn in neither this visit nor the one before.
    if (!from_file(t) || !t.id || t.drawn + 1 >= g_visit) continue;
    if (!any) flush_models();
    any = true;
    glDeleteTextures(1, &t.id);
    t.id = 0;
  }
  if (any)
    for (GLuint& c : s.gl.tex) c = ~0u;
}

}  // namespace rt::render
