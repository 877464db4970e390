/*
 * Builds, draws and frees models through integer handles, hiding whether the runtime holds a mesh
 * as a legacy primitive list or as a formatted buffer. A model is created, begun, given vertices,
 * ended and then drawn. Each vertex function fills a Writer with the attributes it takes and calls
 * finish, which reports the vertex to the trace observer and adds it to the mesh. The format cache
 * and the observer are shared by all models.
 */
#include "engine/model.hpp"

#include <cmath>
#include <vector>

#include "runtime/compare.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/mesh.hpp"

namespace {

namespace rr = rt::render;

// Formats are cached per flag triple; the platform folds into what they hold.
struct FormatKey {
  bool texcoord, colour, normal;
  bool operator==(const FormatKey&) const = default;
};
// A format handle is an index into this list, so entries are appended and must not be removed or
// reordered.
std::vector<FormatKey> g_formats;
ModelTraceFn g_trace;

uint8_t channel(double c) {
  // Written as a negated test so that NaN gives 0 too, as a cast of NaN to an integer is
  // undefined. An alpha of 0.5 arrives as 127.5 and rounds to 128.
  if (!(c >= 0)) return 0;
  if (c >= 255) return 255;
  return static_cast<uint8_t>(c + 0.5);
}

// 0xBBGGRR with a separate alpha from 0 to 1.
void set_colour(rr::Vertex& v, double colour, double alpha) {
  // An infinite or NaN colour becomes black. Red sits in the low byte: 255 gives r = 255, and
  // 16711680 gives b = 255.
  long c = std::isfinite(colour) ? static_cast<long>(colour) : 0;
  v.r = static_cast<uint8_t>(c & 0xFF);
  v.g = static_cast<uint8_t>((c >> 8) & 0xFF);
  v.b = static_cast<uint8_t>((c >> 16) & 0xFF);
  v.a = channel(alpha * 255.0);
}

// Collects one vertex twice: t keeps the caller's doubles for the observer, v holds the floats for
// the mesh. Each setter must fill both and raise both flags.
struct Writer {
  model m;
  TracedVertex t{};
  rr::Vertex v{};
  Writer(model m_, double x, double y, double z) : m(m_) {
    t.x = x, t.y = y, t.z = z;
    v.x = static_cast<float>(x), v.y = static_cast<float>(y), v.z = static_cast<float>(z);
    v.has_colour = v.has_texcoord = v.has_normal = false;
  }
  void normal(double nx, double ny, double nz) {
    t.nx = nx, t.ny = ny, t.nz = nz, t.has_normal = true;
    v.nx = static_cast<float>(nx), v.ny = static_cast<float>(ny), v.nz = static_cast<float>(nz);
    v.has_normal = true;
  }
  void uv(double u, double vv) {
    t.u = u, t.v = vv, t.has_uv = true;
    v.u = static_cast<float>(u), v.v = static_cast<float>(vv);
    v.has_texcoord = true;
  }
  void colour(double c, double a) {
    t.colour = c, t.alpha = a, t.has_colour = true;
    set_colour(v, c, a);
    v.has_colour = true;
  }
  void finish() {
    // Runs before the mesh lookup and the defaults below, so the observer sees just what the
    // caller passed, even for a handle that has no mesh.
    if (g_trace) g_trace(m, t);
    const rr::Mesh* mesh = rr::mesh_get(m);
    if (!mesh) return;
    if (!mesh->legacy) {
      // Buffer platforms: no colour means white with alpha 1; no texture
      // coordinate means the centre of the image where the format forces one.
      if (!v.has_colour) {
        v.r = v.g = v.b = v.a = 255;
        v.has_colour = true;
      }
      // The format can demand a texture coordinate the caller did not ask for, because
      // model_format_info adds one where the platform forces it.
      if (!v.has_texcoord && mesh->format.texcoord) {
        v.u = v.v = 0.5f;
        v.has_texcoord = true;
      }
    }
    rr::mesh_add_vertex(m, v);
  }
};

}  // namespace

model d3d_model_create_2() {
  return rt::platform_legacy_models() ? rr::mesh_create_legacy() : rr::mesh_create_buffer();
}

