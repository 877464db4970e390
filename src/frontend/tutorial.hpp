#pragma once
// The tutorial's signs: eight texts lying on the ground along the course,
// each on a translucent plate.
#include <array>
#include <string>

#include "world/parents.hpp"

inline constexpr int tutorial_sign_count = 8;

// The sign texts ('#' breaks a line) and where each one's top centre lies
// in room units.
const std::string& tutorial_sign_text(int sign, bool spanish);
double tutorial_sign_x(int sign);
double tutorial_sign_y(int sign);

// One entity draws every sign; it belongs with the controllers so the
// culling around the dog leaves it alone on the wide course.
struct obj_tutorial : obj_par_contr {
  std::array<std::string, tutorial_sign_count> titles;
  std::array<double, tutorial_sign_count> titles_w{};
  std::array<double, tutorial_sign_count> titles_h{};

  void create() override;
  void draw() override;
};
