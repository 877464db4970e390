#pragma once
// Shared tools of the model scripts: vectors, the model-frame turns, face
// normals and smoothing groups, and a triangle list that is written through
// one of the engine's vertex writers.
//
// Model frame: x right, y toward the bottom of the screen, z up.
// Rx(a) turns +y toward +z, Ry(a) turns +z toward +x, Rz(a) turns +x toward +y.
#include <cmath>
#include <vector>

#include "engine/model.hpp"

namespace geo {

struct Vec3 {
  double x = 0, y = 0, z = 0;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  bool operator==(const Vec3&) const = default;
};
inline double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Vec3& a) { return std::sqrt(dot(a, a)); }
Vec3 normalize(const Vec3& a);  // zero stays zero

constexpr double kPi = 3.14159265358979323846;
inline double rad(double deg) { return deg * kPi / 180.0; }
// Rounds to the four decimals that the models are written with.
double round4(double v);
Vec3 round4(const Vec3& v);

struct Mat3 {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 operator*(const Vec3& v) const;
  Mat3 operator*(const Mat3& o) const;  // (A * B) v = A (B v): B acts first
};
Mat3 Rx(double deg);
Mat3 Ry(double deg);
Mat3 Rz(double deg);
Mat3 scale(double sx, double sy, double sz);

// (p1 - p0) x (p2 - p0) scaled to unit length.
Vec3 face_normal(const Vec3& p0, const Vec3& p1, const Vec3& p2);

struct Corner {
  Vec3 p;
  double u = 0, v = 0;
  Vec3 n;                 // filled by the normal passes, or given
  int colour = 16777215;  // 0xBBGGRR
  double alpha = 1;
};

struct Tri {
  Corner c[3];
  int group = -1;  // smoothing group, -1 for a flat face
};

// A triangle list in writing order.
class TriList {
 public:
  Tri& add(const Corner& a, const Corner& b, const Corner& c, int group = -1);
  // Convenience: corners by position and texture coordinate.
  Tri& add(const Vec3& a, double ua, double va, const Vec3& b, double ub, double vb, const Vec3& c,
           double uc, double vc, int group = -1);
  void append(const TriList& other);

  // Every corner gets its triangle's face normal.
  void flat_normals();
  // Corners of triangles in a group get the sum of the face normals of the
  // group's triangles that share the position (each counted once), scaled
  // to unit length; the others their face normal. Positions compare at
  // four decimals.
  void smooth_normals();
  // As smooth_normals, with a crease: only faces whose normals make less
  // than `crease_deg` with the corner's own face are summed.
  void smooth_normals_crease(double crease_deg);

  // Applies a transform to positions and normals (normals renormalised).
  void transform(const Mat3& m, const Vec3& offset = {});
  // Colours every corner.
  void set_colour(int colour, double alpha = 1);

  std::vector<Tri>& tris() { return tris_; }
  const std::vector<Tri>& tris() const { return tris_; }
  size_t size() const { return tris_.size(); }

 private:
  std::vector<Tri> tris_;
};

enum class Writer {
  normal_texture,        // d3d_model_vertex_normal_texture_2
  normal_color,          // d3d_model_vertex_normal_color_2
  normal_texture_color,  // d3d_model_vertex_normal_texture_color_2
  texture,               // d3d_model_vertex_texture_2
  texture_color,         // d3d_model_vertex_texture_color_2
};

// Builds a new model: create, a format for the writer's flags, begin as a
// triangle list, one writer call per corner (values rounded to four
// decimals when `round` is set), end.
model write_model(const TriList& list, Writer writer, bool round = true);

}  // namespace geo
