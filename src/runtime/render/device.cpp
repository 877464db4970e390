// The GL device: the window and its context, the GL objects made and let go
// with it, and the cache of what GL was last told.
#include "runtime/options.hpp"
#include "runtime/frame_stats.hpp"
#include "runtime/render/renderer_internal.hpp"
#include "runtime/render/warmup.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace rt::render::backend {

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

void bind_program(const Program& p) {
  State& s = S();
  if (!p.pipeline) return use_program(p.id);
  const GLuint tag = kPipelineTag | p.pipeline;
  if (s.gl.program == tag) return;
  glUseProgram(0);
  glBindProgramPipeline(p.pipeline);
  s.gl.program = tag;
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

void vertex_attribute_pointers() {
  const GLsizei st = sizeof(GpuVertex);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, (void*)offsetof(GpuVertex, x));
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, (void*)offsetof(GpuVertex, r));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, st, (void*)offsetof(GpuVertex, u));
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, st, (void*)offsetof(GpuVertex, nx));
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, st, (void*)offsetof(GpuVertex, tint));
}

void setup_vao(GLuint vao, GLuint vbo) {
  glBindVertexArray(vao);
  S().gl.vao = vao;
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  vertex_attribute_pointers();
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

namespace {
Program* current_game_program() {
  State& s = S();
  if (s.current_shader > 0 && s.current_shader < static_cast<int>(s.programs.size()) &&
      s.programs[s.current_shader].ok && s.programs[s.current_shader].id)
    return &s.programs[s.current_shader];
  return nullptr;
}
}  // namespace

Program& current_program(bool shape) {
  State& s = S();
  // A plain program's shapes take the renderer's own (the same picture),
  // whose driver code the menus and text have built for those states.
  if (Program* p = current_game_program()) return p->plain && shape ? s.programs[0] : *p;
  if (!s.fog) return s.programs[0];
  // Built at the first foggy draw: start-up does without it.
  if (!s.own_fog.id && !s.own_fog.reported) {
    std::string log;
    s.own_fog.ok = build_program(s.own_fog, &log);
    if (!s.own_fog.ok) {
      s.own_fog.reported = true;
      std::fprintf(stderr, "pobbel: the renderer's fog shader did not compile:\n%s\n", log.c_str());
    }
  }
  return s.own_fog.ok ? s.own_fog : s.programs[0];
}

// Sends what stays the same from draw to draw, when it changed since this
// program last saw it.
void send_shared_uniforms(Program& p, bool lit, bool textured) {
  State& s = S();
  const Locations& u = p.u;
  hold_values(p);
  use_program(p.id);
  if (p.sent_lighting != static_cast<int>(lit)) glUniform1i(u.lighting, lit), p.sent_lighting = lit;
  if (p.sent_textured != static_cast<int>(textured))
    glUniform1i(u.textured, textured), p.sent_textured = textured;
  if (p.sent_serial != s.serial) {
    p.sent_serial = s.serial;
    // The vertex stage's uniforms (its own program when shared).
    use_program(p.vs_id);
    glUniform3fv(u.light_dir, 2, &s.light_dir[0].x);
    glUniform3fv(u.light_col, 2, &s.light_col[0].x);
    GLint on[2] = {s.light_on[0], s.light_on[1]};
    glUniform1iv(u.light_on, 2, on);
    glUniform3f(u.ambient, s.ambient.x, s.ambient.y, s.ambient.z);
    if (!p.batched) {
      Vec3f dc = colour3(s.draw_colour);
      glUniform4f(u.draw_col, dc.x, dc.y, dc.z, static_cast<float>(s.draw_alpha));
    }
    use_program(p.id);
    glUniform1i(u.alpha_test, s.alpha_test ? 1 : 0);
    glUniform1f(u.alpha_ref, static_cast<float>(s.alpha_ref));
    glUniform1i(u.fog, s.fog ? 1 : 0);
    glUniform3f(u.fog_col, s.fog_col.x, s.fog_col.y, s.fog_col.z);
    glUniform1f(u.fog_start, s.fog_start);
    glUniform1f(u.fog_end, s.fog_end);
    glUniform3f(u.eye, s.eye.x, s.eye.y, s.eye.z);
    glUniformMatrix4fv(u.proj_view, 1, GL_FALSE, s.proj_view.m);
  }
  if (!p.own)
    for (int k = 0; k < static_cast<int>(s.sampler_names.size()) && k + 1 < kStages; ++k)
      if (s.stage_tex[k + 1] >= 0) bind_texture_unit(k + 1, s.stage_tex[k + 1]);
  bind_program(p);
}

// Sends the uniforms that describe the current state for one draw now:
// the matrices every draw, the rest when something changed.
void apply_uniforms(bool lit, int tex, bool textured, bool shape) {
  State& s = S();
  Program& p = current_program(shape);
  const Locations& u = p.u;
  send_shared_uniforms(p, lit, textured);
  if (p.batched) {
    float record[kRecordFloats];
    write_record(record);
    send_records(record, 1);
  } else {
    use_program(p.vs_id);
    Mat4 mvp = s.proj_view * s.world;
    if (s.current_target >= 0) mvp = mat_scaling(1, -1, 1) * mvp;
    glUniformMatrix4fv(u.mvp, 1, GL_FALSE, mvp.m);
    glUniformMatrix4fv(u.world, 1, GL_FALSE, s.world.m);
    if (lit || !p.own) {
      float nm[9];
      normal_matrix(s.world, nm);
      glUniformMatrix3fv(u.normal, 1, GL_FALSE, nm);
    }
    bind_program(p);
  }
  bind_texture_unit(0, tex, shape);
  // Flat shapes show whichever way they wind.
  apply_fixed_state(!shape);
}

// The GL texture and sampler a handle draws with, building first what a
// lost context took (a target's picture, a texture's copy).
GLuint resolve_texture(int tex, GLuint* sampler, bool shape) {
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
  if (t) texture_drawn(*t);
  if (t && !t->id && !t->white) {
    flush_models();
    if (s.gl.active_unit != 0) glActiveTexture(GL_TEXTURE0), s.gl.active_unit = 0;
    upload_texture(*t);
    s.gl.tex[0] = ~0u;
  }
  bool lin = s.interpolate || (t && t->smooth);
  *sampler = s.samplers[(s.repeat && !(t && t->smooth) ? 1 : 0) + (lin ? 2 : 0)];
  if (t && t->id && !t->white) return t->id;
  // A blended untextured shape (a plate among text) reads white as text
  // reads its atlas, one texel reading the same under any wrap and filter;
  // others read it as the images among which they are drawn.
  if (!shape || !s.blending) return s.white_tex;
  *sampler = s.samplers[2];
  return s.white_alpha_tex;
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

void bind_texture_unit(int unit, int tex, bool shape) {
  GLuint sampler = 0;
  GLuint id = resolve_texture(tex, &sampler, shape);
  bind_gl_texture(unit, id, sampler);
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
    if (p.id && p.base < 0) glDeleteProgram(p.id);
    if (p.pipeline && p.base < 0) glDeleteProgramPipelines(1, &p.pipeline);
    p.id = p.vs_id = p.pipeline = 0;
    p.locs.clear();
  };
  for (Program& p : s.programs) drop(p);
  drop(s.own_fog);
  if (s.shared_vs) glDeleteProgram(s.shared_vs);
  s.shared_vs = 0;
  glDeleteSamplers(4, s.samplers);
  glDeleteTextures(1, &s.white_tex);
  glDeleteTextures(1, &s.white_alpha_tex);
  glDeleteBuffers(1, &s.imm_vbo);
  glDeleteVertexArrays(1, &s.imm_vao);
  s.white_tex = s.white_alpha_tex = s.imm_vbo = s.imm_vao = 0;
  s.imm_capacity = 0;
  std::memset(s.samplers, 0, sizeof s.samplers);
}

BuildChoice build_choice(bool batch_allowed, bool share_allowed) {
  // Plain GL 3.3 draws models one by one.
  BuildChoice b;
  GLint block = 0;
  glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &block);
  b.batch_cap = std::clamp(block / kRecordBytes, 1, kMaxBatch);
  b.can_batch = batch_allowed && b.batch_cap >= 16 &&
                epoxy_has_gl_extension("GL_ARB_shader_draw_parameters");
  if (!b.can_batch) b.batch_cap = 1;
  b.can_share_vs =
      b.can_batch && share_allowed && epoxy_has_gl_extension("GL_ARB_separate_shader_objects");
  return b;
}

