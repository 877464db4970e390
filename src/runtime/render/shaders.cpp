// Shader programs: the renderer's own, the game's, and the batched vertex
// stage built from either.
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "runtime/render/renderer_internal.hpp"
#include "runtime/render/warmup.hpp"

namespace rt::render::backend {

namespace {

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

// What the renderer's vertex stage hands on, at fixed places so that
// stages built apart meet.
struct Varying {
  const char* decl;
  int location;
};
constexpr Varying kVaryings[] = {{"vec4 v_col;", 0},
                                 {"vec4 v_lit_col;", 1},
                                 {"vec3 v_light;", 2},
                                 {"vec2 v_uv;", 3},
                                 {"vec3 v_wpos;", 4}};

// `src` built as a stage of its own: its `dir` ("in" or "out") varyings
// placed; false when it has one the vertex stage does not hand on.
bool as_separate_stage(std::string& src, const char* dir) {
  if (src.compare(0, 9, "#version ") != 0) return false;
  for (const Varying& v : kVaryings) {
    const std::string decl = std::string(dir) + " " + v.decl;
    for (size_t at = src.find(decl); at != std::string::npos; at = src.find(decl, at + 1))
      if (at == 0 || src[at - 1] == '\n') {
        const std::string placed = "layout(location = " + std::to_string(v.location) + ") ";
        src.insert(at, placed);
        at += placed.size();
      }
  }
  const std::string bare = std::string(dir) + " ";
  for (size_t at = src.find(bare); at != std::string::npos; at = src.find(bare, at + 1))
    if (at == 0 || src[at - 1] == '\n') return false;
  src.insert(src.find('\n') + 1, "#extension GL_ARB_separate_shader_objects : require\n");
  return true;
}

// Builds the program's fragment stage on the shared vertex stage; false
// (nothing built) where that cannot be, the program then built whole.
bool build_on_shared_vertex_stage(Program& p) {
  State& s = S();
  // The renderer's own programs keep their own vertex stage, which hands
  // their fragment stage only what it reads: on the shared one they would
  // read the lit colour and the unlit both, and draw slower.
  if (!s.can_share_vs || p.own || p.vs != kVertexShader) return false;
  if (!s.shared_vs) {
    std::string vsrc = batched_vertex_source(kVertexShader, s.batch_cap);
    GLuint block = GL_INVALID_INDEX;
    if (as_separate_stage(vsrc, "out")) s.shared_vs = separate_program(GL_VERTEX_SHADER, vsrc);
    if (s.shared_vs) block = glGetUniformBlockIndex(s.shared_vs, "pobbel_draws");
    if (block == GL_INVALID_INDEX) {
      if (s.shared_vs) glDeleteProgram(s.shared_vs);
      s.shared_vs = 0;
      s.can_share_vs = false;
      return false;
    }
    glUniformBlockBinding(s.shared_vs, block, 0);
  }
  std::string fsrc = p.fs;
  if (!as_separate_stage(fsrc, "in")) return false;
  GLuint fs = separate_program(GL_FRAGMENT_SHADER, fsrc);
  if (!fs) return false;
  // A fragment stage reading a model's own uniforms needs them from the
  // program itself: built whole.
  for (const char* n : {"u_mvp", "u_world", "u_normal", "u_draw_col"})
    if (glGetUniformLocation(fs, n) >= 0) {
      glDeleteProgram(fs);
      return false;
    }
  GLuint pipeline = 0;
  glGenProgramPipelines(1, &pipeline);
  glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, s.shared_vs);
  glUseProgramStages(pipeline, GL_FRAGMENT_SHADER_BIT, fs);
  p.id = fs;
  p.vs_id = s.shared_vs;
  p.pipeline = pipeline;
  p.batched = true;
  return true;
}

}  // namespace

std::string batched_vertex_stage(const std::string& plain, int cap) {
  return batched_vertex_source(plain, cap);
}

bool as_program_stage(std::string& src, const char* dir) {
  return as_separate_stage(src, dir);
}

