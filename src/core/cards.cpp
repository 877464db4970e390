/*
 * Opens and closes the cards that stop the game (pause menu, level start, game over, language,
 * messages) and turns keys, pointer and gamepads into choices on them. Both directions go through
 * scr_go_back: with global.pause at 0 it opens a card or leaves a menu room, and at 1 it closes
 * the card and carries out the selected button. Callers set pause_type before opening, since it
 * decides the first selection and which sounds stop. Each step, scr_card_controls offers input
 * first to the keys that work everywhere, then to the card once it has faded in. The hit test and
 * the selection walk both read the three global display flags.
 */
#include "core/cards.hpp"

#include <cmath>
#include <initializer_list>

#include "core/controller.hpp"
#include "core/core_services.hpp"
#include "core/gamepad_layouts.hpp"
#include "core/trailer.hpp"
#include "engine/android_extension.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "engine/save_store.hpp"
#include "presentation/plates.hpp"
#include "runtime/device.hpp"
#include "runtime/input/input.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/platform.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "world/fire.hpp"

namespace {

bool any_released(std::initializer_list<int> keys) {
  for (int k : keys)
    if (keyboard_check_released_2(-1, k)) return true;
  return false;
}

// The steering keys double as the selection keys.
bool up_or_down_pressed() {
  return keys_pressed(keys_up) || keys_pressed(keys_down);
}
// Acts on the release, so a held key counts once. The codes differ between Android and the other
// platforms, so the list is picked at run time.
bool back_released() {
  return rt::platform_is_android() ? any_released({67, 8, 111}) : any_released({8, 27});
}
// Space or Enter among the pause keys.
bool pause_space_enter_released() {
  return rt::platform_is_android() ? any_released({62, 66}) : any_released({32, 13});
}
bool pause_other_released() {
  return rt::platform_is_android() ? any_released({44, 41, 121, 77}) : any_released({80, 77, 19});
}

// Calls a user event on every instance of a type the world entities define.
void each_of(const char* type_name, const std::function<void(rt::Entity&)>& f) {
  // A name with no registered type gives null, and then nothing is called.
  if (const rt::TypeInfo* t = rt::type_by_name(type_name)) rt::world().each(t, f);
}

// Numbers outside 1 to 3 count as not shown, so callers may pass a number that stands for no
// button.
bool shown(int btn) {
  switch (btn) {
    case 1:
      return global.display_resume == 1;
    case 2:
      return global.display_restart == 1;
    case 3:
      return global.display_exit == 1;
    default:
      return false;
  }
}

// The place (1 top, 2 middle, 3 bottom) that a shown button takes: shown
// buttons sink to the bottom.
int place_of(int btn) {
  // Counts the hidden buttons further down. With only button 2 hidden, button 1 moves to place 2
  // and button 3 stays at 3; with 2 and 3 both hidden, button 1 lands at place 3.
  int below_hidden = 0;
  for (int b = btn + 1; b <= 3; ++b)
    if (!shown(b)) ++below_hidden;
  return btn + below_hidden;
}

void exit_level() {
  int r = rt::room();
  room_goto_2(r == rm_demo_menu || r == rm_trailer_ending ? rm_settings : rm_level_select);
}

}  // namespace

// Tests three boxes, 170 wide and 50 high with gaps of 5, scaled by global.s around the screen
// centre. Edges are exclusive, and a point in a gap gives 0. At scale 1, a point 50 below the
// centre is in place 2.
int card_button_at(double px, double py) {
  const double s = global.s, cx = global.width / 2, cy = global.height / 2;
  if (!(px > cx - 85 * s && px < cx + 85 * s)) return 0;
  int place = 0;
  if (py > cy - 30 * s && py < cy + 20 * s)
    place = 1;
  else if (py > cy + 25 * s && py < cy + 75 * s)
    place = 2;
  else if (py > cy + 80 * s && py < cy + 130 * s)
    place = 3;
  if (place == 0) return 0;
  // Turns the place back into a button. With button 2 hidden, place 2 gives button 1, and place 1
  // gives 0 because nothing is drawn that high.
  for (int b = 1; b <= 3; ++b)
    if (shown(b) && place_of(b) == place) return b;
  return 0;
}

