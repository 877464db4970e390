// The warm-up of the GL's code cache (see warmup.hpp). The children share
// nothing with the game but the cache the GL writes.
#include "runtime/render/warmup.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/render/renderer_internal.hpp"

namespace rt::render::backend {

namespace {

// What a texture unit holds: a colour image, an image of one channel read
// as white with that alpha (font atlases, the white of plates), or one read
// as black with that alpha (the shadow map's target).
enum class Tex : uint8_t { none, rgba, atlas, map };
enum class Into : uint8_t { window, alpha_target };
enum Blend : uint8_t { opaque, normal, additive };

// One state a program draws under: what the GL's code is built for. The
// samplers are the renderer's four (bit 0 repeat, bit 1 linear).
struct Warm {
  const char* program;
  bool shape;  // drawn as a shape (one draw) or as models (a multi-draw)
  Blend blend;
  bool depth;
  bool cull;
  Into into;
  Tex t0;
  int s0;
  Tex t1 = Tex::none;  // the ground and the receivers read the shadow map from unit 1
  int s1 = 0;
};

constexpr const char* kOwn = "renderer";
constexpr const char* kOwnFog = "renderer (fog)";

// The states the rooms draw under, as POBBEL_DRAW_TRACE shows them with
// the cache empty, in the order a player meets them: the intro's text and
// the profile select's world (its shadow map painted, the ground, the
// world blended, the dog receiving shadow, the world opaque), then what
// the menus and levels add (the snow's planes early: a snow level's first
// frame draws them). Each of the first six is the first a child draws.
const Warm kStates[] = {
    {"shd_shadow_paint", true, opaque, false, false, Into::alpha_target, Tex::rgba, 3},
    {"shd_ground", false, opaque, true, true, Into::window, Tex::rgba, 3, Tex::map, 3},
    {"shd_normal", false, normal, true, true, Into::window, Tex::rgba, 3},
    {"shd_receiving", false, normal, true, true, Into::window, Tex::rgba, 3, Tex::map, 3},
    {kOwn, true, normal, false, false, Into::window, Tex::atlas, 2},
    {"shd_normal", false, opaque, true, true, Into::window, Tex::rgba, 3},
    {kOwn, true, normal, true, false, Into::window, Tex::atlas, 2},
    {"shd_snow_pair", false, opaque, false, true, Into::window, Tex::rgba, 3},
    {"shd_normal", false, opaque, true, true, Into::window, Tex::rgba, 2},
    {"shd_ground", false, normal, true, true, Into::window, Tex::rgba, 3, Tex::map, 3},
    {kOwnFog, false, opaque, false, true, Into::window, Tex::rgba, 3},
    {"shd_normal", false, additive, true, true, Into::window, Tex::rgba, 3},
    {kOwn, true, opaque, false, false, Into::window, Tex::atlas, 2},
    {"shd_shadow_paint", true, normal, false, false, Into::alpha_target, Tex::atlas, 2},
    {"shd_normal", false, opaque, false, true, Into::window, Tex::rgba, 3},
    {kOwn, true, normal, false, false, Into::window, Tex::rgba, 3},
    // A fan of models with the depth test off, as the level select draws one.
    {"shd_normal", true, opaque, false, true, Into::window, Tex::rgba, 3},
};
constexpr int kStateCount = static_cast<int>(sizeof kStates / sizeof kStates[0]);

struct Source {
  std::string name, vs, fs;
  bool own = false;
};

// What the children tell the game, one byte each: a state's index, and
// whether its drawing starts or is done.
enum class Status : uint8_t { unknown, building, done };
constexpr uint8_t kDoneBit = 0x80;

struct Shared;
void hear(Shared& w);

struct Stamp {
  std::string path, text;
};

struct Shared {
  std::vector<Source> sources;  // the game's, announced before the GL is up
  std::vector<Source> all;      // those and the renderer's own
  Stamp stamp;
  std::vector<pid_t> children;
  int from_children = -1;  // the read end of the children's pipe, until all are done
  Status status[kStateCount] = {};
  int building = 0;
  int spread = 1;  // child k draws states k, k + spread, k + 2 spread...
  // Drawing under the states in the game's own context (warm_up_here):
  // whether to, whether the cache held every state at start, and which
  // states are drawn there already.
  bool here = false;
  bool all_cached = false;
  bool drawn_here[kStateCount] = {};
  // A run that ends without shutting the renderer down (the simulator's)
  // stops the children too.
  ~Shared() { stop_children(); }
  void stop_children();
  void stop_children_now() {
    for (pid_t pid : children) kill(pid, SIGTERM);
    for (pid_t pid : children) waitpid(pid, nullptr, 0);
    children.clear();
    stop_listening();
  }
  void stop_listening() {
    if (from_children >= 0) close(from_children);
    from_children = -1;
    building = 0;
  }
};

Shared& W() {
  static Shared w;
  return w;
}

const Source* find_source(const std::vector<Source>& all, const char* name) {
  for (const Source& s : all)
    if (s.name == name) return &s;
  return nullptr;
}

bool trace_on() {
  return std::getenv("POBBEL_DRAW_TRACE") != nullptr;
}

double ms_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// The GL objects of a child's context.
class Context {
 public:
  // In the game's own context (`in_game`) the renderer's draw records are
  // read instead of a buffer of its own.
  explicit Context(const BuildChoice& b, bool in_game = false) : build_(b), in_game_(in_game) {}

