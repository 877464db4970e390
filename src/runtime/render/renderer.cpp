// The GL 3.3 backend and the null backend behind renderer.hpp.
#include "runtime/render/renderer.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "runtime/options.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

namespace rt::render {
namespace {

constexpr int kStackDepth = 32;

struct Texture {
  bool alive = false;
  GLuint id = 0;
  int w = 1, h = 1;
  bool white = false;           // stands in for a missing file
  int target = -1;              // the render target it shows, or -1
  bool smooth = false;          // always filtered (font atlases)
  std::vector<uint8_t> pixels;  // kept to rebuild after a lost context
};

struct Target {
  bool alive = false;
  int w = 0, h = 0;
  GLuint fbo = 0, depth = 0;
  int tex = -1;
};

struct GlMesh {
  GLuint vao = 0, vbo = 0;
  struct Range {
    GLenum mode;
    GLint first;
    GLsizei count;
  };
  std::vector<Range> ranges;  // legacy meshes: one per primitive
  GLsizei count = 0;
  bool uses_colour = true, uses_uv = false, uses_normal = false;
};

// What the shader reads per vertex; every mesh is uploaded in this layout
// and the format decides which attributes are fed from it.
struct GpuVertex {
  float x, y, z;
  uint8_t r, g, b, a;
  float u, v;
  float nx, ny, nz;
  float tint;  // 1: take the draw colour and alpha
};

constexpr int kStages = 8;

struct Locations {
  GLint mvp = -1, world = -1, normal = -1, lighting = -1, light_dir = -1, light_col = -1,
        light_on = -1, ambient = -1, draw_col = -1;
  GLint alpha_test = -1, alpha_ref = -1, fog = -1, fog_col = -1, fog_start = -1, fog_end = -1,
        eye = -1, tex = -1, textured = -1;
};

struct Program {
  GLuint id = 0;
  Locations u;
  std::string name, vs, fs;
  bool ok = false;
  bool reported = false;
  // Float uniforms by name: their location here and the last value set.
  std::vector<std::pair<std::string, GLint>> locs;
  std::vector<std::pair<std::string, double>> values;
  uint64_t sent_serial = 0;
  int sent_lighting = -1, sent_textured = -1;
};

struct State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int win_w = 0, win_h = 0;

  Mat4 world;
  Mat4 stack[kStackDepth];
  int stack_size = 0;
  Mat4 proj, view, proj_view;
  Vec3f eye{0, 0, 1};
  bool view_mirrored = false;

  bool culling = false, depth_test = false, depth_write = true;
  bool alpha_test = false;
  int alpha_ref = 0;
  bool blending = false;
  BlendMode blend_mode = BlendMode::normal;
  bool lighting = false;
  Vec3f light_dir[2] = {{0, 0, -1}, {0, 0, -1}};
  Vec3f light_col[2] = {{1, 1, 1}, {1, 1, 1}};
  bool light_on[2] = {false, false};
  Vec3f ambient{0, 0, 0};
  bool fog = false;
  Vec3f fog_col{0, 0, 0};
  float fog_start = 0, fog_end = 1;
  uint32_t draw_colour = 0xFFFFFF;
  double draw_alpha = 1;
  bool repeat = false, interpolate = false;

  std::vector<Texture> textures;
  std::set<std::string> reported_missing;
  std::vector<Target> targets;
  int current_target = -1;

  // GL objects
  std::vector<Program> programs;  // 0 is the renderer's own
  int current_shader = -1;
  std::vector<std::string> uniform_names;  // handles of shader_uniform
  std::vector<std::string> sampler_names;  // a sampler's stage is its index + 1
  int stage_tex[kStages] = {-1, -1, -1, -1, -1, -1, -1, -1};
  GLuint samplers[4] = {};
  GLuint white_tex = 0;
  GLuint imm_vao = 0, imm_vbo = 0;
  size_t imm_capacity = 0;
  std::vector<GpuVertex> scratch;

  DrawLog log;

  // What GL was last told, so that a draw sends only what changed.
  struct Cache {
    GLuint program = ~0u, vao = ~0u;
    int cull = -1, front = -1, depth = -1, depth_mask = -1, blend = -1, blend_mode = -1;
    GLuint tex[kStages], sampler[kStages];
    int active_unit = -1;
  } gl;
  uint64_t serial = 1;  // bumped by every change of the lights, colours, tests or fog

