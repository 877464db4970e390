#pragma once
// What the GL backend's files share: the one renderer state, the GL objects
// it keeps, and the internal steps one file asks of another.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/render/matrix.hpp"
#include "runtime/render/mesh.hpp"
#include "runtime/render/renderer.hpp"

namespace rt::render::backend {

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
  uint32_t drawn = 0;           // the room visit it was last drawn in (0 never)
};

struct Target {
  bool alive = false;
  int w = 0, h = 0;
  bool has_depth = true;  // a depth-stencil buffer (drawing in 3D into it)
  bool alpha_only = false;  // one channel, alpha (see target_create_alpha)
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
// An arena starts small and doubles up to the larger sizes before another
// is made: a room's models fit one, so their draws share one vertex array.
constexpr uint32_t kArenaFirstVertices = 1u << 15;
constexpr uint32_t kArenaFirstIndices = 1u << 16;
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
// Room for many frames' draw records before it is renewed; all of it stays
// resident, so no bigger than that.
constexpr GLsizeiptr kRecordRing = 1 << 20;
// Work is handed to the GL every so many indices, so that a software
// rasteriser's threads draw the first models while later ones are set up.
constexpr GLsizei kHandOverIndices = 1 << 17;

struct Program;

// The switches of the state that the game turns off and back on around a
// draw of its own (lighting, blending, the alpha test's reference, ...).
// Queued model draws keep the switches they were asked under, so a switch
// turned and turned back between two draws leaves them one batch.
struct Switches {
  bool culling = false, depth_test = false, depth_write = true, alpha_test = false;
  int alpha_ref = 0;
  bool blending = false;
  BlendMode blend_mode = BlendMode::normal;
  bool lighting = false;
  bool operator==(const Switches&) const = default;
};

// Model draws waiting to go out as one multi-draw; everything that is not
// in a record is the same for all of them (a change sends them first).
struct Batch {
  int count = 0;
  Program* program = nullptr;
  GLuint vao = 0;
  GLenum mode = GL_TRIANGLES;
  GLuint tex = 0, sampler = 0;
  // The wrap and filter the queued draws were asked under: the textures of
  // the other stages take them when the batch goes out.
  bool repeat = false, interpolate = false;
  Switches switches;
  GLsizei counts[kMaxBatch];
  const void* offsets[kMaxBatch];
  GLint bases[kMaxBatch];
  float records[kMaxBatch * kRecordFloats];
};

struct Locations {
  GLint mvp = -1, world = -1, normal = -1, lighting = -1, light_dir = -1, light_col = -1,
        light_on = -1, ambient = -1, draw_col = -1;
  GLint alpha_test = -1, alpha_ref = -1, fog = -1, fog_col = -1, fog_start = -1, fog_end = -1,
        eye = -1, tex = -1, textured = -1, proj_view = -1;
};

struct Program {
  // The program's GL program; on a shared vertex stage, its fragment
  // stage's, with vs_id the vertex stage's and both in `pipeline`.
  GLuint id = 0;
  GLuint vs_id = 0;
  GLuint pipeline = 0;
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
  bool plain = false;  // drawn as the renderer's own unlit (shader_set_plain)
  // Handles made by shader_create_sharing draw with the GL program of
  // `base` and keep their own float values; the base notes whose values
  // its GL program holds.
  int base = -1;
  bool shared = false;  // on a base: some handle shares it
  int holder = -1;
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
  // Images read smooth from the first frame on, as after any laying of the
  // shadow sheet (which reads its own texel by texel and turns it back on).
  bool repeat = false, interpolate = true;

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
  // White as the font atlases store it (one byte, read as white with that
  // alpha): what untextured shapes draw with, so shapes and text share the
  // driver's code.
  GLuint white_alpha_tex = 0;
  GLuint imm_vao = 0, imm_vbo = 0;
  size_t imm_capacity = 0;
  std::vector<GpuVertex> scratch;
  // Uploads: the vertices once each, the indices that repeat them.
  std::vector<GpuVertex> unique;
  std::vector<uint32_t> indices, slots;
  std::vector<Arena> arenas;

  // One build of the renderer's batched vertex stage, shared by the
  // programs on it (separate program stages, where the GL has them).
  bool share_allowed = true;
  bool can_share_vs = false;
  GLuint shared_vs = 0;

