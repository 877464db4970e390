// Puts the controller and the start-up entity into room 0 (when nothing
// else fills it) and names the controller's globals for
// pobbel-sim's `--print globals`.
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "engine/print_globals.hpp"
#include "runtime/loop.hpp"
#include "runtime/printables.hpp"
#include "runtime/room.hpp"

namespace {

// Placements are added only when the list is empty, so a room 0 that already holds some gets
// neither entity, though a missing name is still filled in.
void place_startup() {
  rt::RoomRecord& intro = rt::rooms()[rm_intro];
  if (intro.name.empty()) intro.name = "rm_intro";
  // Room data or a test that fills room 0 brings its own start-up.
  if (!intro.placements.empty()) return;
  intro.placements.push_back({.type = "obj_controller"});
  intro.placements.push_back({.type = "obj_game_startup"});
}

void register_core_prints() {
  register_global_prints();
// The argument serves twice: #name gives the printed text and global.name the member, so renaming
// a member also renames it in the output. The lambda reads the member when it is called, so a
// print shows the value of that moment, not the one at registration.
#define NUM(name) rt::print_register_number(#name, [] { return static_cast<double>(global.name); })
#define TEXT(name) rt::print_register_text(#name, [] { return global.name; })
  NUM(cheat_ghost);
  NUM(cheat_invincible);
  NUM(overscan_v);
  NUM(overscan_h);
  NUM(keyboard_connected);
  NUM(touch_or_mouse_was_used);
  NUM(is_beach);
  NUM(is_snowy);
  NUM(trailer);
  NUM(new_room);
  NUM(old_player_x);
  NUM(old_player_y);
  NUM(shadows);
  NUM(hadge);
  NUM(dont_play_button_sound);
  NUM(tutorial_done);
  NUM(fog_is_enabled);
  NUM(my_lighting);
  NUM(my_ambient);
  NUM(my_alpha);
  NUM(shader_input_cur);
  NUM(touch_joystick_setting);
  NUM(touch_joystick_fade);
  NUM(has_touch);
  NUM(my);
  NUM(mx);
  NUM(control_start);
  NUM(current_mouse);
  NUM(ms);
  NUM(md);
  NUM(use_touch_joystick);
  TEXT(message_text);
  TEXT(message_title);
  TEXT(message_button);
  NUM(music_is_playing);
  NUM(gp);
  NUM(is_large_room);
  NUM(audio_volume);
  TEXT(str_valid_check);
  NUM(u_txtShadow);
  NUM(u_txtShadow_big_room);
  NUM(shader_input);
  NUM(shadows_texture);
  NUM(odd_step);
  NUM(s);
  NUM(coin_dir);
  NUM(zoom_out);
  NUM(display_resume);
  NUM(display_restart);
  NUM(display_exit);
  NUM(pause);
  NUM(display_fact);
  NUM(show_intro);
  NUM(gamepad_devices);
  NUM(sway_h);
  NUM(sway_v);
  NUM(user);
  NUM(show_pause_button);
  NUM(is_spanish);
  NUM(pause_button_right);
  NUM(pause_button_left);
  NUM(player_direction);
  NUM(width);
  NUM(height);
  NUM(ratio);
  NUM(coins_level);
  NUM(coins_collected);
  NUM(coins_level_total);
  NUM(seconds);
  NUM(last_world);
  NUM(level_bush);
  NUM(level_corn);
  NUM(level_boulders);
  NUM(level_vase);
#undef NUM
#undef TEXT
  // Each call builds a new vector of doubles, so the print follows later changes to the array.
  rt::print_register_array("time_challenges", [] {
    return std::vector<double>(global.time_challenges.begin(), global.time_challenges.end());
  });
  // Both ends count, so fact_count + 1 entries are registered and facts_list must be at least that
  // long. The index is captured by value because the lambda is called after the loop has moved on.
  for (int i = 0; i <= fact_count; ++i)
    rt::print_register_text("facts_list[" + std::to_string(i) + "]",
                            [i] { return global.facts_list[i]; });
  int count = 0;
  const GlobalTextureEntry* entries = global_texture_entries(count);
  for (int i = 0; i < count; ++i) {
    // The pointer to member is copied so that the lambda needs neither the loop index nor the
    // entry, and still reads the current value through global.
    auto member = entries[i].member;
    rt::print_register_number(entries[i].name, [member] { return global.*member; });
  }
  rt::print_register_array("txt_water", [] {
    return std::vector<double>(std::begin(global.txt_water), std::end(global.txt_water));
  });
  rt::print_register_array("txt_food", [] {
    return std::vector<double>(std::begin(global.txt_food), std::end(global.txt_food));
  });
}

// A restart of the whole game (after a save import) runs game start again:
// what the last one built goes first.
void free_game_long_models() {
  // This is an assignment, so it replaces any hook set before it.
  rt::loop_hooks().restarting = free_start_tables;
}

// The initializer runs during static initialization, which hands the three functions over without
// a call from elsewhere; the bool only gives the lambda a place to run.
const bool registered = [] {
  rt::add_game_setup(place_startup);
  rt::add_game_setup(free_game_long_models);
  rt::add_game_setup(register_core_prints);
  return true;
}();

}  // namespace
