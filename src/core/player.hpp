#pragma once
// The dog the player steers: a physics body on the ground plane, drawn as a
// body with two swinging leg pairs. Its body and step are here and in
// player*.cpp; steering is steering.cpp, the hit box player_hit_box.cpp, the
// activation culling around it culling.cpp.
#include <array>
#include <functional>

#include "runtime/types.hpp"
#include "world/parents.hpp"

// Frame timers of the dog.
inline constexpr int alarm_culling = 0;
inline constexpr int alarm_bush_sound = 2;

struct obj_player : rt::Entity {
  double z = 0;                   // height: 0 on the ground, negative while it falls into a hole
  double falling_in_hole = 0;     // set by the hit box on capture; never cleared in the room
  double leg_rotate = 0;          // leg swing, degrees
  double leg_direction = 1;       // +1 or -1: the sense the swing moves in
  double speed_prev = 0;          // the body's speed at the end of the previous step
  double prev_x = 0, prev_y = 0;  // position refreshed every odd step
  std::array<double, 4> food{};   // foods eaten in this run, by food index
  double water_ripple = 0;        // steps to the next wake ring on the beach
  double bush_sound_can_play = 1;
  double dont_move_timer = 0;     // steering is blocked while above 0
  double radioL = 1, radioP = 1;  // aspect factors of the culling box

  void create() override;
  void begin_step() override;
  void step() override;
  void end_step() override;
  void draw() override;
  void alarm_0() override;  // the culling pass
  void alarm_2() override;  // the bush rustle may sound again

  // The physics body's state (room units, units per step). Without a body
  // the entity's own position stands in and the velocity reads 0.
  double phy_x() const;
  double phy_y() const;
  double phy_vx() const;
  double phy_vy() const;
  double phy_speed() const;
  void set_phy_position(double px, double py);  // moves the entity with it
  void set_phy_velocity(double vx, double vy);
  void set_phy_damping(double c);
  void apply_impulse(double ix, double iy);
  // Copies the body's position to the entity.
  void sync_from_body();
};

// The dog of the room, or nullptr when there is none (or it is gone).
obj_player* player();
// The dog's physics position (its instance position when it has no body);
// false when the room has no dog.
bool dog_position(double& x, double& y);

// Ground effects, the first stage of the dog's step; vases break before them.
void scr_player_breakables(obj_player& p);
void scr_player_ground_effects(obj_player& p);
// Wake rings behind the dog on the beach water (player_wake.cpp).
void scr_player_wake(obj_player& p);
// On a beach, makes the store's room for the wake's rings on entering it.
void scr_player_wake_ready();
// The whirlpools' pull (player_whirlpools.cpp).
void scr_player_whirlpools(obj_player& p);
// The push of the wind puff the dog stands in (player_ground_wind.cpp).
void scr_player_wind(obj_player& p);

// The lift of the body and front legs over the back legs.
inline constexpr double dog_lift = 3.15;
inline constexpr double dog_lift_beach = 4;
inline constexpr double dog_pivot_height = 11.15;

// What the drawing asks of the static shadows: the shadow entity's code sets
// it to select a receiving shader and report whether it did (unset: never).
std::function<bool()>& dog_receive_shadows_hook();

// The transform of one of the dog's three parts (0 body, 1 back legs,
// 2 front legs) as the drawing sets it: r the leg swing, h the heading,
// (sx, sy) the dog's scale, (X, Y, z) its position and height, F the lift.
struct DogPose {
  double r = 0, h = 0, sx = 1, sy = 1, X = 0, Y = 0, z = 0, F = dog_lift;
};
enum class DogPart { body = 0, back_legs = 1, front_legs = 2 };
// Applies the part's chain to a model-space point (for tests and tools).
void dog_part_point(DogPart part, const DogPose& pose, double& x, double& y, double& zz);
