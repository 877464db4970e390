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
  bool volatile_gl = false;     // lives in GL only: gone with the context
  std::string path;             // read again from here after a lost context
  std::vector<uint8_t> pixels;  // until the GL has them (or to rebuild from)
};

struct Target {
  bool alive = false;
  int w = 0, h = 0;
  GLuint fbo = 0, depth = 0;
  int tex = -1;
};

// A stretch of an arena's vertex or index buffer.
struct Span {
  uint32_t start, len;
};

// Frozen meshes share a few large buffers, so that consecutive model draws
// can go to GL as one multi-draw under one vertex array.
struct Arena {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint32_t vcap = 0, icap = 0;
  std::vector<Span> vfree, ifree;  // sorted by start, never touching
};
constexpr uint32_t kArenaVertices = 1u << 18;
constexpr uint32_t kArenaIndices = 1u << 19;

struct GlMesh {
  int arena = -1;
  uint32_t vfirst = 0, vcount = 0;  // vertices: its own, each once
  uint32_t ifirst = 0, icount = 0;  // indices: the vertices as written, in order
  struct Range {
    GLenum mode;
    uint32_t first;  // in the arena's index buffer
    GLsizei count;
  };
  std::vector<Range> ranges;  // legacy meshes: one per primitive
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

// What a batched draw reads from the draw records buffer (std140): the
// matrices and the draw colour, which change from model to model.
constexpr int kRecordFloats = 16 + 16 + 12 + 4;
constexpr int kRecordBytes = kRecordFloats * 4;
constexpr int kMaxBatch = 256;
constexpr GLsizeiptr kRecordRing = 4 << 20;
// Work is handed to the GL every so many indices, so that a software
// rasteriser's threads draw the first models while later ones are set up.
constexpr GLsizei kHandOverIndices = 1 << 17;

struct Program;

// Model draws waiting to go out as one multi-draw; everything that is not
// in a record is the same for all of them (a change sends them first).
struct Batch {
  int count = 0;
  Program* program = nullptr;
  GLuint vao = 0;
  GLenum mode = GL_TRIANGLES;
  GLuint tex = 0, sampler = 0;
  GLsizei counts[kMaxBatch];
  const void* offsets[kMaxBatch];
  GLint bases[kMaxBatch];
  float records[kMaxBatch * kRecordFloats];
};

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
  // Built on the batched vertex stage: reads the matrices and the draw
  // colour from the draw records instead of plain uniforms.
  bool batched = false;
  bool own = false;  // the renderer's own, drawn when no game program is set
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
  Program own_fog;                // the renderer's own, while fog is on
  int current_shader = -1;
  std::vector<std::string> uniform_names;  // handles of shader_uniform
  std::vector<std::string> sampler_names;  // a sampler's stage is its index + 1
  int stage_tex[kStages] = {-1, -1, -1, -1, -1, -1, -1, -1};
  GLuint samplers[4] = {};
  GLuint white_tex = 0;
  GLuint imm_vao = 0, imm_vbo = 0;
  size_t imm_capacity = 0;
  std::vector<GpuVertex> scratch;
  // Uploads: the vertices once each, the indices that repeat them.
  std::vector<GpuVertex> unique;
  std::vector<uint32_t> indices, slots;
  std::vector<Arena> arenas;