  // What a draw binds: a whole program, or a fragment stage in a pipeline.
  struct Bound {
    GLuint program = 0;
    GLuint pipeline = 0;
  };

  void make_objects() {
    glGenSamplers(4, samplers_);
    for (int i = 0; i < 4; ++i) {
      GLint wrap = (i & 1) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      GLint filt = (i & 2) ? GL_LINEAR : GL_NEAREST;
      glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, wrap);
      glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, wrap);
      glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, filt);
      glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, filt);
    }
    // As the renderer makes them: one level, power-of-two sizes.
    const uint8_t px[4 * 4 * 4] = {};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(3, tex_);
    glBindTexture(GL_TEXTURE_2D, tex_[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    const GLint as_atlas[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    const GLint as_map[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
    for (int k = 1; k < 3; ++k) {
      glBindTexture(GL_TEXTURE_2D, tex_[k]);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 4, 4, 0, GL_RED, GL_UNSIGNED_BYTE, px);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, k == 1 ? as_atlas : as_map);
    }
    // The alpha target: one channel, no depth (the shadow map's).
    glGenTextures(1, &alpha_tex_);
    glBindTexture(GL_TEXTURE_2D, alpha_tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 4, 4, 0, GL_RED, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, as_map);
    glGenFramebuffers(1, &alpha_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, alpha_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, alpha_tex_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Vertices laid out as the renderer's; one triangle of no area.
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    GpuVertex v[3] = {};
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STATIC_DRAW);
    vertex_attribute_pointers();
    for (GLuint a = 0; a < 5; ++a) glEnableVertexAttribArray(a);
    const uint32_t idx[3] = {0, 1, 2};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STATIC_DRAW);
    glVertexAttrib4f(1, 1, 1, 1, 1);
    glVertexAttrib2f(2, 0.5f, 0.5f);
    glVertexAttrib3f(3, 0, 0, 1);
    glBindVertexArray(0);
    // The draw records a batched vertex stage reads.
    if (in_game_) return;
    glGenBuffers(1, &records_);
    glBindBuffer(GL_UNIFORM_BUFFER, records_);
    const GLsizeiptr window = static_cast<GLsizeiptr>(build_.batch_cap) * kRecordBytes;
    glBufferData(GL_UNIFORM_BUFFER, window, nullptr, GL_STATIC_DRAW);
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, records_, 0, window);
    glDepthFunc(GL_LEQUAL);
  }

  void release() {
    for (const Built& b : built_) {
      if (b.fs) glDeleteProgram(b.fs);
      if (b.vs) glDeleteProgram(b.vs);
      if (b.pipeline) glDeleteProgramPipelines(1, &b.pipeline);
    }
    glDeleteSamplers(4, samplers_);
    glDeleteTextures(3, tex_);
    glDeleteTextures(1, &alpha_tex_);
    glDeleteFramebuffers(1, &alpha_fbo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    if (records_) glDeleteBuffers(1, &records_);
    glDeleteVertexArrays(1, &vao_);
  }

  // Draws once under the state with a program built for it alone. The
  // GL's cache key for a state's code takes in the program as it stands,
  // and building code for a state alters the program: the code of a second
  // state built with it would be kept under a key the game's program never
  // asks for (the game loads its code from the cache, which alters nothing).
  bool draw(const Warm& w, const Source& src) {
    const auto t = std::chrono::steady_clock::now();
    const Built* b = program(src);
    if (!b) return false;
    if (trace_on()) std::fprintf(stderr, "warm-up %7.2f ms program %s\n", ms_since(t), src.name.c_str());
    draw(w, Bound{b->pipeline ? 0 : b->fs, b->pipeline});
    return true;
  }

  // Draws once under the state with a program built already.
  void draw(const Warm& w, Bound b) {
    if (b.pipeline) {
      glUseProgram(0);
      glBindProgramPipeline(b.pipeline);
    } else {
      glBindProgramPipeline(0);
      glUseProgram(b.program);
    }
    if (in_game_) {
      const State& s = S();
      glBindBufferRange(GL_UNIFORM_BUFFER, 0, s.records, 0,
                        static_cast<GLsizeiptr>(s.batch_cap) * kRecordBytes);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, w.into == Into::window ? 0 : alpha_fbo_);
    glViewport(0, 0, 1, 1);
    if (w.cull)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    glFrontFace(w.into == Into::window ? GL_CCW : GL_CW);
    if (w.depth)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    if (w.blend == opaque) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      if (w.blend == additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    bind(0, w.t0, w.s0);
    bind(1, w.t1, w.s1);
    glBindVertexArray(vao_);
    if (w.shape) {
      glDrawArrays(GL_TRIANGLE_FAN, 0, 3);
    } else {
      const GLsizei count = 3;
      const void* offset = nullptr;
      const GLint base = 0;
      glMultiDrawElementsBaseVertex(GL_TRIANGLES, &count, GL_UNSIGNED_INT, &offset, 1, &base);
    }
    glBindVertexArray(0);
    // The GL builds its code inside the draw; the empty triangle is gone
    // by the next, so nothing waits on the rasteriser.
    glFlush();
  }

 private:
  struct Built {
    GLuint fs = 0;  // the whole program, or its fragment stage
    GLuint vs = 0;  // in a pipeline, its vertex stage
    GLuint pipeline = 0;
    bool ok = false;
  };

  void bind(int unit, Tex t, int sampler) {
    glActiveTexture(GL_TEXTURE0 + unit);
    GLuint id = 0;
    if (t == Tex::rgba) id = tex_[0];
    if (t == Tex::atlas) id = tex_[1];
    if (t == Tex::map) id = tex_[2];
    glBindTexture(GL_TEXTURE_2D, id);
    glBindSampler(unit, t == Tex::none ? 0 : samplers_[sampler & 3]);
    glActiveTexture(GL_TEXTURE0);
  }

  static bool reads_model_uniforms(GLuint id) {
    for (const char* n : {"u_mvp", "u_world", "u_normal", "u_draw_col"})
      if (glGetUniformLocation(id, n) >= 0) return true;
    return false;
  }

  // Built as build_program builds it: the same sources, the same stages.
  bool build_shared(Built& b, const Source& src) {
    if (!build_.can_share_vs || src.own || src.vs != shader_vertex_source()) return false;
    std::string vsrc = batched_vertex_stage(src.vs, build_.batch_cap);
    GLuint vs = as_program_stage(vsrc, "out") ? separate_program(GL_VERTEX_SHADER, vsrc) : 0;
    if (!vs) return false;
    GLuint block = glGetUniformBlockIndex(vs, "pobbel_draws");
    std::string fsrc = src.fs;
    GLuint fs = block != GL_INVALID_INDEX && as_program_stage(fsrc, "in")
                    ? separate_program(GL_FRAGMENT_SHADER, fsrc)
                    : 0;
    if (!fs || reads_model_uniforms(fs)) {
      glDeleteProgram(vs);
      if (fs) glDeleteProgram(fs);
      return false;
    }
    glUniformBlockBinding(vs, block, 0);
    glGenProgramPipelines(1, &b.pipeline);
    glUseProgramStages(b.pipeline, GL_VERTEX_SHADER_BIT, vs);
    glUseProgramStages(b.pipeline, GL_FRAGMENT_SHADER_BIT, fs);
    b.vs = vs;
    b.fs = fs;
    return true;
  }

  bool build_whole(Built& b, const Source& src, bool try_batched) {
    const bool batched =
        try_batched && build_.can_batch && (src.own || src.vs == shader_vertex_source());
    const std::string vs = batched ? batched_vertex_stage(src.vs, build_.batch_cap) : src.vs;
    GLuint id = link_program(vs, src.fs, nullptr);
    if (!id) return false;
    if (batched) {
      GLuint block = glGetUniformBlockIndex(id, "pobbel_draws");
      if (reads_model_uniforms(id) || block == GL_INVALID_INDEX) {
        glDeleteProgram(id);
        return build_whole(b, src, false);
      }
      glUniformBlockBinding(id, block, 0);
    }
    b.fs = id;
    return true;
  }

  const Built* program(const Source& src) {
    Built b;
    b.ok = build_shared(b, src) || build_whole(b, src, true);
    if (b.ok) {
      // The units the renderer gives its samplers: the image on 0, the
      // shadow map on 1.
      glUseProgram(b.fs);
      GLint l = glGetUniformLocation(b.fs, "u_tex");
      if (l >= 0) glUniform1i(l, 0);
      l = glGetUniformLocation(b.fs, "txtShadow");
      if (l >= 0) glUniform1i(l, 1);
      glUseProgram(0);
    }
    built_.push_back(std::move(b));
    return built_.back().ok ? &built_.back() : nullptr;
  }

  BuildChoice build_;
  bool in_game_ = false;
  std::vector<Built> built_;
  GLuint samplers_[4] = {};
  GLuint tex_[3] = {};
  GLuint alpha_tex_ = 0, alpha_fbo_ = 0;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, records_ = 0;
};

// One child: its own GL on a hidden window, drawing every `count`th state
// from `first`; the cache entries written, it ends.
void tell(int to_game, int state, bool done) {
  const uint8_t b = static_cast<uint8_t>(state | (done ? kDoneBit : 0));
  if (write(to_game, &b, 1) < 0) {
    // The game has gone: nothing to tell.
  }
}

[[noreturn]] void child(int first, int count, const InitOptions& opt, int to_game) {
  const auto t0 = std::chrono::steady_clock::now();
  SDL_Window* window = nullptr;
  SDL_GLContext ctx = nullptr;
  // Stopped by the game, a child ends at once (SDL would only queue a quit).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    set_gl_attributes();
    window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  }
  if (window) ctx = SDL_GL_CreateContext(window);
  if (ctx && epoxy_gl_version() >= 33) {
    const BuildChoice b = build_choice(opt.batch_models, opt.share_vertex_stage);
    if (trace_on()) std::fprintf(stderr, "warm-up %7.2f ms context %d\n", ms_since(t0), first);
    Context c(b);
    c.make_objects();
    const std::vector<Source>& all = W().all;
    for (int i = first; i < kStateCount; i += count) {
      const Source* src = find_source(all, kStates[i].program);
      if (!src) continue;
      const auto t = std::chrono::steady_clock::now();
      tell(to_game, i, false);
      const bool ok = c.draw(kStates[i], *src);
      // The GL writes its cache on a thread of its own, a moment after the
      // draw that built the code.
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      tell(to_game, i, true);
      if (trace_on())
        std::fprintf(stderr, "warm-up %7.2f ms state %d %s%s (at %.1f)\n", ms_since(t), i,
                     kStates[i].program, ok ? "" : " (not built)", ms_since(t0));
    }
    c.release();
    glFinish();
  }
  // Letting the GL go waits for its cache writes.
  if (ctx) SDL_GL_DeleteContext(ctx);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (trace_on()) std::fprintf(stderr, "warm-up %7.2f ms done %d\n", ms_since(t0), first);
  _exit(0);
}

