// The promo trailer's part of the HUD: the captions fading in over its first
// room, and the title, the maker's logo and the credit line of its closing
// room.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/controller.hpp"
#include "core/start_tables.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "engine/texts.hpp"
#include "presentation/hud.hpp"
#include "presentation/plates.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"

namespace r = rt::render;

namespace {

// A missing controller counts as not being in the first room; the same holds for the last-room
// test.
bool trailer_first_room() {
  const obj_controller* c = controller();
  return global.trailer == 1 && c && c->trailer_room == 0;
}

// Room numbers start at 0, so the last of five rooms is number 4. With a single room, this and the
// first-room test both hold.
bool trailer_last_room() {
  const obj_controller* c = controller();
  return global.trailer == 1 && c && c->trailer_room + 1 == c->trailer_total_rooms;
}

// The caption's progress is counted in tenths.
long tenths(double v) {
  // Rounding to a whole number lets the remainder and equality tests below work despite binary
  // fractions such as 0.1.
  return std::lround(v * 10);
}

}  // namespace

void hud_trailer_step(obj_hud& self) {
  if (trailer_first_room()) {
    const long t = tenths(self.trailer_text_step);
    // Progress rests at whole values and moves by a tenth per step in between. Once the alarm sets
    // 0.1, nine steps bring it to 1.0, where it waits for the next push to 1.1.
    if (t % 10 != 0) self.trailer_text_step = (t + 1) / 10.0;
  }
  if (trailer_last_room()) {
    // From full opacity the fade-out takes 13 steps: twelve leave 0.04, and the next falls below
    // 0.01. The logo is swapped at that point, when the old one can no longer be seen, and the
    // rise begins on the following step.
    if (self.fade == 1) {
      self.image_alpha -= 0.08;
      if (self.image_alpha < 0.01) {
        self.fade_in = 1;
        self.current_logo = bck_company;
        self.fade = 0;
        if (global.audio_volume > 0) audio_play_sound_2(snd_company, 1, false);
      }
    } else if (self.fade_in == 1) {
      self.image_alpha += 0.08;
      if (self.image_alpha >= 1) {
        // Steps of 0.08 can overshoot, so the value is pinned to 1 before the fade ends.
        self.image_alpha = 1;
        self.fade_in = 0;
      }
    }
  }
}

namespace {

// The closing room: the title over its banner, then the maker's logo and
// the credit line.
void draw_trailer_logos(obj_hud& self) {
  const double w = global.width, h = global.height, s = global.s;
  // Sizing from the shorter side keeps the square images on screen in both orientations.
  const double u = w >= h ? h : w;
  const bool title = self.current_logo == bck_title;
  const double side = u * (title ? 0.75 : 0.4);
  const double lx = (w - side) / 2;
  if (title) {
    // The banner is about half the title's width and three times as wide as it is high. On a 1280
    // by 720 view the title's side is 540 and the banner is about 270 by 90, with its top near
    // 598.
    const double bw = 1.5 * 0.333 * side, bh = 1.5 * 0.111 * side;
    draw_image_rect(background_texture("bck_trailer_banner"), (w - bw) / 2, (h - side) / 2 + 0.94 * side,
                    bw, bh);
    draw_image_rect(background_texture("bck_title"), lx, (h - side) / 2 - 0.111 * side, side, side);
  } else {
    // In landscape the logo is lifted by 50 units, further from the credit line at the bottom.
    const double top = (h - side) / 2 - (w >= h ? 50 * s : 0);
    draw_image_rect(background_texture("bck_company"), lx, top, side, side);
    r::TextStyle st;
    st.halign = r::HAlign::centre;
    st.valign = r::VAlign::bottom;
    st.xscale = st.yscale = s / 2;
    st.colour = 0xFFFFFF;
    st.alpha = r::draw_alpha();
    r::text_draw(fnt_medium(), w / 2, h - 8 * s - global.overscan_v, self.str_trailer_info, st);
  }
}

// The first room: three caption layers, the later two fading in.
void draw_trailer_captions(const obj_hud& self) {
  const double w = global.width, h = global.height, s = global.s;
  const std::string base =
      global.is_spanish == 1 ? "spr_trailer_subtitles_spanish_" : "spr_trailer_subtitles_";
  const double step = tenths(self.trailer_text_step) / 10.0;
  // The first layer is fully opaque from the start. At progress 1.4, the second is opaque too and
  // the third has an alpha of 0.4.
  for (int f = 0; f < 3; ++f) {
    double alpha = 1;
    if (f == 1) {
      if (step <= 0) continue;
      alpha = std::min(step, 1.0);
    } else if (f == 2) {
      if (step <= 1) continue;
      alpha = std::min(step - 1, 1.0);
    }
    const int tex = background_texture(base + std::to_string(f));
    // A layer without a texture is skipped and the others still draw.
    if (tex < 0) continue;
    // Drawn about the image's middle.
    const double k = s / 1.75;
    const double iw = r::texture_width(tex) * k, ih = r::texture_height(tex) * k;
    r::set_draw_alpha(alpha);
    draw_image_rect(tex, w / 2 - iw / 2, h / 2 + 130 * s - ih / 2, iw, ih);
  }
}

}  // namespace

