/*
 * Draws a controller's card: the body text, a title and up to three buttons, faded by the card's
 * pause_fade. The pause type picks the wording and rewrites the global resume, restart and exit
 * flags. Those flags then decide which buttons are drawn and how far the remaining ones move down.
 * The title is built separately from the same type and the level. Blending is switched on at the
 * start, and the draw colour, alpha and blending are reset at the end.
 */
#include "presentation/cards_draw.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "engine/texts.hpp"
#include "presentation/hud.hpp"
#include "presentation/plates.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"

namespace {

// Colours are packed with red in the low byte: 16774559 is 0xFFF59F, so blue 255, green 245 and
// red 159, which reads as cyan.
constexpr uint32_t kTop = 16774559;       // light cyan
constexpr uint32_t kMiddle = 8701439;     // light orange
constexpr uint32_t kBottom = 8714751;     // light yellow
constexpr uint32_t kTitle = 10674615;     // light green
constexpr uint32_t kTitleOver = 8684799;  // light red

std::string num(double v) {
  return number_text(v);
}

}  // namespace

std::string_view card_title(const obj_controller& c) {
  const bool es = global.is_spanish == lang_spanish;
  const double level = c.level;
  // "W1:L2 Finished" and the like, made here each frame the card shows.
  static char made[64];
  // Seven levels make a world. Level 7 gives ceil(1) = 1 and fmod(6, 7) + 1 = 7, so W1:L7; level 8
  // gives W2:L1.
  auto level_title = [&](const char* before, bool es_form, const char* after) {
    const double world = std::ceil(level / 7);
    const double number = std::fmod(level - 1, 7) + 1;
    const int n = std::snprintf(made, sizeof made, "%s%s%s:%s%s%s", before, es_form ? "M" : "W",
                                num(world).c_str(), es_form ? "N" : "L", num(number).c_str(), after);
    // snprintf returns the length it wanted, which can exceed the buffer, or a negative number on
    // failure. The clamp to 0..63 keeps the view inside the buffer.
    return std::string_view(made, static_cast<std::size_t>(std::clamp(n, 0, int(sizeof made) - 1)));
  };
  switch (static_cast<int>(c.pause_type)) {
    case 0:
      return es ? "Pausa" : "Game Paused";
    case 1:
      return es ? "Juego terminado" : "Game Over";
    case 2:
      // Level 0 has no world or number and would come out as world 0, number 0, so it gets a plain
      // title.
      if (level == 0) return es ? "Nivel acabado" : "Finished";
      return es ? level_title("", true, " Acabado") : level_title("", false, " Finished");
    case 3:
      if (level == 0) return "Tutorial";
      if (level == level_bonus_area) return es ? "\xc3\x81rea de extras" : "Bonus Area";
      return es ? level_title("Nivel: ", true, "") : level_title("", false, " Start");
    default:
      return global.message_title;
  }
}