// Collects the shown buttons in order and steps through them with wrap-around. With none shown the
// selection comes back unchanged.
double card_walk(double selected, int dir) {
  int order[3], n = 0;
  for (int b = 1; b <= 3; ++b)
    if (shown(b)) order[n++] = b;
  if (n == 0) return selected;
  // Back can be the selection while no language is chosen, but it isn't one of the three buttons,
  // so its two ways out are spelled out here.
  if (selected == pause_btn_back && global.is_spanish == lang_unset)
    return dir > 0 ? pause_btn_none : order[0];
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (order[i] == selected) at = i;
  // A selection that isn't a shown button enters the walk at the topmost one, whichever way the
  // step goes.
  if (at < 0) return order[0];
  // Adding n - 1 steps back by one without going negative. With buttons 1 and 3 shown, up from
  // button 1 gives (0 + 1) % 2 = 1, which is button 3.
  return order[(at + (dir > 0 ? 1 : n - 1)) % n];
}

// ---- the way back ---------------------------------------------------------------

void scr_go_back(double confirm) {
  // The order of the tests below matters: the trailer first, then quitting from the profile
  // select, then the menu rooms, and only then a card. confirm is read on the profile select
  // alone.
  obj_controller* c = controller();
  if (!c) return;
  const int r = rt::room();
  if (global.trailer == 1) {
    // A game over is ignored; every other request ends the trailer.
    if (c->pause_type == pause_game_over) return;
    scr_exit_trailer();
    return;
  }
  // A plain back request quits from here, even over the language prompt. A confirm of 1 passes by,
  // so that picking a language closes the prompt and doesn't end the game.
  if (r == rm_profile_select && confirm == 0 &&
      (global.pause == 0 || global.is_spanish == lang_unset)) {
    if (device_can_quit_game())
      rt::game_end();
    else
      global.dont_play_button_sound = 1;
    return;
  }
  if (global.pause == 0 && global.display_fact == 0 &&
      (r == rm_level_select || r == rm_about || r == rm_delete_profile)) {
    room_goto_2(rm_profile_select);
    return;
  }
  if (r == rm_stats || r == rm_settings || r == rm_facts || r == rm_challenges) {
    room_goto_2(rm_level_select);
    return;
  }
  if (global.pause == 0) {
    // The room is being left: no card for it.
    if (rt::room_pending() >= 0) return;
    each_of("obj_tutorial", [](rt::Entity& e) { e.visible = false; });
    // global.pause isn't set here. The controller's alarm raises it, so until that runs the rest
    // of the code still sees a running game.
    c->alarm[alarm_pause_latch] = 1;
    // In pointer mode no button starts highlighted. Otherwise Resume does, or Restart after a game
    // over.
    if (global.show_pause_button == 1)
      c->selected_btn = pause_btn_none;
    else
      c->selected_btn = c->pause_type == pause_game_over ? pause_btn_restart : pause_btn_resume;
    // A stick already pushed when the card opens must return to the centre before it can move the
    // selection.
    for (int slot = 0; slot < global.gamepad_devices && slot < joy_slots; ++slot)
      c->joy_was_reset[slot][0] = 0;
    // The fire sound is stopped, not paused, so the handles held by the pipes are dropped with it.
    // Closing the card runs user event 0 on the pipes.
    audio_stop_sound_2(snd_fire);
    rt::with<obj_fire_pipe>([](obj_fire_pipe& p) { p.my_sound = -1; });
    // The pause menu silences everything. Other cards pause just these four sounds and let the
    // rest play on.
    if (c->pause_type == pause_menu) {
      audio_pause_all_2();
    } else {
      for (int snd : {snd_spike_ball, snd_car, snd_wind_mill, snd_bomb_fuse})
        audio_pause_sound_2(snd);
    }
    return;
  }
  // The language prompt can't be closed without a choice: anything but button 1 or 2 leaves it
  // open and the game paused.
  if (c->pause_type == pause_language_prompt && c->selected_btn != 1 && c->selected_btn != 2)
    return;
  // Closing first undoes what the pause did, before any branch below asks for a room change.
  rt::instance_activate_all();
  rt::phys::world().set_paused(false);
  global.pause = 0;
  global.display_fact = 0;
  const double t = c->pause_type, sel = c->selected_btn;
  // Resume on the menu card, and a message card with any selection, match no action below and
  // simply close.
  if (t == pause_menu) {
    if (sel == pause_btn_restart)
      room_restart_2();
    else if (sel == pause_btn_exit)
      exit_level();
  } else if (t == pause_level_start) {
    if (sel == pause_btn_exit)
      exit_level();
    else
      c->pause_type = pause_menu;
  } else if (t == pause_level_finished) {
    if (sel == pause_btn_restart)
      room_restart_2();
    else
      room_goto_2(rm_level_select);
  } else if (t == pause_game_over) {
    // Only Exit leaves. Any other selection, none included, restarts the room. The finished card
    // above is the reverse: only Restart stays.
    if (sel == pause_btn_exit)
      room_goto_2(rm_level_select);
    else
      room_restart_2();
  } else if (t == pause_language_prompt) {
    // The guard above lets only 1 or 2 through, so anything but 1 means Spanish. The language is
    // set before the facts are loaded and the room restarts, so both happen under the new choice.
    global.is_spanish = sel == 1 ? lang_english : lang_spanish;
    if (rt::platform_is_android()) android_set_language(global.is_spanish);
    core_services().load_random_facts();
    scr_open_savefile(save_shared_file);
    ini_write_real2("Misc", "lang", global.is_spanish);
    scr_close_savefile(1);
    room_restart_2();
  }
  audio_resume_all_2();
  each_of("obj_fire_pipe", [](rt::Entity& e) { e.event_user(0); });
  each_of("obj_fan", [](rt::Entity& e) { e.event_user(0); });
  // Brings back the tutorials that were hidden on opening.
  each_of("obj_tutorial", [](rt::Entity& e) { e.visible = true; });
}