// Where Mesa keeps its cache (as Mesa finds it), and in it a note of ours
// that the warm-up has run to its end with these states and sources: the
// next runs start no children. Emptying the cache takes the note too.
std::string stamp_path() {
  std::string dir;
  if (const char* d = std::getenv("MESA_SHADER_CACHE_DIR"))
    dir = d;
  else if (const char* g = std::getenv("MESA_GLSL_CACHE_DIR"))
    dir = g;
  else if (const char* x = std::getenv("XDG_CACHE_HOME"))
    dir = x;
  else if (const char* h = std::getenv("HOME"))
    dir = std::string(h) + "/.cache";
  if (dir.empty()) return {};
  return dir + "/mesa_shader_cache/pobbel-warm-up";
}

// What the warm-up draws, in a few bytes: a note of another set does not count.
std::string stamp_text(const std::vector<Source>& all, const InitOptions& opt) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* data, size_t n) {
    for (size_t k = 0; k < n; ++k) h = (h ^ static_cast<const uint8_t*>(data)[k]) * 1099511628211ull;
  };
  for (const Warm& w : kStates) {
    mix(w.program, std::strlen(w.program));
    const int fields[] = {w.shape, w.blend, w.depth, w.cull, static_cast<int>(w.into),
                          static_cast<int>(w.t0), w.s0, static_cast<int>(w.t1), w.s1};
    mix(fields, sizeof fields);
  }
  for (const Source& src : all) {
    for (const std::string* t : {&src.name, &src.vs, &src.fs}) mix(t->data(), t->size() + 1);
  }
  const bool flags[] = {opt.batch_models, opt.share_vertex_stage};
  mix(flags, sizeof flags);
  // How the children draw: a cache warmed the old way is warmed again.
  const int way = 2;
  mix(&way, sizeof way);
  return std::to_string(h) + "\n";
}

