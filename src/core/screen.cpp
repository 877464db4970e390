// The screen check, the camera above the dog and the controller's draw passes.
#include <algorithm>
#include <cmath>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "core/start_tables.hpp"
#include "core/trailer.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "engine/render_state.hpp"
#include "engine/save_store.hpp"
#include "presentation/cards_draw.hpp"
#include "presentation/hud.hpp"
#include "presentation/plates.hpp"
#include "runtime/input/input.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/shapes.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;
double dtan(double deg) {
  return std::tan(deg * kPi / 180);
}
double datan(double v) {
  return std::atan(v) * 180 / kPi;
}

// Shared by the controller and the start-up object. The parts under "requires" are compiled only
// for a type that has screen_was_resized.
template <class Self>
void screen_check(Self& self, double from_step, bool* surface) {
  int ww = rt::input::window_width(), wh = rt::input::window_height();
  const double mx = rt::input::mouse_x(), my = rt::input::mouse_y();
  // A minimised or zero-sized window keeps the last logical screen.
  if (ww <= 0 || wh <= 0) return;
  // With the size unchanged, only the pointer is watched: movement on both axes since the last
  // check brings the pause button back and saves that setting.
  if (ww == self.width_old && wh == self.height_old) {
    if constexpr (requires { self.screen_was_resized; }) {
      if (from_step == 1 && rt::room() != rm_intro && self.screen_was_resized == 0 &&
          mx != self.old_mouse_x && my != self.old_mouse_y && global.show_pause_button == 0) {
        global.show_pause_button = 1;
        scr_open_savefile(save_shared_file);
        ini_write_real2("Misc", "show_pause_button", 1);
        scr_close_savefile(1);
      }
      self.old_mouse_x = mx;
      self.old_mouse_y = my;
      // A resize seen from the step sets this to 1, and the next unchanged check only counts it
      // down. That check also stores fresh pointer coordinates, so a jump caused by the resize is
      // not taken for a mouse movement.
      if (self.screen_was_resized > 0) self.screen_was_resized -= 1;
    }
    return;
  }
  self.width_old = ww;
  self.height_old = wh;
  if constexpr (requires { self.screen_was_resized; }) {
    if (from_step == 1 && self.screen_was_resized == 0) self.screen_was_resized = 1;
  }
  // The longer side is cut to 2.1 times the shorter, then both are scaled up until the shorter is
  // at least 480. A 400 by 1000 window becomes 400 by 840, then 480 by 1008; one of 640 by 360
  // becomes about 853.3 by 480.
  double width = ww, height = wh;
  const double w = width / height;
  bool on = rt::platform().kind == rt::PlatformKind::macos;
  if (height / width > 2.1) {
    height = width * 2.1;
    on = true;
  } else if (width / height > 2.1) {
    width = height * 2.1;
    on = true;
  }
  if (width < 480 && w <= 1) {
    height = height / width * 480;
    width = 480;
  }
  if (height < 480 && w > 1) {
    width = width / height * 480;
    height = 480;
  }
  // The world image is used on macOS and wherever the aspect was cut; the caller gets the same
  // flag that enables it below, so that overlay_begin knows whether to draw it.
  if (surface) *surface = on;
  // The logical screen keeps its fraction (its aspect is the window's); the
  // pictures it is drawn into are whole pixels.
  global.width = std::max(1.0, width);
  global.height = std::max(1.0, height);
  const int pw = std::max(1, static_cast<int>(std::lround(global.width)));
  const int ph = std::max(1, static_cast<int>(std::lround(global.height)));
  rt::input::set_overlay_size(global.width, global.height);
  rt::render::set_screen_size(pw, ph);
  rt::render::world_image_enable(on);
  if (on) rt::render::world_image_resize(pw, ph);
  // The scale for everything drawn over the world: 1 when the shorter side is 720.
  global.s = std::min(global.width, global.height) / 720;
  global.ratio = global.width / global.height;
  if constexpr (requires { self.screen_was_resized; }) {
    self.old_mouse_x = mx;
    self.old_mouse_y = my;
  }
}

}  // namespace

void scr_screen_size(obj_controller& self, double from_step) {
  screen_check(self, from_step, &self.application_surface);
}

void scr_screen_size(obj_game_startup& self, double from_step) {
  bool surface = false;
  screen_check(self, from_step, &surface);
  // The start-up object may run without a controller, so the flag is handed over only if one
  // exists.
  if (obj_controller* c = controller()) c->application_surface = surface;
}

