#pragma once
// Walls, wall holes, invisible walls and shadow-only boxes. Walls and wall
// holes draw single-quad faces with baked shading, only on the dog's side;
// in hedge rooms leafy layers stand out from every shown face.
#include "engine/model.hpp"
#include "world/parents.hpp"

struct obj_wall : obj_par_wall {
  double x2 = 0, y2 = 0;
  double l = 1, t = 1, r = 1, b = 1;
  double z2 = 32;
  double dark = 0;
  texture my_wall = -1;
  double my_hedge = 0;
  texture my_texture = -1;
  double c_dg = 0, c_lg = 0, c_gg = 0, c_w = 0;
  // Face, outer layer, inner layer and slant per side; cap, outer and inner cap.
  model my_mod_t = -1, my_mod_t_2 = -1, my_mod_t_3 = -1, my_mod_t_4 = -1;
  model my_mod_l = -1, my_mod_l_2 = -1, my_mod_l_3 = -1, my_mod_l_4 = -1;
  model my_mod_b = -1, my_mod_b_2 = -1, my_mod_b_3 = -1, my_mod_b_4 = -1;
  model my_mod_r = -1, my_mod_r_2 = -1, my_mod_r_3 = -1, my_mod_r_4 = -1;
  model my_mod_c = -1, my_mod_c_2 = -1, my_mod_c_3 = -1;

  void create() override;
  void room_start() override;
  void draw() override;
  void room_end() override;
  // Every handle, for room end and for checks.
  int built_count() const;
};

struct obj_wall_hole : obj_par_wall {
  double x2 = 0, y2 = 0;
  double l = 1, t = 1, r = 1, b = 1;
  double dark = 0;
  double c_dg = 0, c_lg = 0, c_gg = 0, c_w = 0;
  model my_mod_t = -1, my_mod_t_2 = -1, my_mod_t_3 = -1;
  model my_mod_l = -1, my_mod_l_2 = -1, my_mod_l_3 = -1;
  model my_mod_b = -1, my_mod_b_2 = -1, my_mod_b_3 = -1;
  model my_mod_r = -1, my_mod_r_2 = -1, my_mod_r_3 = -1;
  model my_mod_c = -1, my_mod_c_2 = -1, my_mod_c_3 = -1;

  void create() override;
  void room_start() override;
  void draw() override;
  void room_end() override;
  int built_count() const;
};

// A collision box that is never drawn but casts a wall shadow.
struct obj_invisible_wall : obj_par_wall {
  double x2 = 0, y2 = 0;
  double z2 = 32;
  double shadows = 1;
  void create() override;
};

// A box that only casts a shadow in the static shadow map; no body.
struct obj_rect_shadow : rt::Entity {
  double x2 = 0, y2 = 0;
  double z2 = 32;
  void create() override;
};

// The ghost cheat's switch of the walls' bodies is scr_toggle_wall_phy_active
// (core/player_hit_box.hpp), over every wall-like type.
