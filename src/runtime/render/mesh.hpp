#pragma once
// Mesh storage: frozen vertex buffers and legacy colourless meshes.
//
// The store keeps every mesh on the CPU side; the GL backend uploads a
// buffer once, when it is frozen or first drawn, and the null backend only
// records draws. Handles are small integers, -1 is none.
#include <cstdint>
#include <vector>

namespace rt::render {

// Primitive kinds, numbered as the game numbers them.
enum PrimKind : int { kTriangleList = 4, kTriangleFan = 6 };

struct VertexFormat {
  bool colour = true;
  bool texcoord = false;
  bool normal = false;
  bool operator==(const VertexFormat&) const = default;
};

struct Vertex {
  float x = 0, y = 0, z = 0;
  float u = 0, v = 0;
  float nx = 0, ny = 0, nz = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  // Legacy meshes only: which elements the writer gave. A vertex without a
  // colour takes the draw colour and alpha current at draw time.
  bool has_colour = true;
  bool has_texcoord = true;
  bool has_normal = true;
};

struct Primitive {
  int kind = kTriangleList;  // used by legacy meshes; buffers take the kind at draw
  std::vector<Vertex> vertices;
};

struct Mesh {
  bool alive = false;
  bool legacy = false;
  bool writing = false;
  bool frozen = false;          // buffers: written once, never again
  VertexFormat format;          // buffers only
  bool top_first = false;       // buffers: see mesh_draw_top_first
  std::vector<Primitive> prims; // a buffer holds exactly one
  void* backend = nullptr;      // owned by the render backend (GL buffer, ...)
};

// Vertex buffers.
int mesh_create_buffer();
void mesh_begin(int id, VertexFormat format);
// Legacy meshes: one call per primitive.
int mesh_create_legacy();
void mesh_begin_primitive(int id, int kind);

void mesh_add_vertex(int id, const Vertex& v);
void mesh_end(int id);
void mesh_destroy(int id);

bool mesh_exists(int id);
const Mesh* mesh_get(int id);
int mesh_count_alive();
// Visits every live mesh (the backend uses it when its context goes away).
void mesh_for_each(void (*fn)(Mesh&));

// Drawing: a buffer is drawn as `kind`; a legacy mesh ignores `kind` and
// draws its primitives as they were begun, colourless vertices in the
// current draw colour and alpha. Drawing a missing mesh does nothing.
// Implemented by the render backend.
void mesh_draw(int id, int kind, int texture);
// A buffer drawn only as an unblended triangle list: the GL gets its
// triangles highest first. Seen from above, the higher of two overlapping
// ones is in front, so the GL's depth test drops the lower one's fragments
// before shading them instead of shading both (a stack of alpha-tested
// cards, as a pine's). Pictures stay as drawn in the written order but where
// two triangles meet at the very same depth.
void mesh_draw_top_first(int id);

// Called by the store when a mesh is destroyed or frozen, so the backend can
// free or upload its copy. Implemented by the render backend.
void mesh_backend_release(Mesh& m);
void mesh_backend_frozen(int id, Mesh& m);

}  // namespace rt::render
