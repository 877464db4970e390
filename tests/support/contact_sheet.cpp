/*
 * Draws a picture of a model group: it runs the group's scripts, measures the models they made,
 * and lays them out in a near-square grid with two views and a name apiece. The measuring comes
 * first, because the grid's size depends on how many models there are. Everything is drawn into
 * one offscreen target, which is read back before it is freed. Render state is shared, so the
 * drawing switches between flat_look for backgrounds and names and game_look for models. The drawn
 * models and the loaded textures are released at the end.
 */
#include "support/contact_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/globals.hpp"
#include "engine/model_dump.hpp"
#include "engine/model_scripts.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"

namespace rr = rt::render;

namespace {

constexpr int kLabel = 22;
constexpr int kPad = 6;
constexpr uint32_t kBack = 0x443830;      // 0xBBGGRR: a dark slate
constexpr uint32_t kViewBack = 0x5A4C42;  // the views, a shade lighter

// One model on the sheet. The handle stays live until the cleanup at the end of
// make_contact_sheet; lo and hi are the corners of its bounding box.
struct Entry {
  std::string label;
  model handle;
  const ModelScriptInfo* info;
  float lo[3], hi[3];
};

void fill_rect(double x0, double y0, double x1, double y1, uint32_t colour) {
  rr::Vertex v[4];
  double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    v[i].x = static_cast<float>(xs[i]), v[i].y = static_cast<float>(ys[i]), v[i].z = 0;
    // Colours are 0xBBGGRR, so red is the low byte: kBack gives red 0x30, green 0x38, blue 0x44.
    v[i].r = colour & 0xFF, v[i].g = (colour >> 8) & 0xFF, v[i].b = (colour >> 16) & 0xFF;
  }
  rr::draw_vertices(6, v, 4, -1);
}

// The game's start-up look: one light along (-1, -1, -2), ambient 0x404040,
// back faces culled, alpha test at 128 without blending.
void game_look() {
  rr::transform_identity();
  rr::light_define_direction(0, -1, -1, -2, 0xFFFFFF);
  rr::light_enable(0, true);
  rr::light_enable(1, false);
  rr::set_ambient(0x404040);
  rr::set_lighting(true);
  rr::set_culling(true);
  rr::set_depth_test(true);
  rr::set_depth_write(true);
  rr::set_alpha_test(true);
  rr::set_alpha_test_ref(128);
  rr::set_blending(false);
  rr::set_fog(false, 0, 0, 1);
  rr::texture_set_repeat(true);
  rr::texture_set_interpolation(true);
  rr::set_draw_colour(0xFFFFFF);
  rr::set_draw_alpha(1);
}

// Undoes the parts of game_look that would spoil 2D drawing: with the alpha test left on and
// blending off, the soft edges of letters would be cut hard.
void flat_look() {
  rr::set_lighting(false);
  rr::set_culling(false);
  rr::set_depth_test(false);
  rr::set_alpha_test(false);
  rr::set_blending(true);
  rr::transform_identity();
}

}  // namespace

