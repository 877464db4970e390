#pragma once
// The parent types that several families of entities share.
#include "runtime/types.hpp"
#include "runtime/world.hpp"

// Static obstacles: kept active wherever the dog is, drawn only near it,
// and they stop wind, flames and spike balls.
struct obj_par_wall : rt::Entity {
  // How far beyond the usual 450 units from the dog this one still draws.
  double extended_range = 0;
};

// What ends a run on touch. Holes and whirlpools swallow the dog, an
// explosion kills near its centre, the others at once.
struct obj_par_hazerd : rt::Entity {};

// Entities that the culling around the dog never deactivates: the
// controller, the HUD, the shadow entity, world and menu controllers and
// their text entities.
struct obj_par_contr : rt::Entity {};
