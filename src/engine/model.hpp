#pragma once
// The model layer: the one door through which the game builds, draws and
// frees its meshes. Buffer platforms hold a model as a frozen vertex buffer
// in an explicit format; the legacy platforms (UWP, Windows 8, Windows
// Phone) hold it as a list of primitives with colourless vertices.
#include <functional>

using model = int;         // -1 is none
using model_format = int;  // index into the format cache
using texture = int;       // a texture handle, -1 is none

constexpr int prim_triangle_list = 4;
constexpr int prim_triangle_fan = 6;

model d3d_model_create_2();
model_format d3d_model_create_format_2(double has_texcoord, double has_colour, double has_normal);
void d3d_model_primitive_begin_2(model m, model_format format, int kind);
void d3d_model_primitive_end_2(model m);
void d3d_model_draw_2(model m, int kind, texture tex);
// Frees the model and resets the handle, so a second destroy does nothing.
void d3d_model_destroy_2(model& m);

void d3d_model_vertex_texture_2(model m, double x, double y, double z, double u, double v);
void d3d_model_vertex_texture_color_2(model m, double x, double y, double z, double u, double v,
                                      double colour, double alpha);
void d3d_model_vertex_normal_texture_2(model m, double x, double y, double z, double nx, double ny,
                                       double nz, double u, double v);
void d3d_model_vertex_normal_texture_color_2(model m, double x, double y, double z, double nx,
                                             double ny, double nz, double u, double v,
                                             double colour, double alpha);
void d3d_model_vertex_normal_color_2(model m, double x, double y, double z, double nx, double ny,
                                     double nz, double colour, double alpha);
void d3d_model_vertex_normal_2(model m, double x, double y, double z, double nx, double ny,
                               double nz);

// The legacy model on every platform: quads tinted at draw time.
model d3d_legacy_model_create();
void d3d_legacy_model_primitive_begin(model m, int kind);
void d3d_legacy_model_vertex_texture(model m, double x, double y, double z, double u, double v);
void d3d_legacy_model_primitive_end(model m);
// Drawn at offset (0, 0, 0) in the current draw colour and alpha.
void d3d_legacy_model_draw(model m, texture tex);
void d3d_legacy_model_free(model& m);

// What a format holds on this platform.
struct ModelFormatInfo {
  bool colour, texcoord, normal;
};
ModelFormatInfo model_format_info(model_format f);

// Writer calls as the game passed them, for the model dump. Unset values
// are those the writer did not take.
struct TracedVertex {
  double x, y, z;
  double nx, ny, nz;
  double u, v;
  double colour, alpha;
  bool has_normal, has_uv, has_colour;
};
using ModelTraceFn = std::function<void(model, const TracedVertex&)>;
// Installs (or clears, with nullptr) the observer of every vertex writer.
void model_set_trace(ModelTraceFn fn);
