/*
 * Keeps meshes in a growing table indexed by handle. A mesh is created, begun, filled with
 * vertices and ended, which hands it to the render backend; writes through a dead handle are
 * dropped.
 */
#include "runtime/render/mesh.hpp"

#include <cstdio>

namespace rt::render {
namespace {

// Handles are never reused, so a stale handle can never reach a newer mesh.
std::vector<Mesh> g_meshes;

Mesh* live(int id) {
  if (id < 0 || id >= static_cast<int>(g_meshes.size())) return nullptr;
  Mesh& m = g_meshes[id];
  return m.alive ? &m : nullptr;
}

// Growing the table may move the meshes, so a pointer from live or mesh_get holds only until the
// next create.
int allocate(bool legacy) {
  int id = static_cast<int>(g_meshes.size());
  Mesh& m = g_meshes.emplace_back();
  m.alive = true;
  m.legacy = legacy;
  return id;
}

}  // namespace

int mesh_create_buffer() { return allocate(false); }
int mesh_create_legacy() { return allocate(true); }

void mesh_begin(int id, VertexFormat format) {
  Mesh* m = live(id);
  if (!m || m->legacy || m->frozen) return;
  m->format = format;
  m->writing = true;
  // Beginning again before mesh_end discards the vertices written so far.
  m->prims.assign(1, Primitive{});
}

void mesh_begin_primitive(int id, int kind) {
  Mesh* m = live(id);
  if (!m || !m->legacy) return;
  m->writing = true;
  m->prims.push_back(Primitive{kind, {}});
}

void mesh_add_vertex(int id, const Vertex& v) {
  Mesh* m = live(id);
  if (!m || !m->writing || m->prims.empty()) return;
  m->prims.back().vertices.push_back(v);
}

void mesh_end(int id) {
  Mesh* m = live(id);
  if (!m || !m->writing) return;
  m->writing = false;
  // A legacy mesh can take more primitives later; the next mesh_end hands all of them over again.
  if (!m->legacy) m->frozen = true;
  mesh_backend_frozen(id, *m);
}

void mesh_destroy(int id) {
  Mesh* m = live(id);
  if (!m) return;
  // Must precede the reset, which clears the backend pointer.
  mesh_backend_release(*m);
  *m = Mesh{};
}

bool mesh_exists(int id) { return live(id) != nullptr; }
const Mesh* mesh_get(int id) { return live(id); }

int mesh_count_alive() {
  int n = 0;
  for (const auto& m : g_meshes) n += m.alive ? 1 : 0;
  return n;
}

void mesh_for_each(void (*fn)(Mesh&)) {
  for (auto& m : g_meshes)
    if (m.alive) fn(m);
}

}  // namespace rt::render
