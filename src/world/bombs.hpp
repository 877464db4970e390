#pragma once
// Bomb piles that throw out lit bombs when the dog runs into them fast,
// bombs that roll, burn down, swell and blow up, and the explosions, domes
// that grow for 11 steps, break what they reach and light other bombs.
#include "runtime/render/matrix.hpp"
#include "world/parents.hpp"

// The bomb's fuse timer; parked while the game is paused.
inline constexpr int alarm_fuse = 0;
// Fuse lengths in steps: lit by a pile or the dog, or by an explosion.
inline constexpr int bomb_fuse_long = 150;
inline constexpr int bomb_fuse_short = 60;
// A pile throws a bomb when the dog's speed at the end of the previous step
// is above this; it then ignores the dog for bomb_pile_cooldown steps.
inline constexpr double bomb_pile_release_speed = 6;
inline constexpr double bomb_pile_cooldown = 15;
// The dog lights a resting bomb it runs into faster than this.
inline constexpr double bomb_light_speed = 5;
// The dome's radius at scale 1.
inline constexpr double explosion_radius = 64;

struct obj_bomb_pile : obj_par_wall {
  double point = -1;  // direction thrown bombs slide; -1: a new random one each time
  double bomb_counter = 0;
  double bounce = 0;
  double bounce_x = 0, bounce_y = 0;
  double water_ripple = 0;
  rt::render::Mat4 my_matrix{};

  void create() override;
  void room_start() override;
  void step() override;
  void draw() override;
  void rebuild_matrix();
  // The body's position; the entity's own without a body.
  double phy_x() const;
  double phy_y() const;
};

struct obj_bomb : rt::Entity {
  double exploding = 0;                   // lit: the fuse runs
  double warn = 0;                        // burnt down: it swells
  int old_alarm = -3;                     // the fuse parked during a pause, -3 when none is
  double move_to_x = -1, move_to_y = -1;  // end of the slide out of a pile; -1: not sliding
  double yangle = 0, xangle = 0;
  double spark = 0;
  int my_sound = -1;

  void create() override;
  void step() override;
  void alarm_0() override;  // the fuse has burnt down
  void draw() override;
  // Lights the bomb with a fuse of `fuse` steps; the fuse sound when asked.
  void light(int fuse, bool with_sound);
  double phy_x() const;
  double phy_y() const;
};

struct obj_explotion : obj_par_hazerd {
  void create() override;
  void step() override;
  void draw() override;
};