std::string hud_trailer_info(bool spanish) {
  if (spanish)
    return "\xc2\xa9 2020 Wren Hallowell. Todos los derechos reservados.#M\xc3\xbasica: "
           "\"Pobbel on the Run\" de Mottlepuff Studio, bajo licencia Creative Commons: By "
           "Attribution 4.0";
  return "\xc2\xa9 2020 Wren Hallowell. All rights reserved.#Music: \"Pobbel on the Run\" by "
         "Mottlepuff Studio, licensed under Creative Commons: By Attribution 4.0";
}

bool scr_draw_trailer_hud(obj_hud& self) {
  const bool ending = global.trailer == 1 && rt::room() == rm_trailer_ending;
  const bool first = trailer_first_room();
  // Leaves before touching any draw state, so the usual display carries on with what its caller
  // set up.
  if (!ending && !first) return false;
  d3d_set_lighting_2(0);
  r::transform_identity();
  scr_allow_alpha(1);
  r::set_draw_colour(0xFFFFFF);
  if (ending) {
    r::set_draw_alpha(self.image_alpha);
    draw_trailer_logos(self);
  } else {
    draw_trailer_captions(self);
  }
  r::set_draw_alpha(1);
  scr_allow_alpha(0);
  // Undoes the light that the HUD's draw enabled, since that draw returns as soon as this reports
  // true.
  r::light_enable(1, false);
  d3d_set_lighting_2(1);
  return true;
}

void hud_trailer_room_start(obj_hud& self) {
  if (trailer_first_room()) {
    self.alarm[1] = 90;
    self.trailer_text_step = 0;
  }
  if (trailer_last_room()) {
    self.fade_in = 0;
    self.fade = 0;
    self.current_logo = bck_title;
    // The title stays for 180 steps before the alarm starts its fade.
    self.alarm[2] = 180;
  }
  if (rt::room() == rm_trailer_ending) self.str_trailer_info = hud_trailer_info(global.is_spanish == 1);
}

void obj_hud::alarm_1() {
  if (global.trailer != 1) return;
  // The first alarm starts the second caption and rearms; the next starts the third and ends the
  // chain. An alarm arriving in mid-fade would match neither case, so the 80 steps must outlast
  // the nine that the fade needs.
  if (tenths(trailer_text_step) == 0) {
    alarm[1] = 80;
    trailer_text_step = 0.1;
  } else if (tenths(trailer_text_step) == 10) {
    trailer_text_step = 1.1;
  }
}

void obj_hud::alarm_2() {
  // Only raises the flag; the step code carries out the fade and the change of logo.
  fade = 1;
}
