// What the renderer holds, by owner, for the memory benchmark. On a software
// rasteriser GL storage is ordinary memory of this process, so it is counted
// with the copies kept here.
#include <cstdint>

#include "runtime/render/renderer_internal.hpp"

namespace rt::render {
using namespace backend;

namespace {
int64_t g_mesh_store = 0;
void add_mesh(Mesh& m) {
  for (const Primitive& p : m.prims)
    g_mesh_store += static_cast<int64_t>(p.vertices.capacity() * sizeof(Vertex));
  g_mesh_store += static_cast<int64_t>(m.prims.capacity() * sizeof(Primitive));
}
}  // namespace

MemoryUse memory_use() {
  State& s = S();
  MemoryUse u;
  const bool gl = gl_active();
  for (const Texture& t : s.textures) {
    if (!t.alive || t.target >= 0) continue;
    const int64_t texels = static_cast<int64_t>(t.w) * t.h;
    const int64_t cpu = static_cast<int64_t>(t.pixels.capacity());
    if (t.volatile_gl)
      u.atlases += gl && t.id ? texels : 0;
    else
      u.textures += cpu + (gl && t.id && !t.white ? texels * 4 : 0);
  }
  for (const Target& t : s.targets) {
    if (!t.alive) continue;
    const int64_t texels = static_cast<int64_t>(t.w) * t.h;
    if (t.fbo) u.targets += texels * (t.alpha_only ? 1 : 4) + (t.depth ? texels * 4 : 0);
  }
  g_mesh_store = 0;
  mesh_for_each(add_mesh);
  u.meshes = g_mesh_store;
  for (const Arena& a : s.arenas)
    u.meshes += static_cast<int64_t>(a.vcap) * sizeof(GpuVertex) +
                static_cast<int64_t>(a.icap) * sizeof(uint32_t);
  u.meshes += static_cast<int64_t>(s.scratch.capacity() * sizeof(GpuVertex) +
                                   s.unique.capacity() * sizeof(GpuVertex) +
                                   (s.indices.capacity() + s.slots.capacity()) * sizeof(uint32_t));
  if (gl) u.meshes += static_cast<int64_t>(s.imm_capacity) + (s.records ? kRecordRing : 0);
  return u;
}

}  // namespace rt::render