  int screen_w = 0, screen_h = 0;  // 0: the window's size
  bool world_image = false;
  int world_target = -1;
  bool saved_depth_test = false;
  bool in_overlay = false;
};

State& S() {
  static State s;
  return s;
}

void reset_gl_cache() {
  State& s = S();
  s.gl = State::Cache{};
  for (int i = 0; i < kStages; ++i) s.gl.tex[i] = s.gl.sampler[i] = ~0u;
  ++s.serial;
  for (Program& p : s.programs) p.sent_serial = 0, p.sent_lighting = p.sent_textured = -1;
}

void use_program(GLuint id) {
  State& s = S();
  if (s.gl.program != id) glUseProgram(id), s.gl.program = id;
}

void bind_vao(GLuint vao) {
  State& s = S();
  if (s.gl.vao != vao) glBindVertexArray(vao), s.gl.vao = vao;
}

void toggle(GLenum cap, bool on, int& cached) {
  if (cached == static_cast<int>(on)) return;
  cached = on;
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
}

Vec3f colour3(uint32_t c) {
  return {(c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f};
}

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_col;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec3 a_nrm;
layout(location = 4) in float a_tint;
uniform mat4 u_mvp;
uniform mat4 u_world;
uniform mat3 u_normal;
uniform vec3 u_light_dir[2];
uniform vec3 u_light_col[2];
uniform int u_light_on[2];
uniform vec3 u_ambient;
uniform vec4 u_draw_col;
out vec4 v_col;      // the vertex colour (or the draw colour), unlit
out vec4 v_lit_col;  // the same, lit per vertex as fixed-function lighting is
out vec3 v_light;    // ambient plus the lights, at most 1
out vec2 v_uv;
out vec3 v_wpos;
void main() {
  vec4 w = u_world * vec4(a_pos, 1.0);
  v_wpos = w.xyz;
  gl_Position = u_mvp * vec4(a_pos, 1.0);
  v_col = mix(a_col, u_draw_col, a_tint);
  vec3 n = u_normal * a_nrm;
  float len = length(n);
  vec3 l = u_ambient;
  if (len > 1e-6) {
    n /= len;
    for (int i = 0; i < 2; ++i)
      if (u_light_on[i] == 1) l += u_light_col[i] * max(0.0, dot(n, -u_light_dir[i]));
  }
  v_light = min(l, vec3(1.0));
  v_lit_col = vec4(v_col.rgb * v_light, v_col.a);
  v_uv = a_uv;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec4 v_col;
in vec4 v_lit_col;
in vec2 v_uv;
in vec3 v_wpos;
uniform sampler2D u_tex;
uniform int u_textured;
uniform int u_lighting;
uniform int u_alpha_test;
uniform float u_alpha_ref;
uniform int u_fog;
uniform vec3 u_fog_col;
uniform float u_fog_start;
uniform float u_fog_end;
uniform vec3 u_eye;
out vec4 o_col;
void main() {
  vec4 c = u_lighting == 1 ? v_lit_col : v_col;
  if (u_textured == 1) c *= texture(u_tex, v_uv);
  if (u_alpha_test == 1 && floor(c.a * 255.0 + 0.5) < u_alpha_ref) discard;
  if (u_fog == 1) {
    float d = distance(v_wpos, u_eye);
    float f = clamp((d - u_fog_start) / max(u_fog_end - u_fog_start, 1e-4), 0.0, 1.0);
    c.rgb = mix(c.rgb, u_fog_col, f);
  }
  o_col = c;
}
)";

GLuint compile(GLenum kind, const char* src, std::string* log) {
  GLuint sh = glCreateShader(kind);
  glShaderSource(sh, 1, &src, nullptr);
  glCompileShader(sh);
  GLint ok = 0;
  glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(sh, sizeof buf, nullptr, buf);
    if (log) *log = buf;
    glDeleteShader(sh);
    return 0;
  }
  return sh;
}

void set_attribs_for(const GlMesh* m) {
  // Attributes a mesh does not hold read the constants set here.
  if (m && m->uses_colour)
    glEnableVertexAttribArray(1);
  else
    glDisableVertexAttribArray(1);
  if (m && m->uses_uv)
    glEnableVertexAttribArray(2);
  else
    glDisableVertexAttribArray(2);
  if (m && m->uses_normal)
    glEnableVertexAttribArray(3);
  else
    glDisableVertexAttribArray(3);
}

void setup_vao(GLuint vao, GLuint vbo) {
  glBindVertexArray(vao);
  S().gl.vao = vao;
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const GLsizei st = sizeof(GpuVertex);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, (void*)offsetof(GpuVertex, x));
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, (void*)offsetof(GpuVertex, r));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, st, (void*)offsetof(GpuVertex, u));
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, st, (void*)offsetof(GpuVertex, nx));
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, st, (void*)offsetof(GpuVertex, tint));
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(4);
}

GLenum gl_mode(int kind) {
  switch (kind) {
    case 1:
      return GL_POINTS;
    case 2:
      return GL_LINES;
    case 3:
      return GL_LINE_STRIP;
    case 5:
      return GL_TRIANGLE_STRIP;
    case 6:
      return GL_TRIANGLE_FAN;
    default:
      return GL_TRIANGLES;
  }
}

