#pragma once
// A food of a level: the apple, hot dog, sandwich or french fries. The dog
// eats it (core/pickups); this type draws it, see-through when this level's
// food of that index was eaten in an earlier finished run.
#include "runtime/types.hpp"

inline constexpr int food_apple = 0;
inline constexpr int food_hot_dog = 1;
inline constexpr int food_sandwich = 2;
inline constexpr int food_french_fries = 3;

struct obj_collectable : rt::Entity {
  double food = 0;
  double z = 0;  // the model's centre is drawn 16 above this
  bool dark = false;
  bool light = false;
  int my_texture = -1;

  void room_start() override;
  void draw() override;
};

// The model of a food index (-1 for an index out of range).
int food_model(int food);
// The lit texture of a food index, as the level and the HUD show it.
int food_lit_texture(int food);