void scr_gameover(double bark) {
  obj_controller* ctl = controller();
  // Once per run, and never for a room that is being left.
  if (ctl && (ctl->run_lost == 1 || rt::room_pending() >= 0)) return;
  // Set before the card opens, so a second hit in the same run does nothing. The controller clears
  // it at the next room start.
  if (ctl) ctl->run_lost = 1;
  // Picks one of four barks by adding a random offset to snd_bark_1, so the four sound ids must
  // stay consecutive.
  if (bark == 1 && global.audio_volume > 0)
    audio_play_sound_2(snd_bark_1 + static_cast<int>(rt::irandom_below(4)), 1, false);
  if (obj_controller* c = controller()) {
    // The type goes in first: scr_go_back uses it to preselect Restart, and to ignore the request
    // during a trailer.
    c->pause_type = pause_game_over;
    scr_go_back(0);
  }
}

// ---- the controls -------------------------------------------------------------

namespace {

void close_fact() {
  // Cleared before scr_go_back, which won't leave the about or delete-profile room while a fact is
  // up.
  global.display_fact = 0;
  scr_go_back(0);
  scr_play_button_sound();
}

// Outside a card (and on it for Back and the pause keys).
void control_keys(obj_controller& c) {
  // Back and the pause keys don't answer a game over; only the card's own controls do.
  if (global.pause == 1 && c.pause_type == pause_game_over) return;
  const int r = rt::room();
  if (back_released()) {
    global.gp = gp_keyboard;
    // The type is chosen only when nothing is open. An open card must keep its own, or it would
    // close with the wrong effect.
    if (global.pause == 0) c.pause_type = pause_menu;
    if (global.display_fact != 0) {
      close_fact();
    } else {
      // Back on a card means Resume, whatever was highlighted. When a card is being opened
      // instead, scr_go_back replaces this selection.
      c.selected_btn = r == rm_profile_select ? pause_btn_back : pause_btn_resume;
      scr_go_back(0);
      scr_play_button_sound();
    }
    return;
  }
  const bool space_enter = pause_space_enter_released();
  const bool other = pause_other_released();
  if (space_enter || other) {
    global.gp = gp_keyboard;
    if (global.pause == 0) c.pause_type = pause_menu;
    if (global.display_fact != 0) {
      close_fact();
    } else if (c.is_menu == 0) {
      // In a level, the other pause keys open a card or resume from it. Space and Enter never open
      // one; they carry out the current selection of an open card.
      if (other) {
        c.selected_btn = pause_btn_resume;
        scr_go_back(0);
        scr_play_button_sound();
      } else if (global.pause == 1) {
        scr_go_back(0);
        scr_play_button_sound();
      }
    }
    return;
  }
  // With a card open the pads belong to card_pads, so one release isn't handled in both places.
  if (!gamepad_is_supported_2() || global.pause == 1 || r == rm_profile_select) return;
  for (int slot = 0; slot < global.gamepad_devices && slot < joy_slots; ++slot) {
    const bool menu = c.is_menu == 1;
    if (gamepad_button_check_released_2(slot, global.gp_select_2[slot]) ||
        (menu && gamepad_button_check_released_2(slot, global.gp_face2_2[slot])) ||
        (!menu && gamepad_button_check_released_2(slot, global.gp_start_2[slot]))) {
      global.gp = slot;
      c.pause_type = pause_menu;
      if (global.display_fact != 0) {
        close_fact();
      } else {
        scr_go_back(0);
        if (!(r == rm_demo_menu && !device_can_quit_game())) scr_play_button_sound();
      }
      return;
    }
    if (global.display_fact != 0 &&
        (gamepad_button_check_released_2(slot, global.gp_face1_2[slot]) ||
         (rt::platform_is_android() && gamepad_button_check_released_2(slot, gamepad_ids::gp_alt_confirm)))) {
      global.gp = slot;
      close_fact();
      return;
    }
  }
}

void move_selection(obj_controller& c, int dir) {
  c.selected_btn = card_walk(c.selected_btn, dir);
  scr_play_menu_select_sound();
  scr_disable_show_pause_button();
}

// Centred means within 0.25, while a move needs more than 0.45. A stick pushed to 0.5 moves once;
// falling to 0.3 and rising again does nothing, but 0.2 arms it anew.
bool stick_centred(int slot, int code) {
  return std::abs(gamepad_axis_value_2(slot, code)) <= 0.25;
}

void card_pads(obj_controller& c, bool walkable) {
  if (!gamepad_is_supported_2()) return;
  const bool mac = rt::platform().kind == rt::PlatformKind::macos;
  for (int slot = 0; slot < global.gamepad_devices && slot < joy_slots; ++slot) {
    // New pads start armed only if their stick is centred now, so plugging one in with the stick
    // pushed doesn't move the selection.
    if (global.gamepad_devices > c.old_gp_devices) {
      for (int k = static_cast<int>(c.old_gp_devices); k < global.gamepad_devices && k < joy_slots;
           ++k) {
        c.joy_was_reset[k][0] = stick_centred(k, global.gp_axislv_2[k]) ? 1 : 0;
        if (mac) c.joy_was_reset[k][1] = stick_centred(k, global.gp_axisrv_2[k]) ? 1 : 0;
      }
      c.old_gp_devices = global.gamepad_devices;
    }
    auto& reset = c.joy_was_reset[slot];
    if (stick_centred(slot, global.gp_axislv_2[slot])) reset[0] = 1;
    if (mac && stick_centred(slot, global.gp_axisrv_2[slot])) reset[1] = 1;
    const bool padu_held = gamepad_button_check_2(slot, global.gp_padu_2[slot]);
    const bool padd_held = gamepad_button_check_2(slot, global.gp_padd_2[slot]);
    if (!padu_held && !padd_held && reset[0] == 1 && (!mac || reset[1] == 1))
      c.gp_can_control_pause = 1;
    if (walkable && c.gp_can_control_pause == 1) {
      const double ly = gamepad_axis_value_2(slot, global.gp_axislv_2[slot]);
      const double ry = mac ? gamepad_axis_value_2(slot, global.gp_axisrv_2[slot]) : 0;
      int dir = 0;
      // Sticks count as soon as they are pushed while armed, the up and down buttons on release.
      // Only macOS reads the second axis.
      if ((ly < -0.45 && reset[0] == 1) || (mac && ry < -0.45 && reset[1] == 1) ||
          gamepad_button_check_released_2(slot, global.gp_padu_2[slot]))
        dir = -1;
      else if ((ly > 0.45 && reset[0] == 1) || (mac && ry > 0.45 && reset[1] == 1) ||
               gamepad_button_check_released_2(slot, global.gp_padd_2[slot]))
        dir = 1;
      if (dir != 0) {
        global.gp = slot;
        // One move disarms both sticks, and the return below limits the pads to one move a step.
        reset[0] = reset[1] = 0;
        move_selection(c, dir);
        return;
      }
    }
    if (gamepad_button_check_released_2(slot, global.gp_face1_2[slot]) ||
        gamepad_button_check_released_2(slot, gamepad_ids::gp_alt_confirm)) {
      global.gp = slot;
      // With nothing selected on the language prompt, the first press only highlights button 1 and
      // a second one confirms it.
      if (rt::room() == rm_profile_select && c.selected_btn < 1) {
        c.selected_btn = 1;
      } else {
        scr_go_back(1);
        scr_play_button_sound();
        scr_disable_show_pause_button();
      }
      return;
    }
    if (gamepad_button_check_released_2(slot, global.gp_start_2[slot]) ||
        gamepad_button_check_released_2(slot, global.gp_select_2[slot])) {
      // Start and Select act as button 1, except on the profile select, where the prompt needs a
      // real choice. The type is reset after closing, because scr_go_back still reads it.
      if (rt::room() != rm_profile_select) {
        global.gp = slot;
        c.selected_btn = 1;
        scr_go_back(0);
        c.pause_type = pause_menu;
        scr_play_button_sound();
        scr_disable_show_pause_button();
      }
      return;
    }
  }
}

}  // namespace