  // Batching: on when the GL offers the draw index to the vertex stage.
  bool batch_allowed = true;
  bool can_batch = false;
  int batch_cap = 1;
  GLuint records = 0;
  GLintptr records_offset = 0;
  GLint records_align = 256;
  GLsizei indices_since_hand_over = 0;
  Batch batch;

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
  s.own_fog.sent_serial = 0, s.own_fog.sent_lighting = s.own_fog.sent_textured = -1;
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

// The same vertex stage, with the per-model uniforms read from the draw
// records by the draw's index within a multi-draw.
std::string batched_vertex_source(const std::string& plain, int cap) {
  std::string src = plain;
  auto cut = [&](const char* line) {
    size_t at = src.find(line);
    if (at != std::string::npos) src.erase(at, std::strlen(line));
  };
  cut("uniform mat4 u_mvp;\n");
  cut("uniform mat4 u_world;\n");
  cut("uniform mat3 u_normal;\n");
  cut("uniform vec4 u_draw_col;\n");
  std::string head =
      "#extension GL_ARB_shader_draw_parameters : require\n"
      "struct pobbel_draw { mat4 mvp; mat4 world; mat3 normal; vec4 draw_col; };\n"
      "layout(std140) uniform pobbel_draws { pobbel_draw u_draws[" +
      std::to_string(cap) +
      "]; };\n"
      "#define u_mvp u_draws[gl_DrawIDARB].mvp\n"
      "#define u_world u_draws[gl_DrawIDARB].world\n"
      "#define u_normal u_draws[gl_DrawIDARB].normal\n"
      "#define u_draw_col u_draws[gl_DrawIDARB].draw_col\n";
  size_t eol = src.find('\n');
  src.insert(eol == std::string::npos ? 0 : eol + 1, head);
  return src;
}

// The renderer's own programs hand the fragment stage only what it reads:
// the colour already lit or not, so fewer values are interpolated. The
// results are those of the shared vertex stage above. Built once with FOG
// and once without; the fog switch picks between them.
const char* kOwnVertexShader = R"(#version 330 core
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
uniform int u_lighting;
out vec4 v_c;
out vec2 v_uv;
#ifdef FOG
out vec3 v_wpos;
#endif
void main() {
#ifdef FOG
  v_wpos = (u_world * vec4(a_pos, 1.0)).xyz;
#endif
  gl_Position = u_mvp * vec4(a_pos, 1.0);
  vec4 col = mix(a_col, u_draw_col, a_tint);
  if (u_lighting == 1) {
    vec3 n = u_normal * a_nrm;
    float len = length(n);
    vec3 l = u_ambient;
    if (len > 1e-6) {
      n /= len;
      for (int i = 0; i < 2; ++i)
        if (u_light_on[i] == 1) l += u_light_col[i] * max(0.0, dot(n, -u_light_dir[i]));
    }
    v_c = vec4(col.rgb * min(l, vec3(1.0)), col.a);
  } else {
    v_c = col;
  }
  v_uv = a_uv;
}
)";

const char* kOwnFragmentShader = R"(#version 330 core
in vec4 v_c;
in vec2 v_uv;
uniform sampler2D u_tex;
uniform int u_textured;
uniform int u_alpha_test;
uniform float u_alpha_ref;
#ifdef FOG
in vec3 v_wpos;
uniform vec3 u_fog_col;
uniform float u_fog_start;
uniform float u_fog_end;
uniform vec3 u_eye;
#endif
out vec4 o_col;
void main() {
  vec4 c = v_c;
  if (u_textured == 1) c *= texture(u_tex, v_uv);
  if (u_alpha_test == 1 && floor(c.a * 255.0 + 0.5) < u_alpha_ref) discard;
#ifdef FOG
  float d = distance(v_wpos, u_eye);
  float f = clamp((d - u_fog_start) / max(u_fog_end - u_fog_start, 1e-4), 0.0, 1.0);
  c.rgb = mix(c.rgb, u_fog_col, f);
#endif
  o_col = c;
}
)";

// A source with `name` defined, right after its version line.
std::string with_define(const char* src, const char* name) {
  std::string s = src;
  size_t eol = s.find('\n');
  s.insert(eol == std::string::npos ? 0 : eol + 1, std::string("#define ") + name + " 1\n");
  return s;
}

Program own_program(bool fog) {
  Program own;
  own.name = fog ? "renderer (fog)" : "renderer";
  own.own = true;
  own.vs = fog ? with_define(kOwnVertexShader, "FOG") : kOwnVertexShader;
  own.fs = fog ? with_define(kOwnFragmentShader, "FOG") : kOwnFragmentShader;
  return own;
}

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

