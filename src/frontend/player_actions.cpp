/*
 * Turns what the dog touches into menu actions. scr_player_buttons tests the dog's contact shape,
 * first against the buttons and then, depending on the room, against level or profile portals. A
 * touched button goes to press, which picks the action by comparing the label text, so labels
 * serve as identifiers and not just as captions. Settings and purchases are written to the save
 * file at once. Contact lasts for many steps, so several actions guard themselves against
 * repeating, by the button's enabled, activated or safe value.
 */
#include "frontend/player_actions.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/controller.hpp"
#include "core/core_services.hpp"
#include "core/dog_contact.hpp"
#include "core/player_hit_box.hpp"
#include "core/player.hpp"
#include "engine/android_extension.hpp"
#include "engine/audio_layer.hpp"
#include "engine/game_identity.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "engine/save_store.hpp"
#include "frontend/menu_objects.hpp"
#include "runtime/compare.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/platform.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

namespace {

// These limits apply to the values written to the file; global.coins_collected itself is not cut
// down.
constexpr double coins_on_hand_max = 999999;
constexpr double coins_spent_max = 99999;

// Writes one value to the file of the profile in global.user, which must therefore be set
// beforehand.
void write_profile(const char* section, const char* key, double value) {
  scr_open_savefile(save_profile_file_name(global.user));
  ini_write_real2(section, key, value);
  scr_close_savefile(1);
}

void set_language(obj_player& p, double value, double px, double py) {
  // Standing on the button of the current language does nothing; without this the room would be
  // saved and restarted again after each restart.
  if (global.is_spanish == value) return;
  global.is_spanish = value;
  if (rt::platform_is(rt::PlatformKind::android)) android_set_language(value);
  if (auto& facts = core_services().load_random_facts) facts();
  scr_open_savefile(save_shared_file);
  ini_write_real2("Misc", "lang", value);
  scr_close_savefile(1);
  // The dog's position has to be stored before the restart, which ends the room it was measured
  // in.
  global.old_player_x = px;
  global.old_player_y = py;
  room_restart_2();
}

void purchase(obj_button& b) {
  // Having exactly the price is enough. The activated flag makes a dog that stays on the button
  // pay only once.
  if (global.coins_collected < b.cost || rt::num_flag(b.activated)) return;
  b.activated = 1;
  if (global.audio_volume > 0) audio_play_sound_2(snd_switch, 1, false);
  scr_open_savefile(save_profile_file_name(global.user));
  // With 500 coins and a cost of 200, 300 stay on hand and "Spent" grows by 200. "Spent" stops at
  // its limit: 99990 plus 50 is stored as 99999.
  global.coins_collected -= b.cost;
  ini_write_real2("Coins", "Total", std::min(coins_on_hand_max, global.coins_collected));
  const double spent = ini_read_real("Coins", "Spent", 0);
  ini_write_real2("Coins", "Spent", std::round(std::clamp(spent + b.cost, 0.0, coins_spent_max)));
  ini_write_real2("Sections", rt::format_number(b.section_id), 1);
  scr_close_savefile(1);
}

// A pair of buttons of which one shows the check: `on` is the one chosen.
void pair(const std::string& on, const std::string& off, bool click_if_not_on) {
  // The click is meant for a change only. With click_if_not_on it sounds when the chosen button
  // was not yet on; otherwise it sounds when the other button was still on. Both tests must run
  // before the value they look at is overwritten, which is why each sits ahead of its assignment.
  rt::with<obj_button>([&](obj_button& o) {
    if (o.label == on) {
      if (click_if_not_on && o.enabled != button_marker_on) scr_play_button_sound();
      o.enabled = button_marker_on;
    }
  });
  rt::with<obj_button>([&](obj_button& o) {
    if (o.label == off) {
      if (!click_if_not_on && o.enabled == button_marker_on) scr_play_button_sound();
      o.enabled = button_marker_off;
    }
  });
}

void volume_group(obj_button& b, bool music) {
  scr_open_savefile(save_profile_file_name(global.user));
  ini_write_real2("Settings", music ? "Music" : "FX", b.volume);
  if (music)
    scr_music_volume(b.volume);
  else
    scr_sound_volume(b.volume);
  scr_close_savefile(1);
  // This has to be asked before the group is cleared below, or a button already chosen would click
  // on each step.
  if (b.enabled != button_marker_on) scr_play_button_sound();
  const std::string group = music ? "Music" : "FX";
  const std::string chosen = b.label;
  // The group is found by the word in its labels, so this also clears the touched button. The
  // second pass must follow to set the chosen one on again.
  rt::with<obj_button>([&](obj_button& o) {
    if (o.label.find(group) != std::string::npos) o.enabled = button_marker_off;
  });
  rt::with<obj_button>([&](obj_button& o) {
    if (o.label == chosen) o.enabled = button_marker_on;
  });
}

// The new label sends the next press to the opposite branch of press. Setting safe to 0 makes
// scr_player_buttons ignore the button while the dog still stands on it; otherwise the cheat would
// flip back and forth on each step.
void toggle_cheat(obj_button& b, const std::string& new_label, double& cheat, double value) {
  cheat = value;
  b.label = new_label;
  b.display_label = button_caption(new_label);
  b.safe = 0;
  scr_play_button_sound();
}

// The save export or import: the dog is set down off the buttons and held
// still, a held pointer cannot steer until released, and the export entity
// takes over (user event 0 exports, 1 imports).
void save_transfer(obj_player& p, bool exporting) {
  constexpr double park_x = 872, park_y = 624;
  p.x = park_x;
  p.y = park_y;
  // The physics body has its own position and speed, so it is moved and stopped as well as the
  // entity.
  if (rt::phys::has_body(p)) {
    rt::phys::world().set_position(p.body, park_x, park_y);
    rt::phys::world().set_velocity(p.body, 0, 0);
  }
  p.dont_move_timer = 7;
  if (obj_controller* c = controller()) {
    c->skip_keys = 1;
    c->move_mouse_x = c->move_mouse_y = target_none;
    c->mouse_x_in_room = c->mouse_y_in_room = target_none;
    c->mouse_released = 0;
  }
  // The entity is looked up by type name; when the type is unknown or has no instance, no transfer
  // starts.
  if (const rt::TypeInfo* t = rt::type_by_name("obj_save_file_export"))
    rt::world().each(t, [&](rt::Entity& e) { e.event_user(exporting ? 0 : 1); });
  scr_play_button_sound();
}

// The promo trailer: the screen stays awake, its own track replaces the
// music (none when music is off), and the first trailer room follows.
void start_trailer() {
  global.trailer = 1;
  keep_screen_on(true);
  if (global.music_is_playing == 1) {
    scr_stop_music();
    audio_play_sound_2(snd_music_trailer, 1, true);
  }
  if (obj_controller* c = controller()) room_goto_2(static_cast<int>(c->trailer_rooms[0]));
}

// The touched button's action, by its label.
void press(obj_player& p, obj_button& b, double px, double py) {
  // This refers to the button's own label, and toggle_cheat changes that label. The chain is
  // unaffected because one branch runs, but code placed after it would see the new text.
  const std::string& l = b.label;
  if (l == "Delete a#Save File") {
    room_goto_2(rm_delete_profile);
    scr_play_button_sound();
  } else if (l == "About &#Credits") {
    room_goto_2(rm_about);
    scr_play_button_sound();
  } else if (l == "Quit") {
    if (device_can_quit_game()) rt::game_end();
  } else if (l == "English") {
    set_language(p, lang_english, px, py);
  } else if (l == "Español") {
    set_language(p, lang_spanish, px, py);
  } else if (l.rfind("Delete#Save File ", 0) == 0 && l.size() == 18 && l[17] >= '1' &&
             l[17] <= '4') {
    // The digit is the 18th character, after the 17 of "Delete#Save File ", and the test above
    // limits it to 1 to 4. For "Delete#Save File 3" the subtraction gives profile 3.
    save_file_delete(save_profile_file_name(l[17] - '0'));
    room_goto_2(rm_profile_select);
    scr_play_button_sound();
  } else if (l == "Cancel") {
    scr_go_back(0);
    scr_play_button_sound();
  } else if (l == "Cost") {
    purchase(b);
  } else if (l == "Settings") {
    room_goto_2(rm_settings);
    scr_play_button_sound();
  } else if (l == "Stats") {
    room_goto_2(rm_stats);
    scr_play_button_sound();
  } else if (l == "Random#Facts") {
    room_goto_2(rm_facts);
    scr_play_button_sound();
  } else if (l == "Challenges") {
    room_goto_2(rm_challenges);
    scr_play_button_sound();
  } else if (l == "Fullscreen" || l == "Windowed") {
    if (!scr_is_windowed_os()) return;
    const bool full = l == "Fullscreen";
    write_profile("Settings", "Fullscreen", full ? 1 : 0);
    // The window is switched only when its mode differs, so staying on the button does not set it
    // again.
    if (scr_window_fullscreen() != full) scr_window_set_fullscreen(full);
    if (full)
      pair("Fullscreen", "Windowed", true);
    else
      pair("Windowed", "Fullscreen", false);
  } else if (l == "Joystick" || l == "Point#and#Click") {
    const bool joy = l == "Joystick";
    write_profile("Settings", "Touch_Joystick", joy ? 1 : 0);
    global.touch_joystick_setting = joy ? 1 : 0;
    // Choosing point and click also ends a joystick in use now; choosing the joystick changes the
    // setting alone.
    if (!joy) global.use_touch_joystick = 0;
    if (joy)
      pair("Joystick", "Point#and#Click", true);
    else
      pair("Point#and#Click", "Joystick", false);
  } else if (l == "Export" || l == "Import") {
    save_transfer(p, l == "Export");
  } else if (l == "Watch#Promo#Trailer") {
    start_trailer();
  } else if (l == "Bonus") {
    room_goto_2(rm_trailer_ending);
    scr_play_button_sound();
  } else if (l == "Bonus 2") {
    room_goto_2(rm_demo_menu);
    scr_play_button_sound();
  } else if (l == "Ghost#Cheat#Enabled") {
    toggle_cheat(b, "Ghost#Cheat#Disabled", global.cheat_ghost, 0);
    // The argument is the reverse of the cheat value: cheat 0 goes with 1.0 here, cheat 1 with 0.0
    // in the next branch. The two must change together.
    scr_toggle_wall_phy_active(1.0);
  } else if (l == "Ghost#Cheat#Disabled") {
    toggle_cheat(b, "Ghost#Cheat#Enabled", global.cheat_ghost, 1);
    scr_toggle_wall_phy_active(0.0);
  } else if (l == "Invincibility#Cheat#Enabled") {
    toggle_cheat(b, "Invincibility#Cheat#Disabled", global.cheat_invincible, 0);
  } else if (l == "Invincibility#Cheat#Disabled") {
    toggle_cheat(b, "Invincibility#Cheat#Enabled", global.cheat_invincible, 1);
  } else if (l == "Locked" || l == "???#locked#???") {
    // Inert.
  } else if (l.find("Music") != std::string::npos) {
    // Any label containing the word lands here, so exact labels have to be tested earlier in the
    // chain.
    volume_group(b, true);
  } else if (l.find("FX") != std::string::npos) {
    volume_group(b, false);
  }
}

}  // namespace

