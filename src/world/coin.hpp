#pragma once
// A coin: taken by the dog (core/pickups), with its own sparkle.
#include "runtime/entity.hpp"
#include "runtime/types.hpp"

struct obj_coin : rt::Entity {
  bool dark = false;
  bool light = false;
  int my_sparkle = rt::noone;

  void create() override;
  void draw() override;
};