void set_gl_attributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

bool create_gl_objects(std::string* error) {
  State& s = S();
  reset_gl_cache();
  s.batch.count = 0;
  const BuildChoice build = build_choice(s.batch_allowed, s.share_allowed);
  s.batch_cap = build.batch_cap;
  s.can_batch = build.can_batch;
  s.can_share_vs = build.can_share_vs;
  s.shared_vs = 0;
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &s.records_align);
  s.records_align = std::max(s.records_align, 1);
  glGenBuffers(1, &s.records);
  glBindBuffer(GL_UNIFORM_BUFFER, s.records);
  glBufferData(GL_UNIFORM_BUFFER, kRecordRing, nullptr, GL_STREAM_DRAW);
  s.records_offset = 0;
  if (s.programs.empty()) s.programs.push_back(own_program(false));
  s.own_fog = own_program(true);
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
  glGenTextures(1, &s.white_alpha_tex);
  glBindTexture(GL_TEXTURE_2D, s.white_alpha_tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, white);
  const GLint as_atlas[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, as_atlas);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

  glGenVertexArrays(1, &s.imm_vao);
  glGenBuffers(1, &s.imm_vbo);
  setup_vao(s.imm_vao, s.imm_vbo);
  // Laid out as the arenas are (every attribute from the buffer), so that
  // a program's shapes and models share the driver's compiled vertex code.
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glEnableVertexAttribArray(3);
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

}  // namespace rt::render::backend

