#pragma once
// Floor pieces: flat quads on the endless ground that give a level its
// paths and areas. No body and no step; built once at room start.
#include "engine/model.hpp"
#include "runtime/render/matrix.hpp"
#include "runtime/types.hpp"

// Drawing depth of ground pieces: after the ground, before what stands on them.
inline constexpr double floor_piece_depth = 900;

struct obj_floor_piece : rt::Entity {
  model my_model = -1;
  void room_end() override;
};

struct obj_grass_square : obj_floor_piece {
  void room_start() override;
  void draw() override;
};

struct obj_feild : obj_floor_piece {
  void room_start() override;
  void draw() override;
};

struct obj_side_walk : obj_floor_piece {
  double x2 = 0, y2 = 0, z2 = 1;
  double xtile = 1, ytile = 1;
  void create() override;
  void room_start() override;
  void draw() override;
};

struct obj_tile : obj_floor_piece {
  double tile = 0, tile_size = 1, z = 0;
  rt::render::Mat4 my_matrix;
  void create() override;
  void room_start() override;
  void draw() override;
};

struct obj_spike_ball_tracks : obj_floor_piece {
  double z = 0;
  rt::render::Mat4 my_matrix;
  void create() override;
  void room_start() override;
  void draw() override;
};

struct obj_car_tracks : obj_spike_ball_tracks {
  void room_start() override;
  void draw() override;
};

struct obj_brick_road : rt::Entity {
  rt::render::Mat4 my_matrix;
  void create() override;
  void room_start() override;
  void draw() override;
};

struct obj_ice_patch : rt::Entity {
  rt::render::Mat4 my_matrix;
  void room_start() override;
  void draw() override;
};

// Whole repeats of a sidewalk along one axis: 1 up to a scale of 1.5, else
// the scale rounded.
double side_walk_tiles(double scale);

// Whether the room is a beach room (the world setup of the beach is in it).
bool room_is_beach();
