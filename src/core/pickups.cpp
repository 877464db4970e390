#include "core/pickups.hpp"

// Filled in with the pickups; until then the dog picks up nothing.
void scr_player_pickups(obj_player&) {}