namespace rt::render {
using namespace backend;

bool init(const InitOptions& opt, std::string* error) {
  State& s = S();
  if (s.window) return true;
  warm_up_start(opt);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("no video device: ") + SDL_GetError();
    return false;
  }
  set_gl_attributes();
  Uint32 flags = SDL_WINDOW_OPENGL | (opt.visible ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN);
  s.window = SDL_CreateWindow(opt.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(1, opt.width), std::max(1, opt.height), flags);
  if (!s.window) {
    if (error) *error = std::string("no window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  start_trace("window");
  s.context = SDL_GL_CreateContext(s.window);
  start_trace("gl context");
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
  // The C library's own heap thresholds stay: fixed large ones (keeping freed
  // blocks for the software rasteriser) held up to 256 MB and drew no faster.
  s.win_w = std::max(1, opt.width);
  s.win_h = std::max(1, opt.height);
  s.batch_allowed = opt.batch_models;
  s.share_allowed = opt.share_vertex_stage;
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
  warm_up_stop();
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
  const Target* t = live_target(S().current_target);
  if (t && t->alpha_only) c = Vec3f{static_cast<float>(alpha), 0, 0};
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
  warm_up_while_drawing();
  // The room asked for finds in the GL the images decoded for it so far
  // (after the warm-up, which has only while the GL draws).
  textures_upload_ahead();
  if (s.window) SDL_GL_SwapWindow(s.window);
}

void hand_over() {
  flush_models();
  if (!gl_active()) return;
  glFlush();
  S().indices_since_hand_over = 0;
}

void finish() {
  flush_models();
  if (!gl_active()) return;
  warm_up_while_drawing();
  textures_upload_ahead();
  glFinish();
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

}  // namespace rt::render
