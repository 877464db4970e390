#pragma once
// Static obstacles: buildings, rocks and yard props. Each draws one model of
// the world's set under a transform fixed at room start and blocks the dog
// with a static body over the model's footprint. All but the mansion and
// the fire wood pile belong to the walls' family.
#include "runtime/render/matrix.hpp"
#include "world/parents.hpp"

// Builds its transform at room start and draws one model with one texture.
struct obstacle_building : obj_par_wall {
  rt::render::Mat4 my_matrix{};
  // Scale (s_x, s_y, s_y), the turn angle, at (x, y, 0).
  void room_start() override;
  void draw() override;
  // The model and texture it draws; -1 when nothing is drawn.
  virtual int obstacle_model() const = 0;
  virtual int obstacle_texture() const = 0;
};

// Turns its model by its body's rotation, the opposite sense of its turn
// angle; the model's height follows the horizontal scale.
struct obj_asian_building : obstacle_building {
  void create() override;
  void room_start() override;
  int obstacle_model() const override;
  int obstacle_texture() const override;
};

struct obj_barn : obstacle_building {
  void create() override;
  int obstacle_model() const override;
  int obstacle_texture() const override;
};

struct obj_big_rock : obstacle_building {
  void create() override;
  int obstacle_model() const override;
  int obstacle_texture() const override;
};

struct obj_obelisk : obstacle_building {
  void create() override;
  int obstacle_model() const override;
  int obstacle_texture() const override;
};

struct obj_police_station : obstacle_building {
  void create() override;
  int obstacle_model() const override;
  int obstacle_texture() const override;
};

// Takes its range, drops its image and tests the ghost cheat at room start,
// after placement: a placed extended_range does not hold.
struct obj_sky_scraper : obstacle_building {
  void room_start() override;
  int obstacle_model() const override;
  int obstacle_texture() const override;
};

// `opened` shows the door swung open; the placement that opens a shed also
// switches its body off so the dog can go in.
struct obj_small_shed : obstacle_building {
  double opened = 0;
  void create() override;
  int obstacle_model() const override;
  int obstacle_texture() const override;
};

struct obj_wood_pile : obstacle_building {
  void create() override;
  int obstacle_model() const override;
  int obstacle_texture() const override;
};

// Not of the walls' family: the culling keeps it awake and switches it off
// far from the dog; nothing switches its body.
struct obj_mansion : rt::Entity {
  double extended_range = 80;
  rt::render::Mat4 my_matrix{};
  void create() override;
  void room_start() override;
  void draw() override;
};

// Keeps its painted shading on the side away from the light whatever its
// turn, and casts a box shadow through a rect shadow it makes.
struct obj_pyramid : obj_par_wall {
  rt::render::Mat4 my_matrix{}, my_matrix2{};
  // The footprint's shift under the turn, in model units.
  double xo = 0, yo = 0;
  void create() override;
  void room_start() override;
  void draw() override;
  // Whether the door block's shade shows at this turn.
  bool door_shade_shown() const;
};

// A round bale drawn as two shells, the outer 3 % larger and half a turn
// round. Stacked at z 24 or more it has no body.
struct obj_hay_bale : obj_par_wall {
  double dark = 0;
  double z = 0;
  rt::render::Mat4 my_matrix{}, my_matrix2{};
  void create() override;
  void room_start() override;
  void draw() override;
};

// The blades turn 3 degrees a step about the hub at 80 x its vertical scale,
// and the mill hums where it stands.
struct obj_wind_mill : obj_par_wall {
  double turn = 0;
  rt::render::Mat4 my_matrix{};
  int my_sound = -1;  // the hum's mixer instance, -1 when silent
  void create() override;
  void room_start() override;
  void step() override;
  void draw() override;
  // The blade wheel's transform for the current turn.
  rt::render::Mat4 blade_matrix() const;
};

// Lies at a random turn and size, with a soot mark under the logs.
struct obj_fire_wood_pile : rt::Entity {
  rt::render::Mat4 my_matrix{};
  void create() override;
  void room_start() override;
  void draw() override;
};

// The pyramid's pivot shift (xo, yo) for a turn angle, in model units.
void pyramid_pivot(double turn, double& xo, double& yo);
