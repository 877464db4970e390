#pragma once
// Pickups and level completion: what the dog's step does when it overlaps a
// food, a switch, a scroll, a coin or the couch.
struct obj_player;

// Runs the pickups in their order. Returns whether the dog's step goes on
// to the floor buttons and portals: in a room without a couch, and in the
// trailer's closing room.
bool scr_player_pickups(obj_player& p);

// Makes the fact cards of the room's scrolls ready (their texts' room and
// layout) on entering it, so that taking a scroll takes no memory in play.
void scr_prepare_scroll_cards();