// First fit; UINT32_MAX when nothing is long enough.
uint32_t span_take(std::vector<Span>& free, uint32_t n) {
  for (size_t i = 0; i < free.size(); ++i) {
    Span& f = free[i];
    if (f.len < n) continue;
    uint32_t at = f.start;
    f.start += n, f.len -= n;
    if (f.len == 0) free.erase(free.begin() + static_cast<long>(i));
    return at;
  }
  return UINT32_MAX;
}

void span_give(std::vector<Span>& free, uint32_t start, uint32_t n) {
  if (n == 0) return;
  auto it = std::lower_bound(free.begin(), free.end(), start,
                             [](const Span& f, uint32_t v) { return f.start < v; });
  it = free.insert(it, Span{start, n});
  // Join the neighbours it touches.
  if (it + 1 != free.end() && it->start + it->len == (it + 1)->start) {
    it->len += (it + 1)->len;
    free.erase(it + 1);
  }
  if (it != free.begin() && (it - 1)->start + (it - 1)->len == it->start) {
    (it - 1)->len += it->len;
    free.erase(it);
  }
}

int arena_create(uint32_t vcap, uint32_t icap) {
  State& s = S();
  Arena a;
  a.vcap = vcap, a.icap = icap;
  a.vfree.push_back({0, vcap});
  a.ifree.push_back({0, icap});
  glGenVertexArrays(1, &a.vao);
  glGenBuffers(1, &a.vbo);
  glGenBuffers(1, &a.ibo);
  glBindBuffer(GL_ARRAY_BUFFER, a.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vcap) * sizeof(GpuVertex), nullptr,
               GL_STATIC_DRAW);
  setup_vao(a.vao, a.vbo);
  // Every vertex carries every attribute; formats without one hold the
  // constant a missing attribute would read.
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glEnableVertexAttribArray(3);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, a.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(icap) * sizeof(uint32_t), nullptr,
               GL_STATIC_DRAW);
  s.arenas.push_back(std::move(a));
  return static_cast<int>(s.arenas.size()) - 1;
}

void arena_place(GlMesh& gm) {
  State& s = S();
  for (size_t i = 0; i <= s.arenas.size(); ++i) {
    if (i == s.arenas.size())
      arena_create(std::max(kArenaVertices, gm.vcount), std::max(kArenaIndices, gm.icount));
    Arena& a = s.arenas[i];
    uint32_t v = span_take(a.vfree, gm.vcount);
    if (v == UINT32_MAX) continue;
    uint32_t k = span_take(a.ifree, gm.icount);
    if (k == UINT32_MAX) {
      span_give(a.vfree, v, gm.vcount);
      continue;
    }
    gm.arena = static_cast<int>(i), gm.vfirst = v, gm.ifirst = k;
    return;
  }
}

void flush_models();

void arena_release(GlMesh& gm) {
  State& s = S();
  if (gm.arena < 0) return;
  // Queued draws may still read the stretch about to be handed out again.
  flush_models();
  Arena& a = s.arenas[gm.arena];
  span_give(a.vfree, gm.vfirst, gm.vcount);
  span_give(a.ifree, gm.ifirst, gm.icount);
  gm.arena = -1;
}

