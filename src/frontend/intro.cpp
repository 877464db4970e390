/*
 * Plays the opening logos as a small state machine on top of the loaded room. create stops the
 * dog's body, lifts the camera and hides the choices; alarm_0 starts a fade-out, and step carries
 * it on to the title or to the end of the intro. Keys, pads and mouse buttons all skip by setting
 * alarm[0] to 1, so a skip takes the same path as the timer. Until a language is chosen, none of
 * the handlers moves the intro on.
 */
#include "frontend/intro.hpp"

#include "core/controller.hpp"
#include "core/gamepad_layouts.hpp"
#include "core/player.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "frontend/menu_objects.hpp"
#include "frontend/profile_rooms.hpp"
#include "presentation/plates.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/platform.hpp"
#include "runtime/world.hpp"

RT_TYPE(obj_intro, obj_par_contr);

namespace {

constexpr double opacity_step = 0.08;
constexpr double camera_lift = 256;
constexpr double camera_sink = 18;
constexpr int company_steps = 120;

bool language_chosen() {
  return global.is_spanish != lang_unset;
}

// The body is switched off, not removed, so dog_body(true) can bring the same body back. A dog
// without a body is passed over.
void dog_body(bool on) {
  rt::with<obj_player>([&](obj_player& p) {
    if (rt::phys::has_body(p)) rt::phys::world().set_active(p.body, on);
  });
}

// Desktop and Android codes of Enter, numpad Enter, Space, Z and X.
bool skip_key_released() {
  static constexpr int desktop[] = {13, 32, 90, 88};
  static constexpr int android[] = {66, 160, 62, 54, 52};
  if (rt::platform_is(rt::PlatformKind::android)) {
    for (int k : android)
      if (keyboard_check_released_2(-1, k)) return true;
    return false;
  }
  for (int k : desktop)
    if (keyboard_check_released_2(-1, k)) return true;
  return false;
}

void play_effect(int sound) {
  if (global.audio_volume > 0) audio_play_sound_2(sound, 1, false);
}

}  // namespace

// Every portal and button of the room, the ones the culling has put to
// sleep too: a portal asleep when the intro ends must not wake up hidden.
void scr_menu_show_choices(bool on) {
  for (rt::Entity* e : rt::world().instances()) {
    if (!e->alive()) continue;
    if (dynamic_cast<obj_profile_port*>(e) || dynamic_cast<obj_button*>(e) ||
        dynamic_cast<obj_level_port*>(e))
      e->visible = on;
  }
}

void obj_intro::create() {
  fade = 0;
  if (global.show_intro == 0) {
    rt::instance_destroy(this);
    return;
  }
  dog_body(false);
  global.zoom_out = camera_lift;
  scr_menu_show_choices(false);
  if (language_chosen()) play_effect(snd_company);
  current_logo = logo_company;
  fade_in = 0;
  play_title_sound = 0;
  alarm[0] = company_steps;
}

void obj_intro::alarm_0() {
  // While the language card is open the intro stands still; the choice
  // restarts the room and with it the intro.
  if (!language_chosen()) return;
  // The company logo gets here after 120 steps or by a skip; nothing sets a timer for the title,
  // so it waits for input. show_intro is cleared only in this second stage, so a room restart
  // before it plays the intro again.
  if (current_logo == logo_title) {
    fade = 1;
    global.show_intro = 0;
    scr_menu_show_choices(true);
    rt::with<obj_profile_select_text>([](obj_profile_select_text& t) { t.visible = true; });
  } else {
    fade = 1;
  }
}

void obj_intro::end_step() {
  if (!language_chosen() || !gamepad_is_supported_2()) return;
  for (int slot = 0; slot <= scr_gamepad_last(); ++slot) {
    for (int b = 0; b < gamepad_button_count_2(slot); ++b) {
      if (gamepad_button_check_released_2(slot, b)) {
        alarm[0] = 1;
        // Remembers the slot of the pad that skipped. If several pads release a button in one
        // step, the highest slot wins.
        global.gp = slot;
        scr_disable_show_pause_button();
      }
    }
  }
}

void obj_intro::step() {
  if (!language_chosen()) return;
  if (skip_key_released()) {
    alarm[0] = 1;
    global.gp = gp_pointer;
    scr_disable_show_pause_button();
  }
  // The title sound was held back because the company sound was still playing; it starts once that
  // has ended, so the two don't overlap.
  if (play_title_sound == 1 && !audio_is_playing_2(snd_company)) {
    audio_play_sound_2(snd_title, 1, false);
    play_title_sound = 0;
  }
  // From full opacity a fade-out takes 13 steps of 0.08. On the title, 12 of them lower the camera
  // by 18 each, from 256 to 40, and the last one sets it to 0 and wakes the dog.
  if (fade == 1) {
    image_alpha -= opacity_step;
    if (current_logo == logo_title) {
      if (image_alpha < 0.01) {
        dog_body(true);
        rt::instance_destroy(this);
        global.zoom_out = 0;
      } else if (global.zoom_out > 0) {
        global.zoom_out -= camera_sink;
      }
    } else if (image_alpha < 0.01) {
      fade_in = 1;
      current_logo = logo_title;
      fade = 0;
      if (global.audio_volume > 0) {
        if (!audio_is_playing_2(snd_company))
          audio_play_sound_2(snd_title, 1, false);
        else
          play_title_sound = 1;
      }
    }
  } else if (fade_in == 1) {
    image_alpha += opacity_step;
    if (image_alpha >= 1) {
      image_alpha = 1;
      fade_in = 0;
    }
  }
}

void obj_intro::global_left_released() {
  if (language_chosen()) alarm[0] = 1;
}

void obj_intro::global_right_released() {
  if (language_chosen()) alarm[0] = 1;
}