bool stamp_there(const std::string& path, const std::string& text) {
  if (path.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[64] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  return std::string(buf, n) == text;
}

void write_stamp(const Stamp& st) {
  if (st.path.empty()) return;
  const std::string tmp = st.path + ".new";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return;
  const bool ok = std::fwrite(st.text.data(), 1, st.text.size(), f) == st.text.size();
  if (std::fclose(f) == 0 && ok) std::rename(tmp.c_str(), st.path.c_str());
}

bool cache_off() {
  for (const char* name : {"MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE"}) {
    const char* v = std::getenv(name);
    if (!v) continue;
    std::string s = v;
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (s == "1" || s == "true" || s == "yes" || s == "y") return true;
  }
  return false;
}

// Children to warm with: POBBEL_WARM_UP=N, 0 for none.
int child_count() {
  int n = 6;
  if (const char* v = std::getenv("POBBEL_WARM_UP")) n = std::atoi(v);
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  if (cores > 0) n = std::min(n, std::max(1, cores / 2));
  return std::clamp(n, 0, kStateCount);
}

// Takes in what the children told; once all are gone, stops listening.
void hear(Shared& w) {
  uint8_t buf[64];
  while (w.from_children >= 0) {
    const ssize_t n = read(w.from_children, buf, sizeof buf);
    if (n == 0) return w.stop_listening();
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (ssize_t k = 0; k < n; ++k) {
      const int i = buf[k] & ~kDoneBit;
      if (i >= kStateCount) continue;
      const Status now = (buf[k] & kDoneBit) ? Status::done : Status::building;
      w.building += (now == Status::building) - (w.status[i] == Status::building);
      w.status[i] = now;
    }
    // Every state drawn: the cache is warm.
    bool all = !w.stamp.path.empty();
    for (int i = 0; all && i < kStateCount; ++i)
      all = w.status[i] == Status::done || !find_source(w.all, kStates[i].program);
    if (all) {
      write_stamp(w.stamp);
      w.stamp.path.clear();
    }
  }
}

void Shared::stop_children() {
  // What they told last counts (all drawn: the note is written).
  hear(*this);
  stop_children_now();
}

bool power_of_two(int v) {
  return v > 0 && (v & (v - 1)) == 0;
}

// What the texture bound on a unit is, as the states name it.
Tex bound_texture(int unit) {
  State& s = S();
  const GLuint id = s.gl.tex[unit];
  if (id == s.white_alpha_tex) return Tex::atlas;
  if (id == s.white_tex) return Tex::rgba;
  for (const Texture& t : s.textures) {
    if (!t.alive || t.id != id) continue;
    if (!power_of_two(t.w) || !power_of_two(t.h)) return Tex::none;
    if (t.target < 0) return t.volatile_gl ? Tex::atlas : Tex::rgba;
    const Target* tg = live_target(t.target);
    return tg && tg->alpha_only ? Tex::map : Tex::rgba;
  }
  return Tex::none;
}

int bound_sampler(int unit) {
  State& s = S();
  for (int k = 0; k < 4; ++k)
    if (s.samplers[k] == s.gl.sampler[unit]) return k;
  return -1;
}

// The program GL draws with now (a handle sharing one comes after its base).
const Program* bound_program() {
  State& s = S();
  auto bound = [&](const Program& p) {
    if (!p.id) return false;
    return (s.gl.program & kPipelineTag) ? (kPipelineTag | p.pipeline) == s.gl.program
                                         : p.id == s.gl.program && !p.pipeline;
  };
  if (bound(s.own_fog)) return &s.own_fog;
  for (const Program& p : s.programs)
    if (bound(p)) return &p;
  return nullptr;
}

// Whether the draw about to go out is under state i.
bool drawing_under(const Warm& w, const Program& p) {
  State& s = S();
  if (p.name != w.program) return false;
  const Blend blend = s.gl.blend != 1 ? opaque : s.gl.blend_mode == 1 ? additive : normal;
  if (blend != w.blend || (s.gl.depth == 1) != w.depth) return false;
  const Target* t = live_target(s.current_target);
  if (t ? !(t->alpha_only && w.into == Into::alpha_target) : w.into != Into::window) return false;
  if (bound_texture(0) != w.t0 || bound_sampler(0) != w.s0) return false;
  return w.t1 == Tex::none || (bound_texture(1) == w.t1 && bound_sampler(1) == w.s1);
}

// The game's program a state names, once built (a handle sharing another's
// program is not one of its own).
const Program* game_program(const char* name) {
  State& s = S();
  if (s.own_fog.ok && s.own_fog.name == name) return &s.own_fog;
  for (const Program& p : s.programs)
    if (p.ok && p.base < 0 && p.name == name) return &p;
  return nullptr;
}

// Whether the cache holds the code for state i: every state's when the
// note was there at start, else once the children have all ended (a child
// writes its entries a while after it has drawn; only its end waits for
// them, and a state drawn here before would be built here in full).
bool cached(Shared& w, int i) {
  if (w.all_cached) return true;
  hear(w);
  return w.from_children < 0 && w.status[i] == Status::done;
}

// The game's own context's objects for drawing under the states.
std::unique_ptr<Context>& here_context() {
  static std::unique_ptr<Context> c;
  return c;
}

// Whether the program reads its images from the units the children gave
// them (the image on 0, the shadow map on 1): the GL builds its code for
// the units, and a program whose map has no unit yet would be built anew.
bool units_as_warmed(const Program& p) {
  const struct {
    const char* name;
    GLint unit;
  } units[] = {{"u_tex", 0}, {"txtShadow", 1}};
  for (const auto& u : units) {
    const GLint at = glGetUniformLocation(p.id, u.name);
    GLint now = -1;
    if (at >= 0) glGetUniformiv(p.id, at, &now);
    if (at >= 0 && now != u.unit) return false;
  }
  return true;
}

// The next state to draw here, -1 for none (for now). A program's first
// state comes before the others: it builds the triangle set-up, the dear
// part, which the program's other states share.
int next_here(Shared& w) {
  int later = -1;
  bool left = false;
  for (int i = 0; i < kStateCount; ++i) {
    if (w.drawn_here[i]) continue;
    left = true;
    const Program* p = game_program(kStates[i].program);
    // Not cached yet, it would be built here in full: left for later.
    if (!p || !cached(w, i) || !units_as_warmed(*p)) continue;
    bool first = true;
    for (int k = 0; first && k < kStateCount; ++k)
      first = !(w.drawn_here[k] && std::strcmp(kStates[k].program, kStates[i].program) == 0);
    if (first) return i;
    if (later < 0) later = i;
  }
  // All drawn: nothing more to look for.
  if (!left) w.here = false;
  return later;
}

}  // namespace

