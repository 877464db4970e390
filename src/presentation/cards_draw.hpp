#pragma once
// The card's title, body and buttons, drawn over the panel in the
// controller's overlay pass. Also sets which buttons the card shows.
#include <string_view>

struct obj_controller;

void scr_draw_card(obj_controller& c);

// The card's title for its type and the room's level, in the current language.
// The text lives until the card's next title is asked for.
std::string_view card_title(const obj_controller& c);