GpuVertex to_gpu(const Vertex& v, bool legacy) {
  GpuVertex g{};
  g.x = v.x, g.y = v.y, g.z = v.z;
  g.r = v.r, g.g = v.g, g.b = v.b, g.a = v.a;
  g.u = v.u, g.v = v.v;
  if (legacy && !v.has_texcoord) g.u = g.v = 0.5f;
  g.nx = v.nx, g.ny = v.ny, g.nz = v.nz;
  if (legacy && !v.has_normal) g.nx = 0, g.ny = 0, g.nz = 1;
  g.tint = (legacy && !v.has_colour) ? 1.0f : 0.0f;
  return g;
}

void upload(Mesh& m) {
  State& s = S();
  auto* gm = static_cast<GlMesh*>(m.backend);
  if (!gm) {
    gm = new GlMesh();
    m.backend = gm;
    glGenVertexArrays(1, &gm->vao);
    glGenBuffers(1, &gm->vbo);
    setup_vao(gm->vao, gm->vbo);
  }
  s.scratch.clear();
  gm->ranges.clear();
  for (const Primitive& p : m.prims) {
    GLint first = static_cast<GLint>(s.scratch.size());
    for (const Vertex& v : p.vertices) s.scratch.push_back(to_gpu(v, m.legacy));
    gm->ranges.push_back({gl_mode(p.kind), first, static_cast<GLsizei>(p.vertices.size())});
  }
  gm->count = static_cast<GLsizei>(s.scratch.size());
  if (m.legacy) {
    gm->uses_colour = gm->uses_uv = gm->uses_normal = true;
  } else {
    gm->uses_colour = m.format.colour;
    gm->uses_uv = m.format.texcoord;
    gm->uses_normal = m.format.normal;
  }
  glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
  glBufferData(GL_ARRAY_BUFFER, s.scratch.size() * sizeof(GpuVertex), s.scratch.data(),
               GL_STATIC_DRAW);
  // Which attributes come from the buffer is the vertex array's own state.
  bind_vao(gm->vao);
  set_attribs_for(gm);
}

void free_gl_mesh(Mesh& m) {
  auto* gm = static_cast<GlMesh*>(m.backend);
  if (!gm) return;
  if (gl_active()) {
    glDeleteBuffers(1, &gm->vbo);
    glDeleteVertexArrays(1, &gm->vao);
  }
  delete gm;
  m.backend = nullptr;
}

void upload_texture(Texture& t) {
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t.pixels.empty() ? nullptr : t.pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  for (GLuint& c : S().gl.tex) c = ~0u;
}

Texture* live_texture(int tex) {
  State& s = S();
  if (tex < 0 || tex >= static_cast<int>(s.textures.size())) return nullptr;
  Texture& t = s.textures[tex];
  return t.alive ? &t : nullptr;
}

Target* live_target(int id) {
  State& s = S();
  if (id < 0 || id >= static_cast<int>(s.targets.size())) return nullptr;
  Target& t = s.targets[id];
  return t.alive ? &t : nullptr;
}

void build_target(Target& t) {
  Texture* tex = live_texture(t.tex);
  if (!tex) return;
  tex->pixels.clear();
  upload_texture(*tex);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->id, 0);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.w, t.h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  glViewport(0, 0, t.w, t.h);
  glClearColor(0, 0, 0, 0);
  glClearDepth(1);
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