bool make_contact_sheet(const std::string& group, const SheetOptions& opt, SheetPicture& out,
                        std::string* error) {
  if (!rr::gl_active()) {
    // The window can be tiny because the sheet has its own target. The final 0 keeps a video
    // driver already set in the environment.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    rr::InitOptions io;
    io.width = 64, io.height = 64;
    if (!rr::init(io, error)) return false;
  }
  std::string assets =
      opt.assets.empty() ? std::string(POBBEL_SOURCE_ROOT) + "/assets" : opt.assets;

  // Build every model of the group, noting what each script made.
  std::vector<Entry> entries;
  for (const ModelScriptInfo* info : all_model_scripts()) {
    if (group != info->group) continue;
    std::vector<DumpedModel> built;
    std::string err;
    // A script that fails is left out and its message dropped; the sheet can still succeed, and
    // out.models tells how many models were drawn.
    if (!dump_model_script(info->name, info->default_args, built, err)) continue;
    for (const DumpedModel& d : built) {
      if (d.vertices.empty()) continue;
      Entry e{};
      e.label = info->name;
      if (built.size() > 1) e.label += " " + d.name;
      e.handle = d.handle;
      e.info = info;
      // The box starts inside out, so the first vertex sets both corners. Models without vertices
      // were skipped above and never keep these values.
      for (int k = 0; k < 3; ++k) e.lo[k] = 1e30f, e.hi[k] = -1e30f;
      for (const TracedVertex& v : d.vertices) {
        double p[3] = {v.x, v.y, v.z};
        for (int k = 0; k < 3; ++k) {
          e.lo[k] = std::min(e.lo[k], static_cast<float>(p[k]));
          e.hi[k] = std::max(e.hi[k], static_cast<float>(p[k]));
        }
      }
      entries.push_back(e);
    }
  }

  const int vw = std::max(16, opt.view_w), vh = std::max(16, opt.view_h);
  const int n = static_cast<int>(entries.size());
  // Ten models give 4 columns and 3 rows. An empty group still gets one blank cell, so the target
  // never has zero size.
  const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(n > 0 ? n : 1))));
  const int rows = std::max(1, (n + cols - 1) / cols);
  const int cell_w = 2 * vw + 3 * kPad, cell_h = vh + kLabel + 2 * kPad;
  const int W = cols * cell_w, H = rows * cell_h;

  int target = rr::target_create(W, H);
  rr::target_set(target);
  rr::clear(kBack, 1);

  std::map<std::string, int> textures;
  // Loads each named texture once and keeps it in the map, which is also the list to free at the
  // end. A missing or empty name gives -1 and is not stored.
  auto texture_for = [&](const char* name) {
    if (!name || !*name) return -1;
    auto it = textures.find(name);
    if (it != textures.end()) return it->second;
    int t = rr::texture_load(assets + "/textures/" + name + ".png");
    textures[name] = t;
    return t;
  };

  for (int i = 0; i < n; ++i) {
    const Entry& e = entries[i];
    int cx0 = (i % cols) * cell_w, cy0 = (i / cols) * cell_h;
    float c[3], r = 0;
    for (int k = 0; k < 3; ++k) {
      c[k] = (e.lo[k] + e.hi[k]) / 2;
      r += (e.hi[k] - e.lo[k]) * (e.hi[k] - e.lo[k]);
    }
    // Radius of a sphere around the box, half its diagonal: a 32-unit cube gives about 27.7. The
    // floor of 0.5 keeps a single-point model from getting a zero field of view.
    r = std::max(0.5f, std::sqrt(r) / 2);
    double dist = std::max(512.0, 4.0 * r);
    // The sphere's edge is seen at tangent r / sqrt(dist² - r²), and 1.08 leaves a margin. With r
    // = 128 the distance is 512 and the angle about 31 degrees. Since dist is at least 4r, the
    // root stays positive.
    double fov = 2 * std::atan(1.08 * r / std::sqrt(dist * dist - r * r)) * 180 / 3.14159265358979;
    double aspect = static_cast<double>(vw) / vh;
    // The angle is vertical, so a view narrower than it is high would cut the sides. Dividing the
    // tangent by the aspect widens it: at aspect 0.5 the tangent doubles.
    if (aspect < 1)
      fov = 2 * std::atan(std::tan(fov * 3.14159265358979 / 360) / aspect) * 180 / 3.14159265358979;
    int tex = texture_for(e.info->texture);
    for (int view = 0; view < 2; ++view) {
      int x0 = cx0 + kPad + view * (vw + kPad), y0 = cy0 + kPad;
      // Background of the view, in sheet pixels.
      rr::set_viewport(0, 0, W, H);
      // The previous model left its own viewport, projection and lit state, so all three are set
      // anew before the background.
      rr::set_projection_ortho(0, 0, W, H, 0);
      flat_look();
      fill_rect(x0, y0, x0 + vw, y0 + vh, kViewBack);
      // The model, framed in the view.
      rr::set_viewport(x0, y0, vw, vh);
      rr::clear_depth();
      if (view == 0) {
        // The game's camera: straight down, -y at the top.
        rr::set_projection_perspective(c[0], c[1], c[2] + dist, c[0], c[1] - dist / 512, c[2], 0,
                                       -1, 0, fov, aspect, std::max(1.0, dist - 2 * r),
                                       dist + 2 * r);
      } else {
        // From the front (+y), a little above.
        double el = 15 * 3.14159265358979 / 180;
        // At distance 512 the eye stands about 495 units in front of the centre and 133 above it,
        // with +z up.
        rr::set_projection_perspective(c[0], c[1] + dist * std::cos(el), c[2] + dist * std::sin(el),
                                       c[0], c[1], c[2], 0, 0, 1, fov, aspect,
                                       std::max(1.0, dist - 2 * r), dist + 2 * r);
      }
      game_look();
      d3d_model_draw_2(e.handle, e.info->kind, tex);
    }
  }

  // Names under the views.
  static int font = -2;
  // Kept for the whole process and shared by later sheets; -2 means not tried yet.
  if (font == -2) font = rr::font_load(rr::font_system_dir() + "/DejaVuSans.ttf", 14);
  rr::set_viewport(0, 0, W, H);
  rr::set_projection_ortho(0, 0, W, H, 0);
  flat_look();
  for (int i = 0; i < n; ++i) {
    int cx0 = (i % cols) * cell_w, cy0 = (i / cols) * cell_h;
    rr::TextStyle st;
    st.halign = rr::HAlign::centre;
    st.colour = 0xFFFFFF;
    st.width = cell_w - 4;
    rr::text_draw(font, cx0 + cell_w / 2.0, cy0 + kPad + vh + 3, entries[i].label, st);
  }

  out.models = n;
  // Must come before target_reset, because the read takes the current target.
  bool ok = rr::read_pixels(out.rgba, out.w, out.h);
  // Makes the sheet opaque, whatever alpha the drawing left in the target.
  for (size_t k = 3; k < out.rgba.size(); k += 4) out.rgba[k] = 255;
  rr::target_reset();
  rr::target_free(target);
  for (auto& [name, t] : textures) rr::texture_free(t);
  for (Entry& e : entries) {
    int count = 0;
    const GlobalModelEntry* g = global_model_entries(count);
    // Any global that still holds this model goes back to -1 before the model is destroyed, so
    // none keeps a dead handle.
    for (int k = 0; k < count; ++k)
      if (global.*g[k].member == e.handle) global.*g[k].member = -1;
    d3d_model_destroy_2(e.handle);
  }
  if (!ok && error) *error = "could not read the sheet back";
  return ok;
}