  // Batching: on when the GL offers the draw index to the vertex stage.
  bool batch_allowed = true;
  bool can_batch = false;
  int batch_cap = 1;
  GLuint records = 0;
  GLintptr records_offset = 0;
  GLint records_align = 256;
  GLsizei indices_since_hand_over = 0;
  Batch batch;
  // Set while model draws were queued and held back, so that a value set
  // and set back between two draws (a model drawn under its own ambient,
  // say) does not send the queue: in force at the next flush, or dropped
  // when the next draw finds the value in force again.
  struct Deferred {
    bool ambient = false;
    Vec3f ambient_value{0, 0, 0};
    struct Uniform {
      int program;
      int handle;
      double value;
    };
    std::vector<Uniform> uniforms;
    bool any() const { return ambient || !uniforms.empty(); }
  } deferred;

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

inline State& S() {
  static State s;
  return s;
}

inline Vec3f colour3(uint32_t c) {
  return {(c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f};
}

// --- the device and its state cache (device.cpp) ---------------------------
// The context the game asks SDL for.
void set_gl_attributes();
// How programs are built on the current context: model draws batched where
// the vertex stage can tell the draws of a multi-draw apart, the game's
// programs on one shared vertex stage where stages can be built apart.
struct BuildChoice {
  bool can_batch = false, can_share_vs = false;
  int batch_cap = 1;
};
BuildChoice build_choice(bool batch_allowed, bool share_allowed);
void reset_gl_cache();
void use_program(GLuint id);
// Makes the program current for drawing (its pipeline, when it has one).
void bind_program(const Program& p);
// In the cache of the current program: a pipeline, not a program.
constexpr GLuint kPipelineTag = 0x80000000u;
void bind_vao(GLuint vao);
void setup_vao(GLuint vao, GLuint vbo);
// The five attributes of a GpuVertex, read from the bound array buffer.
void vertex_attribute_pointers();
GLenum gl_mode(int kind);
GpuVertex to_gpu(const Vertex& v, bool legacy);
void apply_fixed_state(bool cull);
// The program a draw goes through (a flat shape's may differ: plain programs).
Program& current_program(bool shape = false);
void send_shared_uniforms(Program& p, bool lit, bool textured);
void apply_uniforms(bool lit, int tex, bool textured, bool shape = false);
GLuint resolve_texture(int tex, GLuint* sampler, bool shape = false);
void bind_gl_texture(int unit, GLuint id, GLuint sampler);
void bind_texture_unit(int unit, int tex, bool shape = false);

// --- shader programs (shaders.cpp) ------------------------------------------
Program own_program(bool fog);
bool build_program(Program& p, std::string* log, bool try_batched = true);
// The sources build_program makes of a program's: its vertex stage reading
// the draw records, and a stage built on its own with its varyings placed
// (false where it cannot be).
std::string batched_vertex_stage(const std::string& plain, int cap);
bool as_program_stage(std::string& src, const char* dir);
// A program of one stage (separate program stages), or of both linked;
// 0 where the GL refuses it (the log says why, where asked for).
GLuint separate_program(GLenum kind, const std::string& src);
GLuint link_program(const std::string& vs, const std::string& fs, std::string* log);
void build_game_program(Program& p);
// Before a draw or a uniform under a handle sharing its GL program: that
// program takes this handle's float values.
void hold_values(Program& p);
// Made right before every GL draw. Development aid: with POBBEL_DRAW_TRACE
// set, a GL draw call that takes long (a software GL building code for a
// state combination it has not drawn under before) is printed to stderr
// with that state. It also lets the warm-up hold the draw (warmup.hpp).
struct DrawTimer {
  // `program`: the one the draw goes out with, when it is not the current
  // one (a batch goes out after its program was left).
  explicit DrawTimer(const char* site, const Program* program = nullptr);
  ~DrawTimer();
  const char* site;
  const Program* program;
  uint64_t start_ns = 0;
};
// A float uniform of a program put in force now, and the value in force.
void set_uniform_now(int program, int handle, double v);
double shader_uniform_in_force(int id, int handle);

// --- the model queue (model_queue.cpp) --------------------------------------
void upload(Mesh& m);
void free_gl_mesh(Mesh& m);
void write_record(float* out);
void send_records(const float* records, int n);
void flush_models();
// The deferred values: whether any differs from the one in force, and
// putting them in force (flush_models does, after sending the queue).
bool deferred_changes();
void apply_deferred();

// --- textures (textures.cpp) -------------------------------------------------
void upload_texture(Texture& t);
Texture* live_texture(int tex);
// Notes that a texture is drawn in the room visit going on.
void texture_drawn(Texture& t);

// --- render targets (targets.cpp) ------------------------------------------------
Target* live_target(int id);
void build_target(Target& t);
void screen_box(int& x, int& y, int& w, int& h);
void bind_current_framebuffer();

// The switches in force, and putting them in force (nothing is sent).
Switches switches_now();
void switches_put(const Switches& w);

// A setter that changes what queued model draws would be drawn with sends
// them first; setting a value it already has changes nothing.
template <typename T>
bool change(T& field, const T& value) {
  if (field == value) return false;
  flush_models();
  field = value;
  return true;
}

}  // namespace rt::render::backend