// Lays the written vertices out as unique vertices and the indices that
// repeat them in the written order, so each is shaded once per draw.
void dedupe_scratch() {
  State& s = S();
  s.unique.clear();
  s.indices.clear();
  size_t n = s.scratch.size(), cap = 16;
  while (cap < 2 * n) cap <<= 1;
  s.slots.assign(cap, UINT32_MAX);
  for (const GpuVertex& g : s.scratch) {
    uint64_t h = 1469598103934665603ull;
    const auto* b = reinterpret_cast<const uint8_t*>(&g);
    for (size_t i = 0; i < sizeof g; ++i) h = (h ^ b[i]) * 1099511628211ull;
    size_t k = h & (cap - 1);
    while (s.slots[k] != UINT32_MAX && std::memcmp(&s.unique[s.slots[k]], &g, sizeof g) != 0)
      k = (k + 1) & (cap - 1);
    if (s.slots[k] == UINT32_MAX) {
      s.slots[k] = static_cast<uint32_t>(s.unique.size());
      s.unique.push_back(g);
    }
    s.indices.push_back(s.slots[k]);
  }
}

void upload(Mesh& m) {
  State& s = S();
  auto* gm = static_cast<GlMesh*>(m.backend);
  if (!gm) {
    gm = new GlMesh();
    m.backend = gm;
  }
  arena_release(*gm);
  s.scratch.clear();
  gm->ranges.clear();
  for (const Primitive& p : m.prims) {
    uint32_t first = static_cast<uint32_t>(s.scratch.size());
    for (const Vertex& v : p.vertices) {
      GpuVertex g = to_gpu(v, m.legacy);
      if (!m.legacy) {
        if (!m.format.colour) g.r = g.g = g.b = g.a = 255;
        if (!m.format.texcoord) g.u = g.v = 0.5f;
        if (!m.format.normal) g.nx = 0, g.ny = 0, g.nz = 1;
      }
      s.scratch.push_back(g);
    }
    gm->ranges.push_back({gl_mode(p.kind), first, static_cast<GLsizei>(p.vertices.size())});
  }
  dedupe_scratch();
  gm->vcount = static_cast<uint32_t>(s.unique.size());
  gm->icount = static_cast<uint32_t>(s.indices.size());
  if (gm->icount == 0) return;
  arena_place(*gm);
  Arena& a = s.arenas[gm->arena];
  for (auto& r : gm->ranges) r.first += gm->ifirst;
  glBindBuffer(GL_COPY_WRITE_BUFFER, a.vbo);
  glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(gm->vfirst) * sizeof(GpuVertex),
                  static_cast<GLsizeiptr>(s.unique.size()) * sizeof(GpuVertex), s.unique.data());
  glBindBuffer(GL_COPY_WRITE_BUFFER, a.ibo);
  glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(gm->ifirst) * sizeof(uint32_t),
                  static_cast<GLsizeiptr>(s.indices.size()) * sizeof(uint32_t), s.indices.data());
}

void free_gl_mesh(Mesh& m) {
  auto* gm = static_cast<GlMesh*>(m.backend);
  if (!gm) return;
  if (gl_active()) arena_release(*gm);
  delete gm;
  m.backend = nullptr;
}

void upload_texture(Texture& t) {
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A texture from a file keeps no copy here once the GL has it: it is read
  // again if a lost context needs it.
  if (t.pixels.empty() && !t.path.empty()) {
    int w = 0, h = 0, n = 0;
    if (uint8_t* data = stbi_load(t.path.c_str(), &w, &h, &n, 4)) {
      if (w == t.w && h == t.h) t.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
      stbi_image_free(data);
    }
  }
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
  return s.fog ? s.own_fog : s.programs[0];
}

void bind_texture_unit(int unit, int tex);

// The matrices and the draw colour of a draw under the current state, laid
// out as the batched vertex stage reads them.
void write_record(float* out) {
  State& s = S();
  Mat4 mvp = s.proj_view * s.world;
  if (s.current_target >= 0) mvp = mat_scaling(1, -1, 1) * mvp;
  std::memcpy(out, mvp.m, 16 * sizeof(float));
  std::memcpy(out + 16, s.world.m, 16 * sizeof(float));
  float nm[9];
  normal_matrix(s.world, nm);
  for (int c = 0; c < 3; ++c) {
    out[32 + c * 4] = nm[c * 3], out[33 + c * 4] = nm[c * 3 + 1];
    out[34 + c * 4] = nm[c * 3 + 2], out[35 + c * 4] = 0;
  }
  Vec3f dc = colour3(s.draw_colour);
  out[44] = dc.x, out[45] = dc.y, out[46] = dc.z, out[47] = static_cast<float>(s.draw_alpha);
}

