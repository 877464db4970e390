#pragma once
// The card's title, body and buttons, drawn over the panel in the
// controller's overlay pass. Also sets which buttons the card shows.
#include <string>

struct obj_controller;

void scr_draw_card(obj_controller& c);

// The card's title for its type and the room's level, in the current language.
std::string card_title(const obj_controller& c);