bool warm_up_here() {
  Shared& w = W();
  if (!w.here || !gl_active()) return false;
  const int i = next_here(w);
  if (i < 0) return false;
  const Program* p = game_program(kStates[i].program);
  w.drawn_here[i] = true;
  const auto t = std::chrono::steady_clock::now();
  flush_models();
  State& s = S();
  std::unique_ptr<Context>& c = here_context();
  if (!c) {
    c = std::make_unique<Context>(build_choice(s.batch_allowed, s.share_allowed), true);
    c->make_objects();
  }
  c->draw(kStates[i], Context::Bound{p->pipeline ? 0 : p->id, p->pipeline});
  // What the renderer took as bound is bound again by its next draw.
  bind_current_framebuffer();
  reset_gl_cache();
  if (trace_on())
    std::fprintf(stderr, "warm-up here %7.2f ms state %d %s\n", ms_since(t), i, kStates[i].program);
  return true;
}

void warm_up_while_drawing() {
  Shared& w = W();
  if (!w.here || next_here(w) < 0) return;
  GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  while (glClientWaitSync(drawn, 0, 0) == GL_TIMEOUT_EXPIRED && warm_up_here()) {
  }
  glDeleteSync(drawn);
}

void warm_up_before_draw() {
  Shared& w = W();
  if (w.from_children < 0) return;
  hear(w);
  if (w.building == 0) return;
  const Program* p = bound_program();
  if (!p) return;
  for (int i = 0; i < kStateCount; ++i) {
    if (w.status[i] != Status::building || !drawing_under(kStates[i], *p)) continue;
    // A child is building this draw's code: having started sooner, it is
    // done sooner than a build of it here would be. Not waited for if it
    // has gone, nor for ever.
    const auto from = std::chrono::steady_clock::now();
    const auto until = from + std::chrono::milliseconds(1000);
    const size_t k = static_cast<size_t>(i % w.spread);
    const pid_t builder = k < w.children.size() ? w.children[k] : 0;
    while (w.from_children >= 0 && w.status[i] == Status::building) {
      siginfo_t info{};
      if (waitid(P_PID, builder, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == builder)
        break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd fd{w.from_children, POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left.count()));
      hear(w);
    }
    if (trace_on())
      std::fprintf(stderr, "warm-up waited %.2f ms for state %d %s\n", ms_since(from), i,
                   kStates[i].program);
    return;
  }
}