// Hands `n` records to the batched vertex stage through a ring, so a
// batch never waits for the one before it; the ring is renewed when full.
void send_records(const float* records, int n) {
  State& s = S();
  GLsizeiptr bytes = static_cast<GLsizeiptr>(n) * kRecordBytes;
  GLsizeiptr window = static_cast<GLsizeiptr>(s.batch_cap) * kRecordBytes;
  glBindBuffer(GL_UNIFORM_BUFFER, s.records);
  if (s.records_offset + window > kRecordRing) {
    glBufferData(GL_UNIFORM_BUFFER, kRecordRing, nullptr, GL_STREAM_DRAW);
    s.records_offset = 0;
  }
  glBufferSubData(GL_UNIFORM_BUFFER, s.records_offset, bytes, records);
  glBindBufferRange(GL_UNIFORM_BUFFER, 0, s.records, s.records_offset, window);
  s.records_offset += (bytes + s.records_align - 1) / s.records_align * s.records_align;
}

// Sends what stays the same from draw to draw, when it changed since this
// program last saw it.
void send_shared_uniforms(Program& p, bool lit, bool textured) {
  State& s = S();
  const Locations& u = p.u;
  use_program(p.id);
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
    if (!p.batched) {
      Vec3f dc = colour3(s.draw_colour);
      glUniform4f(u.draw_col, dc.x, dc.y, dc.z, static_cast<float>(s.draw_alpha));
    }
    glUniform1i(u.alpha_test, s.alpha_test ? 1 : 0);
    glUniform1f(u.alpha_ref, static_cast<float>(s.alpha_ref));
    glUniform1i(u.fog, s.fog ? 1 : 0);
    glUniform3f(u.fog_col, s.fog_col.x, s.fog_col.y, s.fog_col.z);
    glUniform1f(u.fog_start, s.fog_start);
    glUniform1f(u.fog_end, s.fog_end);
    glUniform3f(u.eye, s.eye.x, s.eye.y, s.eye.z);
  }
  if (!p.own)
    for (int k = 0; k < static_cast<int>(s.sampler_names.size()) && k + 1 < kStages; ++k)
      if (s.stage_tex[k + 1] >= 0) bind_texture_unit(k + 1, s.stage_tex[k + 1]);
}

// Sends the uniforms that describe the current state for one draw now:
// the matrices every draw, the rest when something changed.
void apply_uniforms(bool lit, int tex, bool textured, bool cull = true) {
  State& s = S();
  Program& p = current_program();
  const Locations& u = p.u;
  send_shared_uniforms(p, lit, textured);
  if (p.batched) {
    float record[kRecordFloats];
    write_record(record);
    send_records(record, 1);
  } else {
    Mat4 mvp = s.proj_view * s.world;
    if (s.current_target >= 0) mvp = mat_scaling(1, -1, 1) * mvp;
    glUniformMatrix4fv(u.mvp, 1, GL_FALSE, mvp.m);
    glUniformMatrix4fv(u.world, 1, GL_FALSE, s.world.m);
    if (lit || !p.own) {
      float nm[9];
      normal_matrix(s.world, nm);
      glUniformMatrix3fv(u.normal, 1, GL_FALSE, nm);
    }
  }
  bind_texture_unit(0, tex);
  apply_fixed_state(cull);
}

