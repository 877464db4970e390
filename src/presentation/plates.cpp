/*
 * Draws flat overlay shapes, a cheat note and a touch joystick. The shape helpers take colour and
 * alpha from the renderer's current draw state, so a caller sets both before each shape. The note
 * and the joystick read shared globals, return early when there is nothing to show, and otherwise
 * draw between scr_allow_alpha(1) and scr_allow_alpha(0). The last routine clears a flag that the
 * joystick also tests and saves it.
 */
#include "presentation/plates.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "engine/save_store.hpp"
#include "presentation/hud.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/shapes.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

rt::render::Paint paint() {
  return {rt::render::draw_colour(), rt::render::draw_alpha()};
}

}  // namespace

void draw_rounded_rect(double x1, double y1, double x2, double y2, double r, bool outline) {
  if (!outline) return rt::render::shape_round_rectangle(x1, y1, x2, y2, r, false, paint());
  // The outline is a thin line strip round the rim, closed on its first point.
  rt::render::RoundRim rim;
  rt::render::round_rectangle_rim(x1, y1, x2, y2, r, rim);
  const rt::render::Paint p = paint();
  // Clamping comes before scaling because a value outside 0 to 255 would wrap in the byte; alpha
  // 0.5 gives 127.5, which rounds to 128.
  const uint8_t alpha = static_cast<uint8_t>(std::lround(std::clamp(p.alpha, 0.0, 1.0) * 255));
  rt::render::Vertex ring[rt::render::RoundRim::points + 1];
  for (int i = 0; i <= rt::render::RoundRim::points; ++i) {
    // The last pass has i equal to the point count, so k wraps to 0 and repeats the first point.
    const int k = i % rt::render::RoundRim::points;
    rt::render::Vertex& v = ring[i];
    v.x = static_cast<float>(rim.xy[k * 2]);
    v.y = static_cast<float>(rim.xy[k * 2 + 1]);
    // Colours keep red in the lowest byte, so 0x0000FF is pure red.
    v.r = p.colour & 0xFF;
    v.g = (p.colour >> 8) & 0xFF;
    v.b = (p.colour >> 16) & 0xFF;
    v.a = alpha;
  }
  rt::render::draw_vertices(3, ring, rt::render::RoundRim::points + 1, -1);
}

void draw_filled_rect(double x1, double y1, double x2, double y2) {
  rt::render::shape_rectangle(x1, y1, x2, y2, false, paint());
}

void draw_image_rect(int tex, double x, double y, double w, double h) {
  if (tex < 0) return;
  rt::render::image_draw_stretched(tex, x, y, w, h, paint());
}

void draw_filled_circle(double x, double y, double r) {
  rt::render::shape_circle(x, y, r, false, paint());
}

void draw_filled_triangle(double x1, double y1, double x2, double y2, double x3, double y3) {
  rt::render::shape_triangle(x1, y1, x2, y2, x3, y3, false, paint());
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
  // Returning here also leaves the fade as it is, so a fade cut short by a pause carries on from
  // the same value.
  if (global.trailer != 0 || global.pause != 0 || global.show_intro != 0 ||
      (c && c->skip_keys != 0) || global.use_touch_joystick != 1 ||
      global.touch_joystick_setting != 1 || global.show_pause_button != 1 ||
      (!held && global.touch_joystick_fade == 0))
    return;
  // The fade drops once per call, not by elapsed time: from 1, thirty calls leave 0.0001 and the
  // next is clamped to exactly 0, which the test above needs to stop drawing.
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
  // The angle is in degrees, counterclockwise on screen. Since y grows downward the sine is
  // subtracted: 90 puts the knob straight above the centre, global.ms away.
  const double a = global.md * kPi / 180;
  draw_filled_circle(x + global.ms * std::cos(a), y - global.ms * std::sin(a), 20 * s);
  rt::render::set_draw_alpha(1);
  scr_allow_alpha(0);
}

void scr_disable_show_pause_button() {
  // Leaving when the flag is already clear keeps repeated calls from rewriting the save file.
  if (global.show_pause_button != 1) return;
  global.show_pause_button = 0;
  scr_open_savefile(save_shared_file);
  ini_write_real2("Misc", "show_pause_button", 0);
  scr_close_savefile(1);
}