GLuint separate_program(GLenum kind, const std::string& src) {
  const char* c = src.c_str();
  GLuint id = glCreateShaderProgramv(kind, 1, &c);
  GLint ok = 0;
  if (id) glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok && id) glDeleteProgram(id);
  return ok ? id : 0;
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

GLuint link_program(const std::string& vs, const std::string& fs, std::string* log) {
  GLuint v = compile(GL_VERTEX_SHADER, vs.c_str(), log);
  GLuint f = v ? compile(GL_FRAGMENT_SHADER, fs.c_str(), log) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    return 0;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, v);
  glAttachShader(id, f);
  glLinkProgram(id);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(id, sizeof buf, nullptr, buf);
    if (log) *log = buf;
    glDeleteProgram(id);
    return 0;
  }
  return id;
}

void locate_uniforms(Program& p);

// Compiles and links a program, fetching the locations the renderer feeds.
// Programs on the renderer's own vertex stage are built batched when the GL
// allows, unless their fragment stage reads a per-model uniform itself.
bool build_program(Program& p, std::string* log, bool try_batched) {
  State& s = S();
  p.pipeline = 0;
  if (try_batched && build_on_shared_vertex_stage(p)) return locate_uniforms(p), true;
  p.batched = try_batched && s.can_batch && (p.own || p.vs == kVertexShader);
  const GLuint id =
      link_program(p.batched ? batched_vertex_source(p.vs, s.batch_cap) : p.vs, p.fs, log);
  if (!id) return false;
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
  p.id = p.vs_id = id;
  locate_uniforms(p);
  return true;
}

// Fetches the locations the renderer feeds (the vertex stage's from its
// own program when it has one) and sends what a new build needs.
void locate_uniforms(Program& p) {
  State& s = S();
  const GLuint id = p.id;
  p.sent_serial = 0;
  p.sent_lighting = p.sent_textured = -1;
  auto loc = [&](const char* n) { return glGetUniformLocation(id, n); };
  auto vloc = [&](const char* n) { return glGetUniformLocation(p.vs_id, n); };
  Locations& u = p.u;
  u.mvp = vloc("u_mvp");
  u.world = vloc("u_world");
  u.normal = vloc("u_normal");
  u.lighting = loc("u_lighting");
  u.light_dir = vloc("u_light_dir");
  u.light_col = vloc("u_light_col");
  u.light_on = vloc("u_light_on");
  u.ambient = vloc("u_ambient");
  u.draw_col = vloc("u_draw_col");
  u.alpha_test = loc("u_alpha_test");
  u.alpha_ref = loc("u_alpha_ref");
  u.fog = loc("u_fog");
  u.fog_col = loc("u_fog_col");
  u.fog_start = loc("u_fog_start");
  u.fog_end = loc("u_fog_end");
  u.eye = loc("u_eye");
  u.proj_view = loc("u_proj_view");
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
}

// Builds a game program now, reporting a failure once with its log. A
// sharing handle takes its base's build (bases come first).
void build_game_program(Program& p) {
  State& s = S();
  if (p.base >= 0) {
    const Program& b = s.programs[p.base];
    p.id = b.id, p.vs_id = b.vs_id, p.pipeline = b.pipeline;
    p.u = b.u, p.batched = b.batched, p.ok = b.ok;
    p.locs.clear();
    p.sent_serial = 0;
    p.sent_lighting = p.sent_textured = -1;
    return;
  }
  p.holder = static_cast<int>(&p - s.programs.data());
  std::string log;
  p.ok = build_program(p, &log);
  if (!p.ok && !p.reported) {
    p.reported = true;
    std::fprintf(stderr, "pobbel: shader %s did not compile:\n%s\n", p.name.c_str(), log.c_str());
  }
}