// The GL texture and sampler a handle draws with, building first what a
// lost context took (a target's picture, a texture's copy).
GLuint resolve_texture(int tex, GLuint* sampler) {
  State& s = S();
  Texture* t = live_texture(tex);
  if (t && t->target >= 0) {
    Target* tg = live_target(t->target);
    if (tg && !tg->fbo) {
      flush_models();
      build_target(*tg);
      bind_current_framebuffer();
    }
  }
  if (t && !t->id && !t->white) {
    flush_models();
    if (s.gl.active_unit != 0) glActiveTexture(GL_TEXTURE0), s.gl.active_unit = 0;
    upload_texture(*t);
    s.gl.tex[0] = ~0u;
  }
  bool lin = s.interpolate || (t && t->smooth);
  *sampler = s.samplers[(s.repeat && !(t && t->smooth) ? 1 : 0) + (lin ? 2 : 0)];
  return (t && t->id && !t->white) ? t->id : s.white_tex;
}

void bind_gl_texture(int unit, GLuint id, GLuint sampler) {
  State& s = S();
  if (s.gl.tex[unit] != id) {
    if (s.gl.active_unit != unit) glActiveTexture(GL_TEXTURE0 + unit), s.gl.active_unit = unit;
    glBindTexture(GL_TEXTURE_2D, id);
    s.gl.tex[unit] = id;
  }
  if (s.gl.sampler[unit] != sampler) glBindSampler(unit, sampler), s.gl.sampler[unit] = sampler;
}

void bind_texture_unit(int unit, int tex) {
  GLuint sampler = 0;
  GLuint id = resolve_texture(tex, &sampler);
  bind_gl_texture(unit, id, sampler);
}

// Sends the queued model draws as one multi-draw. Every state change that
// would alter them calls this first, so drawing order and results are as
// if each had been drawn when it was asked for.
void flush_models() {
  State& s = S();
  Batch& b = s.batch;
  if (b.count == 0) return;
  int n = b.count;
  b.count = 0;
  Program& p = *b.program;
  send_shared_uniforms(p, s.lighting, true);
  bind_gl_texture(0, b.tex, b.sampler);
  apply_fixed_state(true);
  send_records(b.records, n);
  bind_vao(b.vao);
  glMultiDrawElementsBaseVertex(b.mode, b.counts, GL_UNSIGNED_INT, b.offsets, n, b.bases);
  ++s.log.model_gl_draws;
  for (int i = 0; i < n; ++i) s.indices_since_hand_over += b.counts[i];
  if (s.indices_since_hand_over >= kHandOverIndices) {
    s.indices_since_hand_over = 0;
    glFlush();
  }
}

void release_gl_objects() {
  State& s = S();
  flush_models();
  mesh_for_each([](Mesh& m) { free_gl_mesh(m); });
  for (Arena& a : s.arenas) {
    glDeleteBuffers(1, &a.vbo);
    glDeleteBuffers(1, &a.ibo);
    glDeleteVertexArrays(1, &a.vao);
  }
  s.arenas.clear();
  glDeleteBuffers(1, &s.records);
  s.records = 0;
  s.records_offset = 0;
  for (Texture& t : s.textures) {
    if (t.id) glDeleteTextures(1, &t.id);
    t.id = 0;
    // Nothing to rebuild it from: its owner makes it again.
    if (t.volatile_gl) t = Texture{};
  }
  for (Target& t : s.targets) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t.fbo = t.depth = 0;
  }
  auto drop = [](Program& p) {
    if (p.id) glDeleteProgram(p.id);
    p.id = 0;
    p.locs.clear();
  };
  for (Program& p : s.programs) drop(p);
  drop(s.own_fog);
  glDeleteSamplers(4, s.samplers);
  glDeleteTextures(1, &s.white_tex);
  glDeleteBuffers(1, &s.imm_vbo);
  glDeleteVertexArrays(1, &s.imm_vao);
  s.white_tex = s.imm_vbo = s.imm_vao = 0;
  s.imm_capacity = 0;
  std::memset(s.samplers, 0, sizeof s.samplers);
}

