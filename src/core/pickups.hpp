#pragma once
// Pickups and level completion: what the dog's step does when it overlaps a
// food, a switch, a scroll, a coin or the couch.
struct obj_player;

void scr_player_pickups(obj_player& p);
