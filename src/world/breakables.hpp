#pragma once
// Scenery that gives way: vases that shatter when the dog hits them at full
// run or a blast reaches them, fence posts that wobble when bumped and only
// fall to a blast, and round rocks that the dog rolls about, which smother
// flames and drop into holes wide enough for them. Each feeds a challenge
// counter in the profile's file.
#include "runtime/render/matrix.hpp"
#include "world/parents.hpp"

// Frame timer of the fence posts that re-tests their boards.
inline constexpr int alarm_board_check = 0;
// Frame timer of the broken vase that places its shards.
inline constexpr int alarm_shards = 0;

// A fence post looks for neighbours this far to the right and below.
inline constexpr double fence_board_reach = 24;
// A fence post's body is on only while the dog's body is nearer than this.
inline constexpr double fence_body_reach = 30;
// The dog must have been faster than this at the end of the previous step
// to break a vase.
inline constexpr double vase_break_speed = 7;

struct obj_vase : obj_par_wall {
  double vase_id = 0;  // serial within the room, from global.level_vase
  double dark = 0;
  rt::render::Mat4 my_matrix{};

  void create() override;
  void room_start() override;
  void draw() override;
};

// What a vase becomes: it keeps the vase's serial, shade and transform, has
// no body, and lies where the vase stood until the room ends.
struct obj_broken_vase : rt::Entity {
  double vase_id = 0;
  double dark = 0;
  double z = 0;
  rt::render::Mat4 my_matrix{};

  void create() override;
  void alarm_0() override;  // places the shards
  void draw() override;
};

// Counts the break in the profile's file and turns the vase into shards.
// The dog's step runs it for the vase it is about to hit at speed; a blast
// runs it for every vase it reaches.
void scr_destroy_vase(obj_vase& vase);

struct obj_fence_post : obj_par_wall {
  double dark = 0;
  double light = 0;
  double side_board = 0;    // a post stands fence_board_reach to the right
  double bottom_board = 0;  // a post stands fence_board_reach below
  double bounce = 0;        // wobble amplitude, falls by 0.2 per step
  double bounce_x = 0, bounce_y = 0;
  double water_ripple = 0;  // steps until the next extra ripple on the beach
  rt::render::Mat4 my_matrix{}, my_matrix_side_board{}, my_matrix_bottom_board{};

  void create() override;
  void room_start() override;
  void step() override;
  void draw() override;
  // Blasts destroy posts; the neighbours drop their boards two steps later.
  void destroy() override;
  void alarm_0() override;  // the board test again
  void user_0() override;   // rebuilds the three transforms
  void user_1() override;   // the board test

  // The body's turn as an entity turn (degrees, counter-clockwise on screen).
  double body_turn() const;
};

struct obj_rock_round : rt::Entity {
  double rock_id = 0;  // serial within the room, -1 once its first roll was handled
  double yangle = 0, xangle = 0;
  double z = 0;             // sink depth in a hole; the ball's centre is 10 above it
  double initual_size = 0;  // its largest scale while over a hole's swallowing square
  rt::render::Mat4 my_matrix{};

  void create() override;
  void room_start() override;
  void step() override;
  void draw() override;
  void rebuild_matrix();

  // The body's position and speed; the entity's own without a body.
  double phy_x() const;
  double phy_y() const;
};
