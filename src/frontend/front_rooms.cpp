/*
 * Installs the game's rooms from their data files and supplies the creation code of the menu
 * rooms. scr_install_game_rooms is registered as a set-up step and loads the whole room folder,
 * while scr_build_front_rooms loads five named rooms one by one and reports whether all went in.
 * front_room_hook maps a room to the function that adjusts its buttons, and those functions set
 * captions and drop buttons that do not apply.
 */
#include "frontend/front_rooms.hpp"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "engine/save_store.hpp"
#include "frontend/bonus_rooms.hpp"
#include "frontend/menu_objects.hpp"
#include "frontend/settings_room.hpp"
#include "levels/room_data.hpp"
#include "levels/rooms_install.hpp"
#include "runtime/compare.hpp"
#include "runtime/loop.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

namespace {

// Every button shows its caption in the current language.
void captions() {
  rt::with<obj_button>([](obj_button& b) { b.display_label = button_caption(b.label); });
}

void profile_select_code() {
  std::vector<obj_button*> gone;
  rt::with<obj_button>([&](obj_button& b) {
    b.display_label = button_caption(b.label);
    // A device that cannot quit the game gets no Quit button. It is only noted here and destroyed
    // after the walk over the buttons.
    if (b.label == "Quit" && !device_can_quit_game()) gone.push_back(&b);
    if (b.label == "English") b.enabled = global.is_spanish == lang_spanish ? 0 : 1;
    if (b.label == "Español") b.enabled = global.is_spanish;
  });
  for (obj_button* b : gone) rt::instance_destroy(b);
}

void delete_profile_code() {
  std::vector<obj_button*> gone;
  rt::with<obj_button>([&](obj_button& b) {
    // Only buttons carrying a profile from 1 to 4 stand for a save. Any other button skips this
    // block and just gets its caption.
    if (b.profile >= 1 && b.profile <= 4) {
      // This has to run before profile_is_created is read, since the test below relies on its
      // answer for this button.
      scr_check_if_save_exists(b);
      if (!rt::num_flag(b.profile_is_created)) {
        gone.push_back(&b);
        return;
      }
      b.label = "Delete#Save File " + rt::format_number(b.profile);
    }
    b.display_label = button_caption(b.label);
  });
  for (obj_button* b : gone) rt::instance_destroy(b);
}

// These two arrays are read with one index, so an entry added, removed or moved in one needs the
// same change in the other.
const int front_rooms[] = {rm_profile_select, rm_delete_profile, rm_level_select, rm_settings,
                           rm_about};
const char* const front_room_names[] = {"rm_profile_select", "rm_delete_profile", "rm_level_select",
                                        "rm_settings", "rm_about"};

// One set-up step, so the room files always go in before the stand-ins.
const bool registered = (rt::add_game_setup(scr_install_game_rooms), true);

}  // namespace

// A room without creation code, such as rm_about, gets an empty function, so a caller has to test
// the result before calling it.
std::function<void()> front_room_hook(int room) {
  if (room == rm_profile_select) return profile_select_code;
  if (room == rm_delete_profile) return delete_profile_code;
  if (room == rm_level_select) return captions;
  if (room == rm_settings) return scr_settings_room_code;
  if (room == rm_trailer_ending) return scr_trailer_ending_code;
  if (room == rm_demo_menu) return scr_demo_menu_code;
  return {};
}

void scr_install_game_rooms() {
  // Rooms entered while the promo trailer runs take their trailer variants.
  rt::set_trailer_query([] { return global.trailer == 1; });
  std::string errors;
  if (!levels::install_rooms(game_asset_root() + "/data/rooms", errors))
    std::fprintf(stderr, "%s", errors.c_str());
}

bool scr_build_front_rooms() {
  bool ok = true;
  for (int i = 0; i < static_cast<int>(std::size(front_rooms)); ++i) {
    const std::string path = game_asset_root() + "/data/rooms/" + front_room_names[i] + ".txt";
    // Declared inside the loop because the install takes it over by move, so each room needs a
    // fresh one.
    levels::RoomData d;
    std::string error;
    if (!levels::load_room_file(path, d, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      // One unreadable file does not stop the others: the loop goes on, and the failure shows only
      // in the returned false and the printed error.
      ok = false;
      continue;
    }
    // The install attaches the room's hook.
    levels::install_room(front_rooms[i], std::move(d));
  }
  return ok;
}
