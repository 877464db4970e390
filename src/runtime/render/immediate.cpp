// Immediate drawing (the vertices of 2D shapes, images and text runs) and
// the log of what was drawn, kept by both backends.
#include "runtime/render/renderer_internal.hpp"

namespace rt::render {
using namespace backend;

void draw_vertices(int kind, const Vertex* v, int n, int tex) {
  State& s = S();
  ++s.log.vertex_draws;
  if (!gl_active() || n <= 0) return;
  flush_models();
  s.scratch.clear();
  // Shapes face the viewer: the normal a mesh without normals takes.
  for (int i = 0; i < n; ++i) {
    GpuVertex g = to_gpu(v[i], false);
    g.nx = 0, g.ny = 0, g.nz = 1;
    s.scratch.push_back(g);
  }
  bind_vao(s.imm_vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.imm_vbo);
  size_t bytes = s.scratch.size() * sizeof(GpuVertex);
  if (bytes > s.imm_capacity) {
    s.imm_capacity = std::max(bytes, s.imm_capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, s.imm_capacity, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, s.scratch.data());
  apply_uniforms(false, tex, true, /*shape=*/true);
  DrawTimer timer("shape");
  glDrawArrays(gl_mode(kind), 0, n);
}

const DrawLog& draw_log() {
  return S().log;
}
void draw_log_clear() {
  DrawLog& l = S().log;
  l.model_draws = l.vertex_draws = l.model_gl_draws = 0;
  l.texts.clear();
}
void draw_log_text(std::string_view text, double x, double y, std::string_view font) {
  S().log.texts.add(text, x, y, font);
}
void draw_log_reserve(std::size_t text, std::size_t font) {
  S().log.texts.reserve(text, font);
}

}  // namespace rt::render
