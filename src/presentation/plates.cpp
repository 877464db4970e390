#include "presentation/plates.hpp"

#include <cmath>
#include <vector>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "engine/save_store.hpp"
#include "presentation/hud.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

rt::render::Vertex vertex(double x, double y) {
  rt::render::Vertex v;
  v.x = static_cast<float>(x);
  v.y = static_cast<float>(y);
  const uint32_t c = rt::render::draw_colour();
  v.r = c & 0xFF;
  v.g = (c >> 8) & 0xFF;
  v.b = (c >> 16) & 0xFF;
  v.a = static_cast<uint8_t>(std::lround(std::clamp(rt::render::draw_alpha(), 0.0, 1.0) * 255));
  return v;
}

// The outline of a rounded rectangle, corner by corner.
std::vector<rt::render::Vertex> rounded_outline(double x1, double y1, double x2, double y2,
                                                double r) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  r = std::max(0.0, std::min(r, std::min(x2 - x1, y2 - y1) / 2));
  const int seg = 8;
  const double cx[4] = {x2 - r, x1 + r, x1 + r, x2 - r};
  const double cy[4] = {y1 + r, y1 + r, y2 - r, y2 - r};
  std::vector<rt::render::Vertex> out;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= seg; ++i) {
      const double a = (c * 90 + 90.0 * i / seg) * kPi / 180;
      out.push_back(vertex(cx[c] + r * std::cos(a), cy[c] - r * std::sin(a)));
    }
  return out;
}

}  // namespace

void draw_rounded_rect(double x1, double y1, double x2, double y2, double r, bool outline) {
  std::vector<rt::render::Vertex> ring = rounded_outline(x1, y1, x2, y2, r);
  if (outline) {
    ring.push_back(ring.front());
    rt::render::draw_vertices(3, ring.data(), static_cast<int>(ring.size()), -1);
    return;
  }
  std::vector<rt::render::Vertex> fan;
  fan.push_back(vertex((x1 + x2) / 2, (y1 + y2) / 2));
  fan.insert(fan.end(), ring.begin(), ring.end());
  fan.push_back(ring.front());
  rt::render::draw_vertices(6, fan.data(), static_cast<int>(fan.size()), -1);
}

void draw_filled_rect(double x1, double y1, double x2, double y2) {
  rt::render::Vertex v[4] = {vertex(x1, y1), vertex(x2, y1), vertex(x2, y2), vertex(x1, y2)};
  rt::render::draw_vertices(6, v, 4, -1);
}

void draw_image_rect(int tex, double x, double y, double w, double h) {
  if (tex < 0) return;
  const float xs[6] = {0, 1, 1, 1, 0, 0}, ys[6] = {0, 0, 1, 1, 1, 0};
  rt::render::Vertex v[6];
  for (int i = 0; i < 6; ++i) {
    v[i] = vertex(x + xs[i] * w, y + ys[i] * h);
    v[i].u = xs[i];
    v[i].v = ys[i];
  }
  rt::render::draw_vertices(prim_triangle_list, v, 6, tex);
}

void draw_filled_circle(double x, double y, double r) {
  std::vector<rt::render::Vertex> fan{vertex(x, y)};
  const int seg = 32;
  for (int i = 0; i <= seg; ++i) {
    const double a = 2 * kPi * i / seg;
    fan.push_back(vertex(x + r * std::cos(a), y - r * std::sin(a)));
  }
  rt::render::draw_vertices(6, fan.data(), static_cast<int>(fan.size()), -1);
}

void draw_filled_triangle(double x1, double y1, double x2, double y2, double x3, double y3) {
  rt::render::Vertex v[3] = {vertex(x1, y1), vertex(x2, y2), vertex(x3, y3)};
  rt::render::draw_vertices(4, v, 3, -1);
}

void scr_draw_cheat_active_text(const std::string& str_cheat_mode) {
  if (global.cheat_ghost == 0 && global.cheat_invincible == 0) return;
  scr_allow_alpha(1);
  rt::render::TextStyle st;
  st.halign = rt::render::HAlign::centre;
  st.valign = rt::render::VAlign::bottom;
  st.colour = 8701439;
  st.xscale = st.yscale = global.s / 2;
  rt::render::text_draw(fnt_medium(), global.width / 2,
                        global.height - 8 * global.s - global.overscan_v, str_cheat_mode, st);
  scr_allow_alpha(0);
}

void scr_draw_touch_joystick() {
  obj_controller* c = controller();
  const bool held = global.current_mouse != -1;
  if (global.trailer != 0 || global.pause != 0 || global.show_intro != 0 ||
      (c && c->skip_keys != 0) || global.use_touch_joystick != 1 ||
      global.touch_joystick_setting != 1 || global.show_pause_button != 1 ||
      (!held && global.touch_joystick_fade == 0))
    return;
  if (held)
    global.touch_joystick_fade = 1;
  else
    global.touch_joystick_fade = std::max(0.0, global.touch_joystick_fade - 0.03333);
  const double f = global.touch_joystick_fade, s = global.s, x = global.mx, y = global.my;
  scr_allow_alpha(1);
  rt::render::set_draw_alpha(0.5 * f);
  rt::render::set_draw_colour(0);
  draw_filled_circle(x, y, 80 * s);
  rt::render::set_draw_colour(0xFFFFFF);
  draw_filled_triangle(x - 75 * s, y, x - 65 * s, y - 5 * s, x - 65 * s, y + 5 * s);
  draw_filled_triangle(x + 75 * s, y, x + 65 * s, y - 5 * s, x + 65 * s, y + 5 * s);
  draw_filled_triangle(x, y - 75 * s, x - 5 * s, y - 65 * s, x + 5 * s, y - 65 * s);
  draw_filled_triangle(x, y + 75 * s, x - 5 * s, y + 65 * s, x + 5 * s, y + 65 * s);
  rt::render::set_draw_alpha(f);
  const double a = global.md * kPi / 180;
  draw_filled_circle(x + global.ms * std::cos(a), y - global.ms * std::sin(a), 20 * s);
  rt::render::set_draw_alpha(1);
  scr_allow_alpha(0);
}

void scr_disable_show_pause_button() {
  if (global.show_pause_button != 1) return;
  global.show_pause_button = 0;
  scr_open_savefile(save_shared_file);
  ini_write_real2("Misc", "show_pause_button", 0);
  scr_close_savefile(1);
}
