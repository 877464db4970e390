#pragma once
// A fact scroll: taken by the dog (core/pickups), which opens the fact's card.
#include "runtime/types.hpp"

struct obj_scroll : rt::Entity {
  double number = 1;       // the fact, 1 to 12; also its key in "Facts"
  bool collected = false;  // found before by this profile
  bool dark = false;

  void room_start() override;
  void draw() override;
};
