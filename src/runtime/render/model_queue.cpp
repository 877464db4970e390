// Frozen meshes in shared arenas, and the queue that sends consecutive model
// draws sharing their state to GL as one multi-draw.
#include <algorithm>
#include <cstring>

#include "runtime/render/renderer_internal.hpp"

namespace rt::render::backend {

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

bool fits(const std::vector<Span>& free, uint32_t n) {
  for (const Span& f : free)
    if (f.len >= n) return true;
  return false;
}

// Replaces the arena's buffers by larger ones holding the same contents at
// the same places, so the meshes in it keep their offsets.
void arena_grow(Arena& a, uint32_t vcap, uint32_t icap) {
  // Queued draws read the buffers about to go.
  flush_models();
  auto regrow = [](GLuint& buffer, GLsizeiptr old_bytes, GLsizeiptr new_bytes) {
    GLuint grown = 0;
    glGenBuffers(1, &grown);
    glBindBuffer(GL_COPY_WRITE_BUFFER, grown);
    glBufferData(GL_COPY_WRITE_BUFFER, new_bytes, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, old_bytes);
    glDeleteBuffers(1, &buffer);
    buffer = grown;
  };
  if (vcap > a.vcap) {
    regrow(a.vbo, static_cast<GLsizeiptr>(a.vcap) * sizeof(GpuVertex),
           static_cast<GLsizeiptr>(vcap) * sizeof(GpuVertex));
    span_give(a.vfree, a.vcap, vcap - a.vcap);
    a.vcap = vcap;
    setup_vao(a.vao, a.vbo);  // the attributes read the new buffer
  }
  if (icap > a.icap) {
    regrow(a.ibo, static_cast<GLsizeiptr>(a.icap) * sizeof(uint32_t),
           static_cast<GLsizeiptr>(icap) * sizeof(uint32_t));
    span_give(a.ifree, a.icap, icap - a.icap);
    a.icap = icap;
    bind_vao(a.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, a.ibo);
  }
}

bool arena_take(int i, GlMesh& gm) {
  Arena& a = S().arenas[i];
  uint32_t v = span_take(a.vfree, gm.vcount);
  if (v == UINT32_MAX) return false;
  uint32_t k = span_take(a.ifree, gm.icount);
  if (k == UINT32_MAX) {
    span_give(a.vfree, v, gm.vcount);
    return false;
  }
  gm.arena = i, gm.vfirst = v, gm.ifirst = k;
  return true;
}

void arena_place(GlMesh& gm) {
  State& s = S();
  const int n = static_cast<int>(s.arenas.size());
  for (int i = 0; i < n; ++i)
    if (arena_take(i, gm)) return;
  // Nothing free is long enough: the last arena grows while it may.
  while (n > 0) {
    Arena& a = s.arenas[n - 1];
    uint32_t vcap = a.vcap, icap = a.icap;
    if (!fits(a.vfree, gm.vcount)) vcap = std::min(kArenaVertices, a.vcap * 2);
    if (!fits(a.ifree, gm.icount)) icap = std::min(kArenaIndices, a.icap * 2);
    if (vcap == a.vcap && icap == a.icap) break;
    arena_grow(a, vcap, icap);
    if (arena_take(n - 1, gm)) return;
  }
  int i = arena_create(std::max(kArenaFirstVertices, gm.vcount),
                       std::max(kArenaFirstIndices, gm.icount));
  arena_take(i, gm);
}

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

// The written triangles, highest first (by the sum of their corners'
// heights); those of one height keep their written order.
void order_top_first(std::vector<GpuVertex>& v) {
  const size_t n = v.size() / 3;
  std::vector<std::pair<float, uint32_t>> keys(n);
  for (size_t t = 0; t < n; ++t)
    keys[t] = {v[3 * t].z + v[3 * t + 1].z + v[3 * t + 2].z, static_cast<uint32_t>(t)};
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<GpuVertex> written(v.begin(), v.begin() + static_cast<long>(3 * n));
  for (size_t t = 0; t < n; ++t)
    for (size_t k = 0; k < 3; ++k) v[3 * t + k] = written[3 * keys[t].second + k];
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
  if (m.top_first && !m.legacy) order_top_first(s.scratch);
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

// Sends the queued model draws as one multi-draw. Every state change that
// would alter them calls this first, so drawing order and results are as
// if each had been drawn when it was asked for.
void flush_models() {
  State& s = S();
  Batch& b = s.batch;
  if (b.count == 0) {
    if (s.deferred.any()) apply_deferred();
    return;
  }
  int n = b.count;
  b.count = 0;
  // The batch goes out under the switches it was asked under; those set
  // since come back after it.
  const Switches now = switches_now();
  const bool switched = !(now == b.switches);
  if (switched) switches_put(b.switches), ++s.serial;
  Program& p = *b.program;
  // The other stages' textures are bound under the batch's wrap and filter.
  const bool repeat = s.repeat, interpolate = s.interpolate;
  s.repeat = b.repeat, s.interpolate = b.interpolate;
  send_shared_uniforms(p, s.lighting, true);
  s.repeat = repeat, s.interpolate = interpolate;
  bind_gl_texture(0, b.tex, b.sampler);
  apply_fixed_state(true);
  send_records(b.records, n);
  bind_vao(b.vao);
  DrawTimer timer("models", &p);
  glMultiDrawElementsBaseVertex(b.mode, b.counts, GL_UNSIGNED_INT, b.offsets, n, b.bases);
  ++s.log.model_gl_draws;
  for (int i = 0; i < n; ++i) s.indices_since_hand_over += b.counts[i];
  if (s.indices_since_hand_over >= kHandOverIndices) {
    s.indices_since_hand_over = 0;
    glFlush();
  }
  if (switched) switches_put(now), ++s.serial;
  if (s.deferred.any()) apply_deferred();
}

Switches switches_now() {
  const State& s = S();
  return {s.culling, s.depth_test, s.depth_write, s.alpha_test,
          s.alpha_ref, s.blending,   s.blend_mode,  s.lighting};
}

void switches_put(const Switches& w) {
  State& s = S();
  s.culling = w.culling, s.depth_test = w.depth_test, s.depth_write = w.depth_write;
  s.alpha_test = w.alpha_test, s.alpha_ref = w.alpha_ref;
  s.blending = w.blending, s.blend_mode = w.blend_mode, s.lighting = w.lighting;
}

bool deferred_changes() {
  State& s = S();
  const Vec3f& a = s.deferred.ambient_value;
  if (s.deferred.ambient && (a.x != s.ambient.x || a.y != s.ambient.y || a.z != s.ambient.z))
    return true;
  for (const State::Deferred::Uniform& u : s.deferred.uniforms)
    if (u.value != shader_uniform_in_force(u.program, u.handle)) return true;
  return false;
}

void apply_deferred() {
  State& s = S();
  State::Deferred d = std::move(s.deferred);
  s.deferred = State::Deferred{};
  if (d.ambient) {
    const Vec3f& a = d.ambient_value;
    if (a.x != s.ambient.x || a.y != s.ambient.y || a.z != s.ambient.z) ++s.serial, s.ambient = a;
  }
  for (const State::Deferred::Uniform& u : d.uniforms) set_uniform_now(u.program, u.handle, u.value);
  // Keep the vector's room for the next time.
  d.uniforms.clear();
  s.deferred.uniforms = std::move(d.uniforms);
}

}  // namespace rt::render::backend

namespace rt::render {
using namespace backend;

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
  // What was set since the queued draws: if all of it is back to what is
  // in force, they and this one stay one batch.
  if (s.deferred.any()) {
    if (deferred_changes())
      flush_models();
    else
      s.deferred.ambient = false, s.deferred.uniforms.clear();
  }
  Program& p = current_program();
  if (!p.batched) {
    flush_models();
    apply_uniforms(s.lighting, texture, true);
    bind_vao(a.vao);
    DrawTimer timer("model");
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
  const Switches switches = switches_now();
  for (size_t i = 0; i < nranges; ++i) {
    const GlMesh::Range& r = ranges[i];
    if (b.count > 0 && (b.count >= s.batch_cap || b.program != program || b.vao != a.vao ||
                        b.mode != r.mode || b.tex != tex || b.sampler != sampler ||
                        b.repeat != s.repeat || b.interpolate != s.interpolate ||
                        !(b.switches == switches)))
      flush_models();
    if (b.count == 0) {
      b.program = program, b.vao = a.vao, b.mode = r.mode, b.tex = tex, b.sampler = sampler;
      b.repeat = s.repeat, b.interpolate = s.interpolate, b.switches = switches;
    }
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

void mesh_draw_top_first(int id) {
  const Mesh* cm = mesh_get(id);
  if (!cm || cm->legacy || cm->top_first) return;
  Mesh& m = const_cast<Mesh&>(*cm);
  m.top_first = true;
  // Laid out again if already in the GL, else when it goes there.
  if (m.backend && gl_active()) upload(m);
}

void mesh_backend_release(Mesh& m) {
  free_gl_mesh(m);
}

void mesh_backend_frozen(int, Mesh& m) {
  // Uploaded now when a context is up, else at the first draw.
  if (gl_active()) upload(m);
}

bool models_batched() {
  return gl_active() && S().can_batch;
}

}  // namespace rt::render
