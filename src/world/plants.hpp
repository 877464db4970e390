#pragma once
// Plants: five kinds of tree, bushes and corn stalks, and the clearing that
// cuts paths through bushes at room start.
//
// Trees are solid only near the dog: their bodies switch on within 30 units
// of it, so the physics world holds just the trees that matter. Bushes and
// corn have no body; the dog's own step slows it in them, shakes the bushes
// and bends the stalks (core/player_ground_wind.cpp).
#include "runtime/render/matrix.hpp"
#include "world/parents.hpp"

// The dog's body switches a tree's body on below this distance.
inline constexpr double tree_body_reach = 30;

// What the five trees share: the shake after the dog runs into one and the
// body that only exists close to the dog. Not a type of its own: each tree
// is a member of the wall family.
struct TreeBase : obj_par_wall {
  double dark = 0;
  double bounce = 0;  // shake amplitude in units; falls by 0.2 per step
  double bounce_x = 0, bounce_y = 0;

  void create() override;
  void room_start() override;
  void step() override;

  // The body switch, the touch test with its shake and rustle; true when
  // the dog touched the tree this step.
  bool tree_touch();
  // The shake decays and sets a fresh jitter.
  void tree_shake();
  // Swaying trees: turn, scale with the shared sway, move.
  rt::render::Mat4 sway_matrix() const;
};

struct obj_birch_tree : TreeBase {
  void draw() override;
};

struct obj_palm_tree : TreeBase {
  double water_ripple = 0;  // steps until the next ripple may start

  void create() override;
  void step() override;
  void draw() override;
};

struct obj_pine_tree : TreeBase {
  void draw() override;
};

struct obj_tree : TreeBase {
  void draw() override;
};

struct obj_tree_trimmed : TreeBase {
  rt::render::Mat4 my_matrix{};

  void room_start() override;
  void step() override;
  void draw() override;
  void user_0() override;  // rebuilds my_matrix
};

struct obj_bush : rt::Entity {
  double dark = 0;
  double berries = 0;
  double bounce = 0;
  double bounce_x = 0, bounce_y = 0;
  double bush_id = 0;  // serial within the room; -1 once the dog's run through was recorded
  rt::render::Mat4 my_matrix{};

  void create() override;
  void room_start() override;
  void step() override;
  void draw() override;
  void user_0() override;  // rebuilds my_matrix
};

struct obj_corn : rt::Entity {
  double dark = 0;
  double angle = 0;  // minus the direction from the stalk to the dog
  double push = 0;   // lean in degrees, 0 to 48
  double corn_id = 0;
  rt::render::Mat4 my_matrix{};

  void create() override;
  void room_start() override;
  void begin_step() override;
  void draw() override;
  void user_0() override;  // rebuilds my_matrix: the lean stays until the next push
};

// Removes every bush under its area on the first step, then itself.
struct obj_destroy_bushes : rt::Entity {
  void create() override;
  void step() override;
  void alarm_0() override;
};

// One step of a shake's decay: 0.2 less, never below 0, and exactly 0 once
// the steps have used it up (0.2 is not exact in binary).
inline double shake_decay(double bounce) {
  const double b = bounce - 0.2;
  return b < 1e-6 ? 0 : b;
}

// Steps the clearing entity lives, bushes of the room's creation code included.
inline constexpr int destroy_bushes_life = 2;