model_format d3d_model_create_format_2(double has_texcoord, double has_colour, double has_normal) {
  FormatKey k{rt::num_flag(has_texcoord), rt::num_flag(has_colour), rt::num_flag(has_normal)};
  // Equal flag triples share a handle: the first triple asked for gets 0, and asking for it again
  // returns 0 without growing the list.
  for (size_t i = 0; i < g_formats.size(); ++i)
    if (g_formats[i] == k) return static_cast<model_format>(i);
  g_formats.push_back(k);
  return static_cast<model_format>(g_formats.size() - 1);
}

ModelFormatInfo model_format_info(model_format f) {
  // An unknown handle, such as -1, is treated as a format with colour alone.
  if (f < 0 || f >= static_cast<int>(g_formats.size())) return {true, false, false};
  const FormatKey& k = g_formats[f];
  // The order here is colour, texcoord, normal, while FormatKey starts with texcoord. Both are
  // filled by position, so swapping two bools would compile unnoticed.
  return {k.colour, k.texcoord || rt::platform_forced_texcoord(), k.normal};
}

void d3d_model_primitive_begin_2(model m, model_format format, int kind) {
  const rr::Mesh* mesh = rr::mesh_get(m);
  if (!mesh) return;
  // A legacy mesh takes the primitive kind now and ignores the format. A buffer mesh takes the
  // format now and gets its kind at draw time.
  if (mesh->legacy) {
    rr::mesh_begin_primitive(m, kind);
  } else {
    ModelFormatInfo info = model_format_info(format);
    rr::mesh_begin(m, {info.colour, info.texcoord, info.normal});
  }
}

void d3d_model_primitive_end_2(model m) { rr::mesh_end(m); }

void d3d_model_draw_2(model m, int kind, texture tex) { rr::mesh_draw(m, kind, tex); }

// Takes the handle by reference to reset it; other copies of the handle keep the old number.
void d3d_model_destroy_2(model& m) {
  rr::mesh_destroy(m);
  m = -1;
}

void d3d_model_vertex_texture_2(model m, double x, double y, double z, double u, double v) {
  Writer w(m, x, y, z);
  w.uv(u, v);
  w.finish();
}

void d3d_model_vertex_texture_color_2(model m, double x, double y, double z, double u, double v,
                                      double colour, double alpha) {
  Writer w(m, x, y, z);
  w.uv(u, v);
  w.colour(colour, alpha);
  w.finish();
}

void d3d_model_vertex_normal_texture_2(model m, double x, double y, double z, double nx, double ny,
                                       double nz, double u, double v) {
  Writer w(m, x, y, z);
  w.normal(nx, ny, nz);
  w.uv(u, v);
  w.finish();
}

void d3d_model_vertex_normal_texture_color_2(model m, double x, double y, double z, double nx,
                                             double ny, double nz, double u, double v,
                                             double colour, double alpha) {
  Writer w(m, x, y, z);
  w.normal(nx, ny, nz);
  w.uv(u, v);
  w.colour(colour, alpha);
  w.finish();
}

void d3d_model_vertex_normal_color_2(model m, double x, double y, double z, double nx, double ny,
                                     double nz, double colour, double alpha) {
  Writer w(m, x, y, z);
  w.normal(nx, ny, nz);
  w.colour(colour, alpha);
  w.finish();
}

void d3d_model_vertex_normal_2(model m, double x, double y, double z, double nx, double ny,
                               double nz) {
  Writer w(m, x, y, z);
  w.normal(nx, ny, nz);
  w.finish();
}

model d3d_legacy_model_create() { return rr::mesh_create_legacy(); }
void d3d_legacy_model_primitive_begin(model m, int kind) { rr::mesh_begin_primitive(m, kind); }
void d3d_legacy_model_vertex_texture(model m, double x, double y, double z, double u, double v) {
  Writer w(m, x, y, z);
  w.uv(u, v);
  w.finish();
}
void d3d_legacy_model_primitive_end(model m) { rr::mesh_end(m); }
// Passes the triangle list kind whatever kind the primitives were begun with.
void d3d_legacy_model_draw(model m, texture tex) { rr::mesh_draw(m, prim_triangle_list, tex); }
void d3d_legacy_model_free(model& m) {
  rr::mesh_destroy(m);
  m = -1;
}

// A null function leaves g_trace empty, which Writer::finish tests before calling it.
void model_set_trace(ModelTraceFn fn) { g_trace = std::move(fn); }
