/*
 * Builds triangle meshes in memory and hands them to the engine as models. A script fills a
 * TriList, one of the normal passes sets the corners' normals from the finished positions, and
 * write_model() then sends the corners out in list order. The passes run only when called, so
 * triangles added later keep the normals they came with. Smoothing matches positions at the same
 * four decimals that write_model() rounds to by default.
 */
#include "models/geometry.hpp"

#include <cstdint>

namespace geo {

Vec3 normalize(const Vec3& a) {
  double l = length(a);
  return l > 0 ? a * (1.0 / l) : a;
}

double round4(double v) {
  double r = std::round(v * 10000.0) / 10000.0;
  // -0.00003 rounds to -0.0, which compares equal to 0 and so is replaced by plain 0.
  return r == 0 ? 0 : r;  // no negative zero
}
Vec3 round4(const Vec3& v) { return {round4(v.x), round4(v.y), round4(v.z)}; }

Vec3 Mat3::operator*(const Vec3& v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Mat3 Mat3::operator*(const Mat3& o) const {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // A new Mat3 is the identity, so the cell must be cleared before summing, or the diagonal
      // would come out 1 too large.
      r.m[i][j] = 0;
      for (int k = 0; k < 3; ++k) r.m[i][j] += m[i][k] * o.m[k][j];
    }
  return r;
}

// The turns set only the four cells of their plane; the axis row and column stay as the identity
// has them.
Mat3 Rx(double deg) {
  double c = std::cos(rad(deg)), s = std::sin(rad(deg));
  Mat3 r;
  r.m[1][1] = c, r.m[1][2] = -s, r.m[2][1] = s, r.m[2][2] = c;
  return r;
}
Mat3 Ry(double deg) {
  double c = std::cos(rad(deg)), s = std::sin(rad(deg));
  Mat3 r;
  r.m[0][0] = c, r.m[0][2] = s, r.m[2][0] = -s, r.m[2][2] = c;
  return r;
}
Mat3 Rz(double deg) {
  double c = std::cos(rad(deg)), s = std::sin(rad(deg));
  Mat3 r;
  r.m[0][0] = c, r.m[0][1] = -s, r.m[1][0] = s, r.m[1][1] = c;
  return r;
}
Mat3 scale(double sx, double sy, double sz) {
  Mat3 r;
  r.m[0][0] = sx, r.m[1][1] = sy, r.m[2][2] = sz;
  return r;
}

// Corner order picks the side: (0,0,0), (1,0,0), (0,1,0) gives +z, and swapping two corners gives
// -z. A triangle without area gives zero.
Vec3 face_normal(const Vec3& p0, const Vec3& p1, const Vec3& p2) {
  return normalize(cross(p1 - p0, p2 - p0));
}

// The reference points into the vector, so use it before the next add or append, which may move
// the triangles.
Tri& TriList::add(const Corner& a, const Corner& b, const Corner& c, int group) {
  Tri t;
  t.c[0] = a, t.c[1] = b, t.c[2] = c;
  t.group = group;
  tris_.push_back(t);
  return tris_.back();
}

Tri& TriList::add(const Vec3& a, double ua, double va, const Vec3& b, double ub, double vb,
                  const Vec3& c, double uc, double vc, int group) {
  Corner ca, cb, cc;
  ca.p = a, ca.u = ua, ca.v = va;
  cb.p = b, cb.u = ub, cb.v = vb;
  cc.p = c, cc.u = uc, cc.v = vc;
  return add(ca, cb, cc, group);
}

// Group numbers are kept as they are, so equal groups from both lists blend if smoothing runs
// afterwards. `other` must be a different list.
void TriList::append(const TriList& other) {
  tris_.insert(tris_.end(), other.tris_.begin(), other.tris_.end());
}

void TriList::flat_normals() {
  for (auto& t : tris_) {
    Vec3 n = face_normal(t.c[0].p, t.c[1].p, t.c[2].p);
    for (auto& c : t.c) c.n = n;
  }
}

namespace {
// Where a smoothed corner lies: its group and its position to four decimals.
struct Place {
  // Coordinates in ten-thousandths, so 16.5675 becomes 165675 and matching is exact integer
  // comparison.
  long long x, y, z;
  int group;
  bool operator==(const Place&) const = default;
  uint64_t hash() const {
    uint64_t h = static_cast<uint64_t>(group) * 0x9E3779B97F4A7C15ull;
    for (long long v : {x, y, z}) h = (h ^ static_cast<uint64_t>(v)) * 0x100000001B3ull;
    // The table index uses only the low bits, so higher bits are folded down into them.
    return h ^ (h >> 29);
  }
};

// First numbers the distinct places with a hash table, then lists the faces at each place, then
// sums their normals per corner. Flat triangles have no entries in place_of, so every walk with
// `corner` must skip them to stay in step.
void smooth(std::vector<Tri>& tris, bool crease, double crease_deg) {
  std::vector<Vec3> faces(tris.size());
  // Each smoothed corner's place, numbered in the order places are met.
  std::vector<Place> places;
  std::vector<uint32_t> place_of;  // per smoothed corner, in list order
  // A power of two lets a mask replace the modulo. With at most three places per triangle the
  // table stays at most half full, so probing ends: 100 triangles give 1024 slots for up to 300
  // places.
  size_t cap = 16;
  while (cap < 6 * tris.size()) cap <<= 1;
  std::vector<uint32_t> slots(cap, UINT32_MAX);
  for (size_t i = 0; i < tris.size(); ++i) {
    faces[i] = face_normal(tris[i].c[0].p, tris[i].c[1].p, tris[i].c[2].p);
    if (tris[i].group < 0) continue;
    for (const Corner& c : tris[i].c) {
      const Place at{std::llround(c.p.x * 10000.0), std::llround(c.p.y * 10000.0),
                     std::llround(c.p.z * 10000.0), tris[i].group};
      size_t k = at.hash() & (cap - 1);
      while (slots[k] != UINT32_MAX && !(places[slots[k]] == at)) k = (k + 1) & (cap - 1);
      if (slots[k] == UINT32_MAX) {
        slots[k] = static_cast<uint32_t>(places.size());
        places.push_back(at);
      }
      place_of.push_back(slots[k]);
    }
  }
  // The faces with a corner at each place, each once, in list order.
  std::vector<uint32_t> first(places.size() + 1, 0), faces_at(place_of.size());
  // Counts go one slot ahead so that the running sum turns them into start offsets: places with 2,
  // 1 and 3 corners give 0, 2, 3, 6.
  for (uint32_t p : place_of) ++first[p + 1];
  for (size_t p = 0; p < places.size(); ++p) first[p + 1] += first[p];
  std::vector<uint32_t> count(places.size(), 0);
  size_t corner = 0;
  for (size_t i = 0; i < tris.size(); ++i) {
    if (tris[i].group < 0) continue;
    for (int k = 0; k < 3; ++k) {
      const uint32_t p = place_of[corner++];
      uint32_t& n = count[p];
      // Faces come in rising order, so a repeat can only be the last entry. This catches a
      // triangle with two corners at one place.
      if (n == 0 || faces_at[first[p] + n - 1] != i) faces_at[first[p] + n++] = static_cast<uint32_t>(i);
    }
  }
  // A smaller angle means a larger cosine. The 1e-12 margin below keeps faces exactly at the limit
  // apart: at 60 degrees, a dot product of 0.5 is not summed.
  const double limit = std::cos(rad(crease_deg));
  corner = 0;
  for (size_t i = 0; i < tris.size(); ++i) {
    for (Corner& c : tris[i].c) {
      if (tris[i].group < 0) {
        c.n = faces[i];
        continue;
      }
      const uint32_t p = place_of[corner++];
      Vec3 sum;
      for (uint32_t m = first[p]; m < first[p] + count[p]; ++m) {
        const uint32_t j = faces_at[m];
        // The corner's own face is exempt from the test, so it counts even with a crease of 0
        // degrees.
        if (crease && j != i && !(dot(faces[j], faces[i]) > limit + 1e-12)) continue;
        sum = sum + faces[j];
      }
      c.n = normalize(sum);
    }
  }
}
}  // namespace

void TriList::smooth_normals() { smooth(tris_, false, 0); }
void TriList::smooth_normals_crease(double crease_deg) { smooth(tris_, true, crease_deg); }

void TriList::transform(const Mat3& m, const Vec3& offset) {
  for (auto& t : tris_)
    for (auto& c : t.c) {
      // The offset moves positions only; a normal is a direction.
      c.p = m * c.p + offset;
      c.n = normalize(m * c.n);
    }
}

void TriList::set_colour(int colour, double alpha) {
  for (auto& t : tris_)
    for (auto& c : t.c) c.colour = colour, c.alpha = alpha;
}

model write_model(const TriList& list, Writer writer, bool round) {
  auto r = [round](double v) { return round ? round4(v) : v; };
  model m = d3d_model_create_2();
  // Both flags are found by exclusion, so a new Writer counts as having texture coordinates and
  // normals unless it is named here. They must agree with the vertex call chosen in the switch.
  bool tex = writer != Writer::normal_color;
  bool nrm = writer != Writer::texture && writer != Writer::texture_color;
  model_format f = d3d_model_create_format_2(tex ? 1 : 0, 1, nrm ? 1 : 0);
  d3d_model_primitive_begin_2(m, f, prim_triangle_list);
  for (const auto& t : list.tris()) {
    for (const auto& c : t.c) {
      double x = r(c.p.x), y = r(c.p.y), z = r(c.p.z);
      double nx = r(c.n.x), ny = r(c.n.y), nz = r(c.n.z);
      double u = r(c.u), v = r(c.v);
      switch (writer) {
        case Writer::normal_texture:
          d3d_model_vertex_normal_texture_2(m, x, y, z, nx, ny, nz, u, v);
          break;
        case Writer::normal_color:
          d3d_model_vertex_normal_color_2(m, x, y, z, nx, ny, nz, c.colour, c.alpha);
          break;
        case Writer::normal_texture_color:
          d3d_model_vertex_normal_texture_color_2(m, x, y, z, nx, ny, nz, u, v, c.colour, c.alpha);
          break;
        case Writer::texture:
          d3d_model_vertex_texture_2(m, x, y, z, u, v);
          break;
        case Writer::texture_color:
          d3d_model_vertex_texture_color_2(m, x, y, z, u, v, c.colour, c.alpha);
          break;
      }
    }
  }
  d3d_model_primitive_end_2(m);
  return m;
}

}  // namespace geo