void apply_fixed_state(bool cull) {
  State& s = S();
  if (!gl_active()) return;
  auto& c = s.gl;
  toggle(GL_CULL_FACE, s.culling && cull, c.cull);
  // The view decides how a world-front face winds on the screen.
  // Targets are drawn upside down (their rows then run from the top, as
  // images do), which turns the winding round once more.
  bool flipped = s.current_target >= 0;
  int front = s.view_mirrored != flipped ? 1 : 0;
  if (c.front != front) glFrontFace(front ? GL_CW : GL_CCW), c.front = front;
  toggle(GL_DEPTH_TEST, s.depth_test, c.depth);
  if (c.depth_mask != static_cast<int>(s.depth_write))
    glDepthMask(s.depth_write ? GL_TRUE : GL_FALSE), c.depth_mask = s.depth_write;
  toggle(GL_BLEND, s.blending, c.blend);
  int mode = s.blend_mode == BlendMode::additive ? 1 : 0;
  if (c.blend_mode != mode) {
    c.blend_mode = mode;
    if (mode)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

Program& current_program() {
  State& s = S();
  if (s.current_shader > 0 && s.current_shader < static_cast<int>(s.programs.size()) &&
      s.programs[s.current_shader].ok && s.programs[s.current_shader].id)
    return s.programs[s.current_shader];
  return s.programs[0];
}

void bind_texture_unit(int unit, int tex);

// Sends the uniforms that describe the current state: the matrices every
// draw, the rest when something changed since this program last saw it.
void apply_uniforms(bool lit, int tex, bool textured, bool cull = true) {
  State& s = S();
  Program& p = current_program();
  const Locations& u = p.u;
  use_program(p.id);
  Mat4 mvp = s.proj_view * s.world;
  if (s.current_target >= 0) mvp = mat_scaling(1, -1, 1) * mvp;
  glUniformMatrix4fv(u.mvp, 1, GL_FALSE, mvp.m);
  glUniformMatrix4fv(u.world, 1, GL_FALSE, s.world.m);
  if (lit || &p != &s.programs[0]) {
    float nm[9];
    normal_matrix(s.world, nm);
    glUniformMatrix3fv(u.normal, 1, GL_FALSE, nm);
  }
  if (p.sent_lighting != static_cast<int>(lit)) glUniform1i(u.lighting, lit), p.sent_lighting = lit;
  if (p.sent_textured != static_cast<int>(textured))
    glUniform1i(u.textured, textured), p.sent_textured = textured;
  if (p.sent_serial != s.serial) {
    p.sent_serial = s.serial;
    glUniform3fv(u.light_dir, 2, &s.light_dir[0].x);
    glUniform3fv(u.light_col, 2, &s.light_col[0].x);
    GLint on[2] = {s.light_on[0], s.light_on[1]};
    glUniform1iv(u.light_on, 2, on);
    glUniform3f(u.ambient, s.ambient.x, s.ambient.y, s.ambient.z);
    Vec3f dc = colour3(s.draw_colour);
    glUniform4f(u.draw_col, dc.x, dc.y, dc.z, static_cast<float>(s.draw_alpha));
    glUniform1i(u.alpha_test, s.alpha_test ? 1 : 0);
    glUniform1f(u.alpha_ref, static_cast<float>(s.alpha_ref));
    glUniform1i(u.fog, s.fog ? 1 : 0);
    glUniform3f(u.fog_col, s.fog_col.x, s.fog_col.y, s.fog_col.z);
    glUniform1f(u.fog_start, s.fog_start);
    glUniform1f(u.fog_end, s.fog_end);
    glUniform3f(u.eye, s.eye.x, s.eye.y, s.eye.z);
  }
  if (&p != &s.programs[0])
    for (int k = 0; k < static_cast<int>(s.sampler_names.size()) && k + 1 < kStages; ++k)
      if (s.stage_tex[k + 1] >= 0) bind_texture_unit(k + 1, s.stage_tex[k + 1]);
  bind_texture_unit(0, tex);
  apply_fixed_state(cull);
}

void bind_texture_unit(int unit, int tex) {
  State& s = S();
  Texture* t = live_texture(tex);
  if (t && t->target >= 0) {
    Target* tg = live_target(t->target);
    if (tg && !tg->fbo) {
      build_target(*tg);
      bind_current_framebuffer();
    }
  }
  if (t && !t->id && !t->white) {
    if (s.gl.active_unit != 0) glActiveTexture(GL_TEXTURE0), s.gl.active_unit = 0;
    upload_texture(*t);
    s.gl.tex[0] = ~0u;
  }
  GLuint id = (t && t->id && !t->white) ? t->id : s.white_tex;
  bool lin = s.interpolate || (t && t->smooth);
  GLuint sampler = s.samplers[(s.repeat && !(t && t->smooth) ? 1 : 0) + (lin ? 2 : 0)];
  if (s.gl.tex[unit] != id) {
    if (s.gl.active_unit != unit) glActiveTexture(GL_TEXTURE0 + unit), s.gl.active_unit = unit;
    glBindTexture(GL_TEXTURE_2D, id);
    s.gl.tex[unit] = id;
  }
  if (s.gl.sampler[unit] != sampler) glBindSampler(unit, sampler), s.gl.sampler[unit] = sampler;
}

void release_gl_objects() {
  State& s = S();
  mesh_for_each([](Mesh& m) { free_gl_mesh(m); });
  for (Texture& t : s.textures) {
    if (t.id) glDeleteTextures(1, &t.id);
    t.id = 0;
  }
  for (Target& t : s.targets) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t.fbo = t.depth = 0;
  }
  for (Program& p : s.programs) {
    if (p.id) glDeleteProgram(p.id);
    p.id = 0;
    p.locs.clear();
  }
  glDeleteSamplers(4, s.samplers);
  glDeleteTextures(1, &s.white_tex);
  glDeleteBuffers(1, &s.imm_vbo);
  glDeleteVertexArrays(1, &s.imm_vao);
  s.white_tex = s.imm_vbo = s.imm_vao = 0;
  s.imm_capacity = 0;
  std::memset(s.samplers, 0, sizeof s.samplers);
}

// Compiles and links a program, fetching the locations the renderer feeds.
bool build_program(Program& p, std::string* log) {
  State& s = S();
  GLuint vs = compile(GL_VERTEX_SHADER, p.vs.c_str(), log);
  GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, p.fs.c_str(), log) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(id, sizeof buf, nullptr, buf);
    if (log) *log = buf;
    glDeleteProgram(id);
    return false;
  }
  p.id = id;
  p.sent_serial = 0;
  p.sent_lighting = p.sent_textured = -1;
  auto loc = [&](const char* n) { return glGetUniformLocation(id, n); };
  Locations& u = p.u;
  u.mvp = loc("u_mvp");
  u.world = loc("u_world");
  u.normal = loc("u_normal");
  u.lighting = loc("u_lighting");
  u.light_dir = loc("u_light_dir");
  u.light_col = loc("u_light_col");
  u.light_on = loc("u_light_on");
  u.ambient = loc("u_ambient");
  u.draw_col = loc("u_draw_col");
  u.alpha_test = loc("u_alpha_test");
  u.alpha_ref = loc("u_alpha_ref");
  u.fog = loc("u_fog");
  u.fog_col = loc("u_fog_col");
  u.fog_start = loc("u_fog_start");
  u.fog_end = loc("u_fog_end");
  u.eye = loc("u_eye");
  u.tex = loc("u_tex");
  u.textured = loc("u_textured");
  use_program(id);
  glUniform1i(u.tex, 0);
  // Samplers named anywhere take their stage in every program.
  for (size_t k = 0; k < s.sampler_names.size(); ++k) {
    GLint l = loc(s.sampler_names[k].c_str());
    if (l >= 0) glUniform1i(l, static_cast<GLint>(k + 1));
  }
  for (auto& [name, value] : p.values) {
    GLint l = loc(name.c_str());
    if (l >= 0) glUniform1f(l, static_cast<float>(value));
  }
  return true;
}

