#include "core/steering.hpp"

// Filled in with the dog's steering; until then the controller steers nothing.
void scr_controller_steering(obj_controller&) {}