double camera_fov_h(double ratio) {
  return 2 * datan(dtan(30) * (1 / 2.1 + (ratio - 1 / 2.1) / 3));
}
// The ratio divides the tangent of the half angle, not the angle itself, so both angles describe
// the same view.
double camera_fov_v(double fov_h, double ratio) {
  return 2 * datan(dtan(fov_h / 2) / ratio);
}

void obj_controller::pre_draw() {
  d3d_set_lighting_2(1);
}

void obj_controller::draw() {
  if (rt::room() == rm_intro) return;
  fov_h = camera_fov_h(global.ratio);
  fov_v = camera_fov_v(fov_h, global.ratio);
  double x = 0, y = 0;
  if (obj_player* p = rt::instance_find<obj_player>(0)) {
    x = p->x;
    y = p->y;
  }
  // The camera looks down from 512 plus the zoom, with smaller y towards the top of the screen.
  // The far plane moves with the zoom and so stays just below the ground; room_has_holes pushes it
  // deeper.
  rt::render::set_projection_perspective(x, y, 512 + global.zoom_out, x, y - 1, 0, 0, -1, 0, fov_v,
                                         global.ratio, 1, 520 + room_has_holes + global.zoom_out);
}

void obj_controller::post_draw() {
  rt::render::transform_identity();
}

void obj_controller::overlay_begin() {
  d3d_set_lighting_2(0);
  rt::render::set_projection_ortho(0, 0, global.width, global.height, 0);
  const int world = rt::render::world_image_texture();
  // The image has whole-pixel sides, so it is stretched over the logical screen, whose sides may
  // be fractions.
  if (application_surface && world >= 0) {
    rt::render::image_draw_stretched(world, 0, 0, global.width, global.height, {0xFFFFFF, 1});
  }
}

void obj_controller::overlay() {
  if (global.pause != 1) return;
  const double w = global.width, h = global.height, s = global.s;
  scr_draw_black_back_start();
  rt::render::set_draw_alpha(pause_fade * 0.5);
  if (pause_type != pause_message) {
    scr_draw_black_back(w / 2 - 270 * s, h / 2 - 150 * s, w / 2 + 270 * s, h / 2 + 150 * s, 32);
  } else {
    // The wrap width and both text widths are in unscaled units; only the finished panel width is
    // multiplied by s. At s = 1, a text 400 wide under a shorter title gives 360 + 32 = 392.
    const double wrap = w / s - 2 * global.overscan_h / s - 4;
    const double t = rt::render::text_width(fnt_hud(), global.message_title);
    const double m = rt::render::text_width(fnt_medium(), global.message_text, 37, wrap);
    const double pw = (std::max(t, std::min(wrap * 0.9, m * 0.9)) + 32) * s;
    scr_draw_black_back(w / 2 - pw / 2, h / 2 - 150 * s, w / 2 + pw / 2, h / 2 + 150 * s, 32);
  }
  scr_draw_black_back_end();
  scr_draw_card(*this);
}

namespace {
bool hides_system_pointer() {
  auto k = rt::platform().kind;
  if (rt::platform_is_desktop()) return true;
  return (k == rt::PlatformKind::win8 || k == rt::PlatformKind::uwp) && !device_has_touchscreen();
}
}  // namespace

void obj_controller::overlay_end() {
  scr_trailer_draw_fade(*this);
  if (hides_system_pointer()) {
    // The game's own pointer needs a loaded image; before load_texture_table has run, the handle
    // is -1 and nothing is drawn.
    if (global.show_pause_button == 1 && global.trailer == 0 && bck_cursor_texture() >= 0) {
      const double s = global.s;
      const double px = device_mouse_x_to_gui_2(0), py = device_mouse_y_to_gui_2(0);
      scr_allow_alpha(1);
      rt::render::image_draw_stretched(bck_cursor_texture(), px - 3 * s, py - 1.5 * s, 42 * s,
                                       48 * s, {0xFFFFFF, 1});
      scr_allow_alpha(0);
    }
  } else if (global.show_pause_button != old_show_cursor) {
    // Where the system pointer is used, the window is told only when the setting changes, not in
    // every frame.
    old_show_cursor = global.show_pause_button;
    window_set_show_cursor(global.show_pause_button == 1);
  }
  global.fog_is_enabled = 1;
  // Undoes the lighting switch of overlay_begin, so the two must stay paired.
  d3d_set_lighting_2(1);
}
