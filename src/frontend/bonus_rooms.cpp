/*
 * Sets up the buttons of the two bonus rooms when their creation code runs, and builds the marker
 * models that one of them needs. The creation functions walk the buttons already placed in the
 * room and set their labels, captions and enabled marks from the global cheat and language state.
 */
#include "frontend/bonus_rooms.hpp"

#include <string>
#include <vector>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "frontend/menu_objects.hpp"
#include "runtime/world.hpp"

RT_TYPE(obj_demo_menu_markers, obj_par_contr);

void obj_demo_menu_markers::room_start() {
  built.build(global.mod_X, "scr_mod_X");
  built.build(global.mod_CHECK, "scr_mod_CHECK");
}

void obj_demo_menu_markers::room_end() {
  built.free_all();
}

void scr_trailer_ending_code() {
  // Buttons are gathered here and destroyed after the walk, so the walk does not lose instances
  // from under it.
  std::vector<obj_button*> gone;
  rt::with<obj_button>([&](obj_button& b) {
    // The trailer's last shot shows the room without its buttons.
    if (global.trailer == 1) {
      gone.push_back(&b);
      return;
    }
    // Each switch reads the state in force.
    if (b.label.rfind("Ghost#Cheat#", 0) == 0)
      b.label = global.cheat_ghost == 1 ? "Ghost#Cheat#Enabled" : "Ghost#Cheat#Disabled";
    else if (b.label.rfind("Invincibility#Cheat#", 0) == 0)
      b.label = global.cheat_invincible == 1 ? "Invincibility#Cheat#Enabled"
                                             : "Invincibility#Cheat#Disabled";
    // The caption is derived from the label, so it has to come after the cheat state has been
    // written into the label.
    b.display_label = button_caption(b.label);
  });
  for (obj_button* b : gone) rt::instance_destroy(b);
}

void scr_demo_menu_code() {
  rt::with<obj_button>([](obj_button& b) {
    b.display_label = button_caption(b.label);
    // An unset language is -1 and equals neither constant, so both language buttons then get 0.
    if (b.label == "English") b.enabled = global.is_spanish == lang_english ? 1 : 0;
    if (b.label == "Espa\xc3\xb1ol") b.enabled = global.is_spanish == lang_spanish ? 1 : 0;
  });
}
