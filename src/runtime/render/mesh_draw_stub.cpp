// Stand-in backend hooks until the GL renderer lands: draws are counted only.
#include "runtime/render/mesh.hpp"

namespace rt::render {

int g_stub_draws = 0;

void mesh_draw(int id, int kind, int texture) {
  if (mesh_exists(id)) ++g_stub_draws;
}
void mesh_backend_release(Mesh&) {}
void mesh_backend_frozen(int, Mesh&) {}

}  // namespace rt::render