// A program's uniform by name, looked up once. One the program does not read
// keeps its -1 too, so that setting it again looks nothing up.
GLint uniform_location(Program& p, const std::string& name) {
  for (auto& [n, l] : p.locs)
    if (n == name) return l;
  const GLint loc = glGetUniformLocation(p.id, name.c_str());
  p.locs.emplace_back(name, loc);
  return loc;
}

void hold_values(Program& p) {
  State& s = S();
  if (p.own || !p.id) return;
  Program& owner = p.base >= 0 ? s.programs[p.base] : p;
  const int self = static_cast<int>(&p - s.programs.data());
  if (!owner.shared || owner.holder == self) return;
  use_program(p.id);
  auto send = [&](const std::string& name, double v) {
    glUniform1f(uniform_location(p, name), static_cast<float>(v));
  };
  // What only the outgoing handle set goes back to GL's starting zero.
  if (owner.holder >= 0 && owner.holder < static_cast<int>(s.programs.size()))
    for (auto& [name, v] : s.programs[owner.holder].values) {
      bool mine = false;
      for (auto& [n, w] : p.values) mine = mine || n == name;
      if (!mine) send(name, 0);
    }
  for (auto& [name, v] : p.values) send(name, v);
  owner.holder = self;
  // Its other uniforms were sent for another handle.
  p.sent_serial = 0;
  p.sent_lighting = p.sent_textured = -1;
}

}  // namespace rt::render::backend

namespace rt::render {
using namespace backend;

int shader_create_sharing(int base, const std::string& name,
                          const std::vector<std::pair<std::string, double>>& values) {
  flush_models();
  State& s = S();
  if (base <= 0 || base >= static_cast<int>(s.programs.size())) return -1;
  while (s.programs[base].base >= 0) base = s.programs[base].base;
  Program p;
  p.name = name;
  p.base = base;
  p.values = values;
  s.programs.push_back(std::move(p));
  Program& made = s.programs.back();
  Program& owner = s.programs[base];
  owner.shared = true;
  made.vs = owner.vs, made.fs = owner.fs;
  if (gl_active())
    build_game_program(made);
  else
    made.ok = owner.ok;
  return static_cast<int>(s.programs.size()) - 1;
}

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
void shader_set_plain(int id, bool plain) {
  State& s = S();
  if (id > 0 && id < static_cast<int>(s.programs.size())) s.programs[id].plain = plain;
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
  // Queued draws of this program keep the value they were asked for under:
  // the change waits for the next draw (see State::Deferred).
  if (s.batch.count > 0 && s.batch.program == &s.programs[cur]) {
    for (State::Deferred::Uniform& u : s.deferred.uniforms)
      if (u.program == cur && u.handle == handle) {
        u.value = v;
        return;
      }
    s.deferred.uniforms.push_back({cur, handle, v});
    return;
  }
  flush_models();
  set_uniform_now(cur, handle, v);
}

}  // namespace rt::render

namespace rt::render::backend {

void set_uniform_now(int program, int handle, double v) {
  State& s = S();
  Program& p = s.programs[program];
  const std::string& name = s.uniform_names[handle];
  double* held = nullptr;
  for (auto& [n, val] : p.values)
    if (n == name) held = &val;
  // The value it holds already (a context built since sent it too).
  if (held && *held == v) return;
  // Queued draws keep the value they were asked for under (a shared GL
  // program takes the values of the handle whose draws go out).
  flush_models();
  if (held)
    *held = v;
  else
    p.values.emplace_back(name, v);
  if (!gl_active() || !p.id) return;
  // A handle whose GL program holds another's values sends all its own,
  // this one among them.
  const Program& owner = p.base >= 0 ? s.programs[p.base] : p;
  if (owner.shared && owner.holder != program) {
    hold_values(p);
    return;
  }
  const GLint loc = uniform_location(p, name);
  use_program(p.id);
  glUniform1f(loc, static_cast<float>(v));
}

double shader_uniform_in_force(int id, int handle) {
  State& s = S();
  if (id <= 0 || id >= static_cast<int>(s.programs.size()) || handle < 0 ||
      handle >= static_cast<int>(s.uniform_names.size()))
    return 0;
  for (auto& [n, val] : s.programs[id].values)
    if (n == s.uniform_names[handle]) return val;
  return 0;
}

}  // namespace rt::render::backend