void warm_up_start(const InitOptions& opt) {
  Shared& w = W();
  if (!opt.warm_up || !w.children.empty() || cache_off()) return;
  const int n = child_count();
  if (n <= 0) return;
  w.here = false;
  w.all_cached = false;
  std::fill(std::begin(w.drawn_here), std::end(w.drawn_here), false);
  w.all = w.sources;
  for (bool fog : {false, true}) {
    const Program own = own_program(fog);
    w.all.push_back(Source{own.name, own.vs, own.fs, true});
  }
  w.stamp = Stamp{stamp_path(), stamp_text(w.all, opt)};
  if (stamp_there(w.stamp.path, w.stamp.text)) {
    w.here = w.all_cached = true;
    return;
  }
  // Processes, not threads: two threads of one process building code at
  // once crash this GL's code generator. Forked before this process loads
  // the GL, so that each child loads its own.
  std::fflush(nullptr);
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return;
  const pid_t parent = getpid();
  for (int k = 0; k < n; ++k) {
    const pid_t pid = fork();
    if (pid < 0) break;
    if (pid == 0) {
      // Nothing of the game's: no signal handlers, no open files (the save
      // folder's lock among them), and gone with the game.
      std::signal(SIGINT, SIG_DFL);
      std::signal(SIGTERM, SIG_DFL);
      std::signal(SIGPIPE, SIG_IGN);
      if (dup2(pipe_ends[1], 3) != 3) _exit(0);
      close_range(4, ~0u, 0);
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(0);
      // Behind the game's own start-up for the processor, which they would
      // otherwise slow as much as they save it.
      if (nice(10) == -1 && errno != 0) {
        // Left as it is.
      }
      child(k, n, opt, 3);
    }
    w.children.push_back(pid);
  }
  close(pipe_ends[1]);
  w.spread = n;
  w.from_children = pipe_ends[0];
  fcntl(w.from_children, F_SETFL, O_NONBLOCK);
  std::fill(std::begin(w.status), std::end(w.status), Status::unknown);
  w.building = 0;
  w.here = !w.children.empty();
  if (w.children.empty()) w.stop_listening();
}

void warm_up_stop() {
  W().stop_children();
  W().here = false;
  if (std::unique_ptr<Context>& c = here_context()) {
    if (gl_active()) c->release();
    c.reset();
  }
}

void warm_up_wait() {
  Shared& w = W();
  for (pid_t pid : w.children) waitpid(pid, nullptr, 0);
  w.children.clear();
  // All ended: what they told comes to its end.
  if (w.from_children >= 0) fcntl(w.from_children, F_SETFL, 0);
  hear(w);
}

std::vector<int> warm_up_children() {
  return {W().children.begin(), W().children.end()};
}

}  // namespace rt::render::backend

namespace rt::render {

void shader_warm_up(const std::string& name, const std::string& vertex,
                    const std::string& fragment) {
  using namespace backend;
  std::vector<Source>& all = W().sources;
  if (find_source(all, name.c_str())) return;
  all.push_back(Source{name, vertex.empty() ? std::string(shader_vertex_source()) : vertex,
                       fragment, false});
}

}  // namespace rt::render