void scr_draw_card(obj_controller& c) {
  if (c.is_controller_not_hud != 1) return;
  const bool es = global.is_spanish == lang_spanish;
  const double w = global.width, h = global.height, s = global.s, oh = global.overscan_h;
  const int type = static_cast<int>(c.pause_type);
  scr_allow_alpha(1);
  // The flags are set afresh on every draw, so a case need only clear what it hides and nothing
  // carries over from the previous card.
  global.display_resume = global.display_restart = global.display_exit = 1;
  std::string str_resume = es ? "Reanudar" : "Resume";
  std::string str_exit = es ? "Salir" : "Exit Level";
  std::string str_restart;
  uint32_t title_colour = kTitle;
  const double fade = c.pause_fade;
  rt::render::set_draw_alpha(fade);

  rt::render::TextStyle body;
  body.halign = rt::render::HAlign::centre;
  body.colour = kTop;
  body.alpha = fade;
  body.sep = 37;
  body.xscale = body.yscale = 0.9 * s;

  switch (type) {
    case 0:
      str_restart = es ? "Reiniciar" : "Restart";
      break;
    case 1:
      rt::render::set_draw_colour(0);
      rt::render::set_draw_alpha(1);
      draw_filled_rect(-1, -1, w + 1, h + 1);
      rt::render::set_draw_alpha(fade);
      str_restart = es ? "Reintentar" : "Retry";
      global.display_resume = 0;
      title_colour = kTitleOver;
      break;
    case 2:
      str_restart = es ? "Repetir" : "Replay";
      // The top button takes over the exit wording here and the exit slot is hidden, but the
      // button still counts as number 1 for selection.
      str_resume = str_exit;
      global.display_exit = 0;
      break;
    case 3: {
      global.display_restart = 0;
      str_resume = es ? "Empezar" : "Start";
      body.width = w / (0.9 * s) - 20 * s;
      static std::string hazards;  // kept, so the card takes no memory each frame
      hazards.assign(es ? "Peligros: " : "Hazard Count: ");
      hazards += num(c.hazard_count);
      rt::render::text_draw(fnt_medium(), w / 2, h / 2 - 30 * s, hazards, body);
      break;
    }
    case 4:
      str_resume = global.message_button;
      global.display_restart = global.display_exit = 0;
      body.valign = rt::render::VAlign::middle;
      body.width = (w - 2 * oh) / s - 4;
      rt::render::text_draw(fnt_medium(), w / 2, h / 2, global.message_text, body);
      break;
    case 5:
      str_resume = global.message_button;
      str_restart = c.message_button_2;
      global.display_exit = 0;
      body.valign = rt::render::VAlign::middle;
      body.width = (w - 2 * oh) / s - 4;
      body.xscale = body.yscale = s;
      rt::render::text_draw(fnt_medium(), w / 2, h / 2 - 60 * s, global.message_text, body);
      break;
    default:
      break;
  }

  // Shown slots sink to the bottom place.
  const double exit_up = 0;
  // The slots are 55 units apart, and a positive shift moves a button down the screen. With
  // restart and exit both hidden, resume shifts by 110, from -30 to 80, which is the exit slot's
  // place. A hidden resume leaves the others where they are.
  const double restart_up = global.display_exit == 0 ? 55 : 0;
  const double resume_up = 55 * ((global.display_restart == 0) + (global.display_exit == 0));

  rt::render::TextStyle title;
  title.halign = rt::render::HAlign::centre;
  title.colour = title_colour;
  title.alpha = fade;
  title.xscale = title.yscale = s;
  rt::render::text_draw(fnt_hud(), w / 2, h / 2 - 140 * s, card_title(c), title);

  struct Slot {
    int btn;
    double shown;
    double y1, y2, shift;
    uint32_t colour;
    // A reference to one of the strings above, so those must outlive the slot table.
    const std::string& text;
  };
  const Slot slots[3] = {
      {1, global.display_resume, h / 2 - 30 * s, h / 2 + 20 * s, resume_up, kTop, str_resume},
      {2, global.display_restart, h / 2 + 25 * s, h / 2 + 75 * s, restart_up, kMiddle, str_restart},
      {3, global.display_exit, h / 2 + 80 * s, h / 2 + 130 * s, exit_up, kBottom, str_exit},
  };
  for (const Slot& sl : slots) {
    if (sl.shown != 1) continue;
    const double y1 = sl.y1 + sl.shift * s, y2 = sl.y2 + sl.shift * s;
    const bool selected = c.selected_btn == sl.btn;
    rt::render::set_draw_colour(sl.colour);
    rt::render::set_draw_alpha(fade);
    // The selected button is filled and its text is black; the others are outlines with text in
    // their own colour.
    draw_rounded_rect(w / 2 - 85 * s, y1, w / 2 + 85 * s, y2, 16 * s, !selected);
    rt::render::TextStyle bt;
    bt.halign = rt::render::HAlign::centre;
    bt.colour = selected ? 0 : sl.colour;
    bt.alpha = fade;
    bt.xscale = bt.yscale = s;
    rt::render::text_draw(fnt_medium(), w / 2, y1, sl.text, bt);
  }
  rt::render::set_draw_colour(0xFFFFFF);
  rt::render::set_draw_alpha(1);
  scr_allow_alpha(0);
}