// Builds a game program now, reporting a failure once with its log.
void build_game_program(Program& p) {
  std::string log;
  p.ok = build_program(p, &log);
  if (!p.ok && !p.reported) {
    p.reported = true;
    std::fprintf(stderr, "pobbel: shader %s did not compile:\n%s\n", p.name.c_str(), log.c_str());
  }
}

bool create_gl_objects(std::string* error) {
  State& s = S();
  reset_gl_cache();
  if (s.programs.empty()) {
    Program own;
    own.name = "renderer";
    own.vs = kVertexShader;
    own.fs = kFragmentShader;
    s.programs.push_back(std::move(own));
  }
  std::string log;
  s.programs[0].ok = build_program(s.programs[0], &log);
  if (!s.programs[0].ok) {
    if (error) *error = "the renderer's own shader did not compile: " + log;
    return false;
  }
  for (size_t i = 1; i < s.programs.size(); ++i) build_game_program(s.programs[i]);

  glGenSamplers(4, s.samplers);
  for (int i = 0; i < 4; ++i) {
    bool rep = i & 1, lin = i & 2;
    GLint wrap = rep ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GLint filt = lin ? GL_LINEAR : GL_NEAREST;
    glSamplerParameteri(s.samplers[i], GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s.samplers[i], GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(s.samplers[i], GL_TEXTURE_MIN_FILTER, filt);
    glSamplerParameteri(s.samplers[i], GL_TEXTURE_MAG_FILTER, filt);
  }
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &s.white_tex);
  glBindTexture(GL_TEXTURE_2D, s.white_tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

  glGenVertexArrays(1, &s.imm_vao);
  glGenBuffers(1, &s.imm_vbo);
  setup_vao(s.imm_vao, s.imm_vbo);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glDisableVertexAttribArray(3);
  glBindVertexArray(0);
  // Constants for attributes a mesh does not carry: white, the texture's
  // centre, and a normal straight up, so floors and walls without normals
  // show their own colours under the game's light.
  glVertexAttrib4f(1, 1, 1, 1, 1);
  glVertexAttrib2f(2, 0.5f, 0.5f);
  glVertexAttrib3f(3, 0, 0, 1);
  // Flat drawing in one plane stacks in drawing order.
  glDepthFunc(GL_LEQUAL);
  reset_gl_cache();
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------

bool init(const InitOptions& opt, std::string* error) {
  State& s = S();
  if (s.window) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("no video device: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | (opt.visible ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN);
  s.window = SDL_CreateWindow(opt.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(1, opt.width), std::max(1, opt.height), flags);
  if (!s.window) {
    if (error) *error = std::string("no window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  s.context = SDL_GL_CreateContext(s.window);
  if (!s.context || epoxy_gl_version() < 33) {
    if (error) *error = "this game needs OpenGL 3.3, which this system does not offer";
    if (s.context) SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    s.context = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GL_SetSwapInterval(opt.visible ? 1 : 0);
#if defined(__GLIBC__)
  // Mesa's software rasteriser takes and gives back large blocks every
  // frame; keeping them spares the system calls and page faults.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
#endif
  s.win_w = std::max(1, opt.width);
  s.win_h = std::max(1, opt.height);
  if (!create_gl_objects(error)) {
    shutdown();
    return false;
  }
  s.current_target = -1;
  bind_current_framebuffer();
  return true;
}

void shutdown() {
  State& s = S();
  if (!s.window) return;
  release_gl_objects();
  SDL_GL_DeleteContext(s.context);
  SDL_DestroyWindow(s.window);
  s.window = nullptr;
  s.context = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool gl_active() {
  return S().context != nullptr;
}

void report_fatal(const std::string& message) {
  std::fprintf(stderr, "pobbel: %s\n", message.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Pobbel the Mottlepuff", message.c_str(), nullptr);
}

int window_width() {
  return S().win_w;
}
int window_height() {
  return S().win_h;
}
void window_resize(int w, int h) {
  State& s = S();
  s.win_w = std::max(1, w);
  s.win_h = std::max(1, h);
  if (s.window) {
    SDL_SetWindowSize(s.window, s.win_w, s.win_h);
    bind_current_framebuffer();
  }
}

namespace {
bool g_fullscreen = false;
// A real display: not headless, and not SDL's offscreen or dummy drivers,
// whose windows tests and the simulator read back at their own size.
bool real_display() {
  if (run_options().headless) return false;
  const char* d = SDL_GetCurrentVideoDriver();
  return d && std::string(d) != "offscreen" && std::string(d) != "dummy";
}
}  // namespace

bool window_fullscreen() {
  State& s = S();
  if (s.window && real_display())
    return (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  return g_fullscreen;
}

void window_set_fullscreen(bool on) {
  State& s = S();
  g_fullscreen = on;
  // Headless runs (tests, the simulator) keep their window as it is.
  if (s.window && real_display() && window_fullscreen() != on) {
    SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(s.window, &w, &h);
    s.win_w = std::max(1, w);
    s.win_h = std::max(1, h);
    bind_current_framebuffer();
  }
}

void clear(uint32_t colour_bgr, double alpha) {
  if (!gl_active()) return;
  bind_current_framebuffer();
  Vec3f c = colour3(colour_bgr);
  glClearColor(c.x, c.y, c.z, static_cast<float>(alpha));
  glClearDepth(1);
  glDepthMask(GL_TRUE);
  S().gl.depth_mask = 1;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void clear_depth() {
  if (!gl_active()) return;
  glDepthMask(GL_TRUE);
  S().gl.depth_mask = 1;
  glClear(GL_DEPTH_BUFFER_BIT);
}

void present() {
  State& s = S();
  if (s.window) SDL_GL_SwapWindow(s.window);
}

void finish() {
  if (gl_active()) glFinish();
}

void set_viewport(int x, int y, int w, int h) {
  State& s = S();
  if (!gl_active()) return;
  // Picture coordinates from the top left; GL counts from the bottom of the
  // window, and targets are stored from the top.
  if (s.current_target >= 0)
    glViewport(x, y, w, h);
  else
    glViewport(x, s.win_h - (y + h), w, h);
}

// --- frame passes ----------------------------------------------------------------

void frame_begin() {
  State& s = S();
  draw_log_clear();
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
  State& s = S();
  if (!s.in_overlay) s.saved_depth_test = s.depth_test;
  s.in_overlay = true;
  s.depth_test = false;
  s.world = Mat4{};
  s.current_target = -1;
  if (gl_active()) bind_current_framebuffer();
  set_projection_ortho(0, 0, screen_width(), screen_height(), 0);
}

void set_screen_size(int w, int h) {
  State& s = S();
  s.screen_w = std::max(1, w);
  s.screen_h = std::max(1, h);
  if (gl_active()) bind_current_framebuffer();
}
int screen_width() {
  return S().screen_w > 0 ? S().screen_w : std::max(1, S().win_w);
}
int screen_height() {
  return S().screen_h > 0 ? S().screen_h : std::max(1, S().win_h);
}

void world_image_enable(bool on) {
  State& s = S();
  s.world_image = on;
  if (on && !live_target(s.world_target))
    s.world_target = target_create(screen_width(), screen_height());
}
bool world_image_enabled() {
  return S().world_image;
}
void world_image_resize(int w, int h) {
  State& s = S();
  w = std::max(1, w), h = std::max(1, h);
  Target* t = live_target(s.world_target);
  if (t && t->w == w && t->h == h) return;
  bool drawing_into = s.current_target == s.world_target && t;
  if (t) target_free(s.world_target);
  s.world_target = target_create(w, h);
  if (drawing_into) target_set(s.world_target);
}
int world_image_texture() {
  State& s = S();
  return s.world_image ? target_texture(s.world_target) : -1;
}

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
  ++S().serial;
  S().alpha_test = on;
}
void set_alpha_test_ref(int ref) {
  ++S().serial;
  S().alpha_ref = std::clamp(ref, 0, 255);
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
  ++S().serial;
  double l = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (l <= 0) l = 1;
  S().light_dir[i] = {static_cast<float>(dx / l), static_cast<float>(dy / l),
                      static_cast<float>(dz / l)};
  S().light_col[i] = colour3(colour_bgr);
}
void light_enable(int i, bool on) {
  if (i >= 0 && i <= 1) S().light_on[i] = on;
  ++S().serial;
}
void set_ambient(uint32_t colour_bgr) {
  ++S().serial;
  S().ambient = colour3(colour_bgr);
}
void set_fog(bool on, uint32_t colour_bgr, double start, double end) {
  State& s = S();
  ++s.serial;
  s.fog = on;
  s.fog_col = colour3(colour_bgr);
  s.fog_start = static_cast<float>(start);
  s.fog_end = static_cast<float>(end);
}
void set_draw_colour(uint32_t colour_bgr) {
  ++S().serial;
  S().draw_colour = colour_bgr & 0xFFFFFF;
}
void set_draw_alpha(double alpha) {
  ++S().serial;
  S().draw_alpha = std::clamp(alpha, 0.0, 1.0);
}
uint32_t draw_colour() {
  return S().draw_colour;
}
double draw_alpha() {
  return S().draw_alpha;
}
void texture_set_repeat(bool on) {
  S().repeat = on;
}
void texture_set_interpolation(bool on) {
  S().interpolate = on;
}

// --- textures ------------------------------------------------------------------

int texture_load(const std::string& path) {
  State& s = S();
  Texture t;
  t.alive = true;
  int w = 0, h = 0, n = 0;
  uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    if (s.reported_missing.insert(path).second)
      std::fprintf(stderr, "pobbel: texture %s could not be read; drawn white\n", path.c_str());
    t.white = true;
  } else {
    t.w = w, t.h = h;
    t.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    if (gl_active()) upload_texture(t);
  }
  s.textures.push_back(std::move(t));
  return static_cast<int>(s.textures.size()) - 1;
}

int texture_from_pixels(const uint8_t* rgba, int w, int h) {
  State& s = S();
  Texture t;
  t.alive = true;
  t.w = std::max(1, w), t.h = std::max(1, h);
  t.pixels.assign(rgba, rgba + static_cast<size_t>(t.w) * t.h * 4);
  if (gl_active()) upload_texture(t);
  s.textures.push_back(std::move(t));
  return static_cast<int>(s.textures.size()) - 1;
}

void texture_free(int tex) {
  Texture* t = live_texture(tex);
  if (!t || t->target >= 0) return;  // a target's picture goes with the target
  if (t->id && gl_active()) glDeleteTextures(1, &t->id);
  *t = Texture{};
}

void texture_set_always_smooth(int tex, bool on) {
  if (Texture* t = live_texture(tex)) t->smooth = on;
}

bool texture_exists(int tex) {
  return live_texture(tex) != nullptr;
}
int texture_width(int tex) {
  Texture* t = live_texture(tex);
  return t ? t->w : 0;
}
int texture_height(int tex) {
  Texture* t = live_texture(tex);
  return t ? t->h : 0;
}

// --- render targets --------------------------------------------------------------

int target_create(int w, int h) {
  State& s = S();
  Target t;
  t.alive = true;
  t.w = std::max(1, w), t.h = std::max(1, h);
  Texture tex;
  tex.alive = true;
  tex.w = t.w, tex.h = t.h;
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

void target_free(int id) {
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
  if (!live_target(id)) return false;
  S().current_target = id;
  if (gl_active()) bind_current_framebuffer();
  return true;
}

void target_reset() {
  S().current_target = -1;
  if (gl_active()) bind_current_framebuffer();
}

int target_texture(int id) {
  Target* t = live_target(id);
  return t ? t->tex : -1;
}

// --- drawing -----------------------------------------------------------------------

void draw_vertices(int kind, const Vertex* v, int n, int tex) {
  State& s = S();
  ++s.log.vertex_draws;
  if (!gl_active() || n <= 0) return;
  s.scratch.clear();
  for (int i = 0; i < n; ++i) s.scratch.push_back(to_gpu(v[i], false));
  bind_vao(s.imm_vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.imm_vbo);
  size_t bytes = s.scratch.size() * sizeof(GpuVertex);
  if (bytes > s.imm_capacity) {
    s.imm_capacity = std::max(bytes, s.imm_capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, s.imm_capacity, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, s.scratch.data());
  // Flat shapes and text show whichever way they wind.
  apply_uniforms(false, tex, true, false);
  glDrawArrays(gl_mode(kind), 0, n);
}

void mesh_draw(int id, int kind, int texture) {
  State& s = S();
  const Mesh* cm = mesh_get(id);
  if (!cm || cm->writing) return;
  ++s.log.model_draws;
  if (!gl_active()) return;
  Mesh& m = const_cast<Mesh&>(*cm);
  if (!m.backend) upload(m);
  auto* gm = static_cast<GlMesh*>(m.backend);
  if (gm->count == 0) return;
  apply_uniforms(s.lighting, texture, true);
  bind_vao(gm->vao);
  if (m.legacy) {
    for (const auto& r : gm->ranges) glDrawArrays(r.mode, r.first, r.count);
  } else {
    glDrawArrays(gl_mode(kind), 0, gm->count);
  }
}

void mesh_backend_release(Mesh& m) {
  free_gl_mesh(m);
}

void mesh_backend_frozen(int, Mesh& m) {
  // Uploaded now when a context is up, else at the first draw.
  if (gl_active()) upload(m);
}

// --- shaders -------------------------------------------------------------------------

int shader_create(const std::string& name, const std::string& vertex, const std::string& fragment) {
  State& s = S();
  if (s.programs.empty()) {
    Program own;
    own.name = "renderer";
    own.vs = kVertexShader;
    own.fs = kFragmentShader;
    s.programs.push_back(std::move(own));
  }
  Program p;
  p.name = name;
  p.vs = vertex.empty() ? std::string(kVertexShader) : vertex;
  p.fs = fragment;
  s.programs.push_back(std::move(p));
  Program& made = s.programs.back();
  // Without a context nothing can fail: the null backend takes every
  // program, so headless runs follow the shader path as a device would.
  if (gl_active())
    build_game_program(made);
  else
    made.ok = true;
  return static_cast<int>(s.programs.size()) - 1;
}

bool shader_is_compiled(int id) {
  State& s = S();
  return id > 0 && id < static_cast<int>(s.programs.size()) && s.programs[id].ok;
}

void shader_set(int id) {
  S().current_shader = shader_is_compiled(id) ? id : -1;
}
void shader_reset() {
  S().current_shader = -1;
}
int shader_current() {
  return S().current_shader;
}

int shader_uniform(int id, const std::string& name) {
  State& s = S();
  if (!shader_is_compiled(id)) return -1;
  for (size_t i = 0; i < s.uniform_names.size(); ++i)
    if (s.uniform_names[i] == name) return static_cast<int>(i);
  s.uniform_names.push_back(name);
  return static_cast<int>(s.uniform_names.size()) - 1;
}

void shader_set_uniform_f(int handle, double v) {
  State& s = S();
  int cur = s.current_shader;
  if (cur <= 0 || handle < 0 || handle >= static_cast<int>(s.uniform_names.size())) return;
  Program& p = s.programs[cur];
  const std::string& name = s.uniform_names[handle];
  bool found = false;
  for (auto& [n, val] : p.values)
    if (n == name) val = v, found = true;
  if (!found) p.values.emplace_back(name, v);
  if (!gl_active() || !p.id) return;
  GLint loc = -1;
  for (auto& [n, l] : p.locs)
    if (n == name) loc = l;
  if (loc == -1) {
    loc = glGetUniformLocation(p.id, name.c_str());
    p.locs.emplace_back(name, loc);
  }
  use_program(p.id);
  glUniform1f(loc, static_cast<float>(v));
}

double shader_uniform_value(int id, int handle) {
  State& s = S();
  if (id <= 0 || id >= static_cast<int>(s.programs.size()) || handle < 0 ||
      handle >= static_cast<int>(s.uniform_names.size()))
    return 0;
  for (auto& [n, val] : s.programs[id].values)
    if (n == s.uniform_names[handle]) return val;
  return 0;
}

int shader_sampler(int id, const std::string& name) {
  State& s = S();
  if (!shader_is_compiled(id)) return -1;
  for (size_t i = 0; i < s.sampler_names.size(); ++i)
    if (s.sampler_names[i] == name) return static_cast<int>(i) + 1;
  if (static_cast<int>(s.sampler_names.size()) + 1 >= kStages) return -1;
  s.sampler_names.push_back(name);
  int stage = static_cast<int>(s.sampler_names.size());
  if (gl_active())
    for (Program& p : s.programs)
      if (p.id) {
        GLint l = glGetUniformLocation(p.id, name.c_str());
        use_program(p.id);
        if (l >= 0) glUniform1i(l, stage);
      }
  return stage;
}

void texture_set_stage(int stage, int tex) {
  if (stage >= 1 && stage < kStages) S().stage_tex[stage] = tex;
}

const char* shader_vertex_source() {
  return kVertexShader;
}

// --- read back -------------------------------------------------------------------------

bool read_pixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  State& s = S();
  if (!gl_active()) return false;
  Target* t = live_target(s.current_target);
  w = t ? t->w : s.win_w;
  h = t ? t->h : s.win_h;
  bind_current_framebuffer();
  rgba.resize(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (t) return true;  // targets are stored from the top already
  // The window's rows run from the bottom.
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * w * 4;
    uint8_t* b = rgba.data() + static_cast<size_t>(h - 1 - y) * w * 4;
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
  return true;
}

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
  return stbi_write_png(path.c_str(), w, h, 4, rgba, w * 4) != 0;
}

bool read_png(const std::string& path, std::vector<uint8_t>& rgba, int& w, int& h) {
  int n = 0;
  uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

// --- log ----------------------------------------------------------------------------------

const DrawLog& draw_log() {
  return S().log;
}
void draw_log_clear() {
  DrawLog& l = S().log;
  l.model_draws = l.vertex_draws = 0;
  l.texts.clear();
}
void draw_log_text(const std::string& text, double x, double y, const std::string& font) {
  S().log.texts.push_back({text, x, y, font});
}

}  // namespace rt::render