bool scr_card_controls(obj_controller& c) {
  // If this closes the card, global.pause is 0 and the test below returns, so the same key can't
  // also confirm on the card.
  control_keys(c);
  // The delay is rearmed to 2 until the fade passes 0.98, so a card that is ready ignores two
  // further steps of input.
  if (!(global.pause == 1 && c.pause_fade > 0.98)) {
    c.pause_control_timer = 2;
    return true;
  }
  if (c.pause_control_timer > 0) {
    c.pause_control_timer -= 1;
    // A press from before the card was ready doesn't count; the pointer has to be pressed again.
    c.mouse_was_reset = 0;
    return false;
  }
  if (pointer0_pressed()) c.mouse_was_reset = 1;
  // The keyboard needs a press seen here and then a release for a move, and the move uses the flag
  // up.
  if (up_or_down_pressed() && c.can_control_pause == 0) {
    global.gp = gp_keyboard;
    c.can_control_pause = 1;
  }
  // With only Resume shown there is nowhere to walk to.
  const bool walkable = global.display_restart == 1 || global.display_exit == 1;
  if (walkable && c.can_control_pause == 1) {
    int dir = keys_released(keys_down) ? 1 : keys_released(keys_up) ? -1 : 0;
    if (dir != 0) {
      global.gp = gp_keyboard;
      move_selection(c, dir);
      c.can_control_pause = 0;
    }
  }
  const double px = rt::input::pointer_gui_x(0), py = rt::input::pointer_gui_y(0);
  const bool confirm_key = scr_check_menu_button_keys();
  // While held, the pointer drags the selection along, down to 0 between buttons. The release then
  // acts on the button chosen in the last held step.
  if (c.mouse_was_reset == 1 && pointer0_held()) {
    global.gp = gp_pointer;
    double b = card_button_at(px, py);
    if (b != c.selected_btn) scr_play_menu_select_sound();
    c.selected_btn = b;
    global.show_pause_button = 1;
  } else if ((confirm_key && (c.selected_btn > 0 || global.is_spanish != lang_unset)) ||
             (c.mouse_was_reset == 1 && pointer0_released() && card_button_at(px, py) != 0)) {
    global.gp = gp_keyboard;
    scr_go_back(1);
    c.pause_type = pause_menu;
    scr_play_button_sound();
  } else {
    card_pads(c, walkable);
  }
  // Runs after the confirm test above, so the key press that highlights the first button can't
  // also confirm it.
  if (global.is_spanish == lang_unset && confirm_key && c.selected_btn < 1) c.selected_btn = 1;
  return true;
}