namespace rt::render {

double shader_uniform_value(int id, int handle) {
  for (const State::Deferred::Uniform& u : S().deferred.uniforms)
    if (u.program == id && u.handle == handle) return u.value;
  return shader_uniform_in_force(id, handle);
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

bool vertex_stage_shared() {
  return gl_active() && S().can_share_vs && S().shared_vs != 0;
}

}  // namespace rt::render

namespace rt::render::backend {

namespace {
// POBBEL_DRAW_TRACE=MS prints draws that took at least MS (4 if not given).
double draw_trace_least() {
  static const double least = [] {
    const char* v = std::getenv("POBBEL_DRAW_TRACE");
    if (!v) return -1.0;
    char* end = nullptr;
    const double ms = std::strtod(v, &end);
    return end != v && ms >= 0 ? ms : 4.0;
  }();
  return least;
}
uint64_t now_ns() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}
}  // namespace

DrawTimer::DrawTimer(const char* what, const Program* p) : site(what), program(p) {
  warm_up_before_draw();
  if (draw_trace_least() >= 0) start_ns = now_ns();
}

DrawTimer::~DrawTimer() {
  if (!start_ns) return;
  const double ms = (now_ns() - start_ns) / 1e6;
  static double total = 0;
  static int draws = 0;
  ++draws;
  total += ms;
  if (ms < draw_trace_least()) return;
  State& s = S();
  GLint prog = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &prog);
  std::string name = "?";
  // (A pipeline leaves no current program: 0, as a program not built has.)
  if (prog && static_cast<GLint>(s.programs[0].id) == prog) name = s.programs[0].name;
  if (prog && static_cast<GLint>(s.own_fog.id) == prog) name = s.own_fog.name;
  if (s.current_shader > 0 && static_cast<GLint>(s.programs[s.current_shader].id) == prog)
    name = s.programs[s.current_shader].name;
  if (program) name = program->name;
  if (!program && !prog && (s.gl.program & kPipelineTag)) {
    for (const Program* p : {&s.programs[0], &s.own_fog})
      if ((kPipelineTag | p->pipeline) == s.gl.program) name = p->name;
    if (s.current_shader > 0 &&
        (kPipelineTag | s.programs[s.current_shader].pipeline) == s.gl.program)
      name = s.programs[s.current_shader].name;
  }
  // The first units' textures: size, internal format and sampler.
  std::string tex;
  for (int u = 0; u < 3; ++u) {
    if (s.gl.tex[u] == ~0u) continue;
    int w = 0, h = 0, fmt = 0;
    glActiveTexture(GL_TEXTURE0 + u);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &fmt);
    int sampler = -1;
    for (int k = 0; k < 4; ++k)
      if (s.samplers[k] == s.gl.sampler[u]) sampler = k;
    char buf[64];
    std::snprintf(buf, sizeof buf, " t%d=%dx%d/0x%x/s%d%s", u, w, h, fmt, sampler,
                  s.gl.tex[u] == s.white_tex ? "/white" : "");
    tex += buf;
  }
  if (s.gl.active_unit >= 0) glActiveTexture(GL_TEXTURE0 + s.gl.active_unit);
  std::string target = "window";
  if (const Target* t = live_target(s.current_target))
    target = std::to_string(t->w) + "x" + std::to_string(t->h) + (t->has_depth ? "+depth" : "");
  std::fprintf(stderr,
               "draw-trace %7.2f ms #%d (all %.1f) %s program=%s blend=%d/%d depth=%d/%d "
               "cull=%d target=%s%s\n",
               ms, draws, total, site, name.c_str(), s.gl.blend, s.gl.blend_mode, s.gl.depth,
               s.gl.depth_mask, s.gl.cull, target.c_str(), tex.c_str());
}

}  // namespace rt::render::backend
