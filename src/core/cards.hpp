#pragma once
// The open card's keys, pointer and gamepads, the control keys outside a
// card, and the lost-device messages. All run inside the controller's step.
struct obj_controller;

// Back and pause keys and the open card. False when the step handler ends
// here (a ready card still waiting out its input delay).
bool scr_card_controls(obj_controller& c);
// A lost gamepad or Android keyboard opens its message card.
void scr_lost_devices(obj_controller& c);

// The card's shown buttons, top to bottom (1, 2, 3), from the card drawer's
// flags; and the button at an overlay point (0 for none).
int card_button_at(double px, double py);
// One step of the selection walk, down (+1) or up (-1).
double card_walk(double selected, int dir);