// Compiles and links a program, fetching the locations the renderer feeds.
// Programs on the renderer's own vertex stage are built batched when the GL
// allows, unless their fragment stage reads a per-model uniform itself.
bool build_program(Program& p, std::string* log, bool try_batched = true) {
  State& s = S();
  p.batched = try_batched && s.can_batch && (p.own || p.vs == kVertexShader);
  std::string vsrc = p.batched ? batched_vertex_source(p.vs, s.batch_cap) : p.vs;
  GLuint vs = compile(GL_VERTEX_SHADER, vsrc.c_str(), log);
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
  if (p.batched) {
    bool reads_own = false;
    for (const char* n : {"u_mvp", "u_world", "u_normal", "u_draw_col"})
      reads_own = reads_own || glGetUniformLocation(id, n) >= 0;
    GLuint block = glGetUniformBlockIndex(id, "pobbel_draws");
    if (reads_own || block == GL_INVALID_INDEX) {
      glDeleteProgram(id);
      if (s.gl.program == id) s.gl.program = ~0u;
      return build_program(p, log, false);
    }
    glUniformBlockBinding(id, block, 0);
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
  s.batch.count = 0;
  // Model draws are batched where the vertex stage can tell the draws of a
  // multi-draw apart; plain GL 3.3 draws them one by one.
  GLint block = 0;
  glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &block);
  s.batch_cap = std::clamp(block / kRecordBytes, 1, kMaxBatch);
  s.can_batch = s.batch_allowed && s.batch_cap >= 16 &&
                epoxy_has_gl_extension("GL_ARB_shader_draw_parameters");
  if (!s.can_batch) s.batch_cap = 1;
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &s.records_align);
  s.records_align = std::max(s.records_align, 1);
  glGenBuffers(1, &s.records);
  glBindBuffer(GL_UNIFORM_BUFFER, s.records);
  glBufferData(GL_UNIFORM_BUFFER, kRecordRing, nullptr, GL_STREAM_DRAW);
  s.records_offset = 0;
  if (s.programs.empty()) s.programs.push_back(own_program(false));
  s.own_fog = own_program(true);
  std::string log;
  s.programs[0].ok = build_program(s.programs[0], &log) && build_program(s.own_fog, &log);
  s.own_fog.ok = s.programs[0].ok;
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
  s.batch_allowed = opt.batch_models;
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
  flush_models();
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
  flush_models();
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
  flush_models();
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
  flush_models();
  if (!gl_active()) return;
  glDepthMask(GL_TRUE);
  S().gl.depth_mask = 1;
  glClear(GL_DEPTH_BUFFER_BIT);
}

void present() {
  flush_models();
  State& s = S();
  if (s.window) SDL_GL_SwapWindow(s.window);
}

void finish() {
  flush_models();
  if (gl_active()) glFinish();
}