bool scr_window_fullscreen() {
  // Without an installed window service the answer is false, meaning windowed.
  auto& query = core_services().window_fullscreen;
  return query && query();
}

void scr_window_set_fullscreen(bool on) {
  if (auto& set = core_services().set_window_fullscreen) set(on);
}

void scr_player_buttons(obj_player& p) {
  const double px = p.phy_x(), py = p.phy_y();
  const rt::OrientedBox me = dog_contact_shape(p, px, py);

  if (obj_button* b = touched<obj_button>(p, me, px, py)) {
    // A touched button with safe at 0 is ignored but still counts as touched, so the branch below
    // cannot rearm it yet.
    if (rt::num_flag(b->safe)) press(p, *b, px, py);
  } else if (rt::room() == rm_trailer_ending && !rt::num_flag(global.trailer)) {
    // Once the dog is off all buttons, those switched off by toggle_cheat can be pressed again.
    // This happens in this room only, and not during the trailer.
    rt::with<obj_button>([](obj_button& o) { o.safe = 1; });
  }

  if (rt::room() == rm_level_select) {
    // A portal takes precedence: the world marker is looked for only when no portal is touched.
    if (obj_level_port* port = touched<obj_level_port>(p, me, px, py)) {
      room_goto_2(static_cast<int>(port->level));
      scr_play_button_sound();
    } else if (auto* m =
                   rt::collision_circle<obj_last_world>(px, py, player_sprite_width / 2, &p)) {
      global.last_world = m->world;
    }
    return;
  }

  if (rt::room() == rm_profile_select) {
    if (obj_profile_port* port = touched<obj_profile_port>(p, me, px, py)) {
      // What the last profile played is on disk before another one starts.
      save_store_flush();
      global.user = port->profile;
      scr_open_savefile(save_shared_file);
      ini_write_real2("Misc", "LastProfile", global.user);
      scr_close_savefile(1);
      // A new profile starts with the joystick setting in use now, while an existing one keeps its
      // own. write_profile relies on global.user, so this must follow the assignment above.
      if (!rt::num_flag(port->profile_is_created))
        write_profile("Settings", "Touch_Joystick", global.touch_joystick_setting);
      scr_play_button_sound();
      room_goto_2(rm_level_select);
    }
  }
}