void scr_lost_devices(obj_controller& c) {
  const bool spanish = global.is_spanish == lang_spanish;
  auto open_message = [&](const char* title_en, const char* title_es, const char* text_en,
                          const char* text_es) {
    // Messages appear only in a level with no card open. The device state kept by the callers is
    // updated either way.
    if (c.is_menu == 1 || global.pause == 1) return;
    c.pause_type = pause_message;
    global.message_title = spanish ? title_es : title_en;
    global.message_text = spanish ? text_es : text_en;
    global.message_button = spanish ? "Reanudar" : "Resume";
    scr_go_back(0);
  };
  if (gamepad_is_supported_2() && global.gp >= 0 &&
      !gamepad_is_connected_2(static_cast<int>(global.gp)) &&
      !(rt::platform().kind == rt::PlatformKind::windows && rt::device::suspended())) {
    // Dropping to the pointer first makes the test above fail from the next step on, so one loss
    // gives one message.
    global.gp = gp_pointer;
    open_message("Gamepad Disconnect", "Controlador Desconectado", "A gamepad was disconnected.",
                 "Se desconect\xc3\xb3 un gamepad.");
  }
  if (rt::platform_is_android()) {
    const double now = android_keyboard() ? 1 : 0;
    // Reacts to the change from 1 to 0 only, and not in pointer mode, where the keyboard isn't in
    // use.
    if (global.show_pause_button == 0 && global.keyboard_connected == 1 && now == 0) {
      global.keyboard_connected = 0;
      open_message("Keyboard Disconnect", "Teclado Desconectado", "The keyboard was disconnected.",
                   "El teclado estaba desconectado.");
    }
    global.keyboard_connected = now;
  }
}