void set_viewport(int x, int y, int w, int h) {
  flush_models();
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
  flush_models();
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
  flush_models();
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
  flush_models();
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
  flush_models();
  State& s = S();
  s.world_image = on;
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
// A setter that changes what queued model draws would be drawn with sends
// them first; setting a value it already has changes nothing.

namespace {
template <typename T>
bool change(T& field, const T& value) {
  if (field == value) return false;
  flush_models();
  field = value;
  return true;
}
}  // namespace

void set_culling(bool on) {
  change(S().culling, on);
}
void set_depth_test(bool on) {
  change(S().depth_test, on);
}
void set_depth_write(bool on) {
  change(S().depth_write, on);
}
void set_alpha_test(bool on) {
  if (change(S().alpha_test, on)) ++S().serial;
}
void set_alpha_test_ref(int ref) {
  if (change(S().alpha_ref, std::clamp(ref, 0, 255))) ++S().serial;
}
void set_blending(bool on) {
  change(S().blending, on);
}
void set_blend_mode(BlendMode m) {
  change(S().blend_mode, m);
}
void set_lighting(bool on) {
  change(S().lighting, on);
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
  if (c.x == s.ambient.x && c.y == s.ambient.y && c.z == s.ambient.z) return;
  flush_models();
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
void texture_set_repeat(bool on) {
  change(S().repeat, on);
}
void texture_set_interpolation(bool on) {
  change(S().interpolate, on);
}

// --- textures ------------------------------------------------------------------

int texture_load(const std::string& path) {
  flush_models();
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
    t.path = path;
    t.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    if (gl_active()) upload_texture(t);
  }
  s.textures.push_back(std::move(t));
  return static_cast<int>(s.textures.size()) - 1;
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

// --- render targets --------------------------------------------------------------

int target_create(int w, int h) {
  flush_models();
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
  if (!live_target(id)) return false;
  S().current_target = id;
  if (gl_active()) bind_current_framebuffer();
  return true;
}

void target_reset() {
  flush_models();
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
  flush_models();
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
  if (gm->icount == 0) return;
  const Arena& a = s.arenas[gm->arena];
  GlMesh::Range whole{gl_mode(kind), gm->ifirst, static_cast<GLsizei>(gm->icount)};
  const GlMesh::Range* ranges = m.legacy ? gm->ranges.data() : &whole;
  size_t nranges = m.legacy ? gm->ranges.size() : 1;
  auto offset = [](uint32_t first) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t));
  };
  Program& p = current_program();
  if (!p.batched) {
    flush_models();
    apply_uniforms(s.lighting, texture, true);
    bind_vao(a.vao);
    for (size_t i = 0; i < nranges; ++i)
      glDrawElementsBaseVertex(ranges[i].mode, ranges[i].count, GL_UNSIGNED_INT,
                               offset(ranges[i].first), static_cast<GLint>(gm->vfirst));
    s.log.model_gl_draws += static_cast<int>(nranges);
    return;
  }
  GLuint sampler = 0;
  GLuint tex = resolve_texture(texture, &sampler);
  Program* program = &p;
  Batch& b = s.batch;
  const float* record = nullptr;
  for (size_t i = 0; i < nranges; ++i) {
    const GlMesh::Range& r = ranges[i];
    if (b.count > 0 && (b.count >= s.batch_cap || b.program != program || b.vao != a.vao ||
                        b.mode != r.mode || b.tex != tex || b.sampler != sampler))
      flush_models();
    if (b.count == 0)
      b.program = program, b.vao = a.vao, b.mode = r.mode, b.tex = tex, b.sampler = sampler;
    float* out = b.records + static_cast<size_t>(b.count) * kRecordFloats;
    if (record)
      std::memmove(out, record, kRecordBytes);
    else
      write_record(out);
    record = out;
    b.counts[b.count] = r.count;
    b.offsets[b.count] = offset(r.first);
    b.bases[b.count] = static_cast<GLint>(gm->vfirst);
    ++b.count;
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
  flush_models();
  State& s = S();
  if (s.programs.empty()) s.programs.push_back(own_program(false));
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
    if (n == name) {
      // The value it holds already (a context built since sent it too).
      if (val == v) return;
      val = v, found = true;
    }
  // Queued draws keep the value they were asked for under.
  flush_models();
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
  flush_models();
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
  if (stage >= 1 && stage < kStages) change(S().stage_tex[stage], tex);
}

const char* shader_vertex_source() {
  return kVertexShader;
}

// --- read back -------------------------------------------------------------------------

bool read_pixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  flush_models();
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

bool models_batched() {
  return gl_active() && S().can_batch;
}

const DrawLog& draw_log() {
  return S().log;
}
void draw_log_clear() {
  DrawLog& l = S().log;
  l.model_draws = l.vertex_draws = l.model_gl_draws = 0;
  l.texts.clear();
}
void draw_log_text(const std::string& text, double x, double y, const std::string& font) {
  S().log.texts.push_back({text, x, y, font});
}

}  // namespace rt::render
