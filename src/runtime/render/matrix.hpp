#pragma once
// 4x4 matrices for the renderer, column-major as GL takes them.
//
// Turns follow the game's sense: a positive turn about z takes +x toward
// -y (counterclockwise on a screen whose y grows downward), and the turns
// about x and y go the same way round, so each is the right-handed
// rotation by the negated angle.
#include <cmath>

namespace rt::render {

struct Vec3f {
  float x = 0, y = 0, z = 0;
};

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
};

// (a * b) v = a (b v): b acts first.
inline Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[k * 4 + rr] * b.m[c * 4 + k];
      r.m[c * 4 + rr] = s;
    }
  return r;
}

inline Vec3f transform_point(const Mat4& a, Vec3f p) {
  float x = a.m[0] * p.x + a.m[4] * p.y + a.m[8] * p.z + a.m[12];
  float y = a.m[1] * p.x + a.m[5] * p.y + a.m[9] * p.z + a.m[13];
  float z = a.m[2] * p.x + a.m[6] * p.y + a.m[10] * p.z + a.m[14];
  float w = a.m[3] * p.x + a.m[7] * p.y + a.m[11] * p.z + a.m[15];
  if (w != 0 && w != 1) x /= w, y /= w, z /= w;
  return {x, y, z};
}

inline Mat4 mat_translation(double x, double y, double z) {
  Mat4 r;
  r.m[12] = static_cast<float>(x);
  r.m[13] = static_cast<float>(y);
  r.m[14] = static_cast<float>(z);
  return r;
}

inline Mat4 mat_scaling(double x, double y, double z) {
  Mat4 r;
  r.m[0] = static_cast<float>(x);
  r.m[5] = static_cast<float>(y);
  r.m[10] = static_cast<float>(z);
  return r;
}

namespace detail {
inline void sincos_deg(double deg, float& s, float& c) {
  double a = -deg * 3.14159265358979323846 / 180.0;
  s = static_cast<float>(std::sin(a));
  c = static_cast<float>(std::cos(a));
  // Keep quarter turns exact, so axis-aligned pictures stay pixel-exact.
  if (std::fabs(s) < 1e-7f) s = 0;
  if (std::fabs(c) < 1e-7f) c = 0;
}
}  // namespace detail

inline Mat4 mat_rotation_x(double deg) {
  float s, c;
  detail::sincos_deg(deg, s, c);
  Mat4 r;
  r.at(1, 1) = c, r.at(1, 2) = -s;
  r.at(2, 1) = s, r.at(2, 2) = c;
  return r;
}

inline Mat4 mat_rotation_y(double deg) {
  float s, c;
  detail::sincos_deg(deg, s, c);
  Mat4 r;
  r.at(0, 0) = c, r.at(0, 2) = s;
  r.at(2, 0) = -s, r.at(2, 2) = c;
  return r;
}

inline Mat4 mat_rotation_z(double deg) {
  float s, c;
  detail::sincos_deg(deg, s, c);
  Mat4 r;
  r.at(0, 0) = c, r.at(0, 1) = -s;
  r.at(1, 0) = s, r.at(1, 1) = c;
  return r;
}

// The view of an eye at `eye` looking at `at`, screen right = up x forward.
// With the game's camera (up = -y, looking down -z) world +x comes out on
// the right, so this view mirrors the algebraic right-handed frame.
inline Mat4 mat_look_at(Vec3f eye, Vec3f at, Vec3f up) {
  auto norm = [](Vec3f v) {
    float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 ? Vec3f{v.x / l, v.y / l, v.z / l} : v;
  };
  auto cross = [](Vec3f a, Vec3f b) {
    return Vec3f{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  Vec3f f = norm({at.x - eye.x, at.y - eye.y, at.z - eye.z});
  Vec3f s = norm(cross(up, f));
  Vec3f u = cross(f, s);
  Mat4 r;
  r.at(0, 0) = s.x, r.at(0, 1) = s.y, r.at(0, 2) = s.z;
  r.at(1, 0) = u.x, r.at(1, 1) = u.y, r.at(1, 2) = u.z;
  r.at(2, 0) = -f.x, r.at(2, 1) = -f.y, r.at(2, 2) = -f.z;
  r.at(0, 3) = -(s.x * eye.x + s.y * eye.y + s.z * eye.z);
  r.at(1, 3) = -(u.x * eye.x + u.y * eye.y + u.z * eye.z);
  r.at(2, 3) = f.x * eye.x + f.y * eye.y + f.z * eye.z;
  return r;
}

// GL clip space from an eye that looks along -z.
inline Mat4 mat_perspective(double fov_v_deg, double aspect, double znear, double zfar) {
  double f = 1.0 / std::tan(fov_v_deg * 3.14159265358979323846 / 360.0);
  Mat4 r;
  r.at(0, 0) = static_cast<float>(f / aspect);
  r.at(1, 1) = static_cast<float>(f);
  r.at(2, 2) = static_cast<float>((zfar + znear) / (znear - zfar));
  r.at(2, 3) = static_cast<float>(2 * zfar * znear / (znear - zfar));
  r.at(3, 2) = -1;
  r.at(3, 3) = 0;
  return r;
}

inline Mat4 mat_ortho(double l, double r_, double b, double t, double n, double f) {
  Mat4 r;
  r.at(0, 0) = static_cast<float>(2 / (r_ - l));
  r.at(1, 1) = static_cast<float>(2 / (t - b));
  r.at(2, 2) = static_cast<float>(-2 / (f - n));
  r.at(0, 3) = static_cast<float>(-(r_ + l) / (r_ - l));
  r.at(1, 3) = static_cast<float>(-(t + b) / (t - b));
  r.at(2, 3) = static_cast<float>(-(f + n) / (f - n));
  return r;
}

inline float det3(const Mat4& a) {
  return a.at(0, 0) * (a.at(1, 1) * a.at(2, 2) - a.at(1, 2) * a.at(2, 1)) -
         a.at(0, 1) * (a.at(1, 0) * a.at(2, 2) - a.at(1, 2) * a.at(2, 0)) +
         a.at(0, 2) * (a.at(1, 0) * a.at(2, 1) - a.at(1, 1) * a.at(2, 0));
}

// The inverse transpose of the upper 3x3, for normals (column-major 3x3).
inline void normal_matrix(const Mat4& a, float out[9]) {
  float d = det3(a);
  if (d == 0) d = 1;
  float inv = 1.0f / d;
  // Cofactor matrix divided by the determinant is the inverse transpose.
  auto e = [&](int r, int c) { return a.at(r, c); };
  float c00 = e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1);
  float c01 = -(e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0));
  float c02 = e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0);
  float c10 = -(e(0, 1) * e(2, 2) - e(0, 2) * e(2, 1));
  float c11 = e(0, 0) * e(2, 2) - e(0, 2) * e(2, 0);
  float c12 = -(e(0, 0) * e(2, 1) - e(0, 1) * e(2, 0));
  float c20 = e(0, 1) * e(1, 2) - e(0, 2) * e(1, 1);
  float c21 = -(e(0, 0) * e(1, 2) - e(0, 2) * e(1, 0));
  float c22 = e(0, 0) * e(1, 1) - e(0, 1) * e(1, 0);
  // column-major: out[col*3+row] = cofactor(row, col) / det
  out[0] = c00 * inv, out[1] = c10 * inv, out[2] = c20 * inv;
  out[3] = c01 * inv, out[4] = c11 * inv, out[5] = c21 * inv;
  out[6] = c02 * inv, out[7] = c12 * inv, out[8] = c22 * inv;
}

}  // namespace rt::render
