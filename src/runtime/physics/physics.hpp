#pragma once
// The physics world: Box2D 2.4 behind handles, speaking room units.
//
// Positions are room units, velocities room units per step, angles degrees.
// Room axes map straight onto Box2D's (x right, y down), so a body's angle
// grows clockwise on screen: it is the opposite of an entity's turn angle.
// Impulses are kg*m/s and forces newtons, as Box2D has them; the game's
// numbers (steering 0.85, whirlpool 5..12, wind 2.5, blast 2) are in these.
//
// Calibration (every number that ties the game's behaviour to the world):
//
//   kMetresPerUnit = 0.1. The dog is 12 units in radius (1.2 m), a wall cell
//   32 units (3.2 m), rooms up to a few thousand units: all inside the range
//   Box2D is tuned for (0.1 m to 10 m moving shapes, a few hundred metres of
//   world). At the top speed below a body moves 0.75 m per update, well
//   under Box2D's 2 m translation cap, so fast runs don't clip.
//
//   One update of 1/30 s per game step. Box2D damps as v *= 1 / (1 + h*c),
//   after the step's impulses and forces are in.
//
//   The dog, running on plain ground: each step the controller adds the
//   impulse 0.85 (velocity change a = 0.85 / m), the ground multiplies the
//   velocity by 0.75 and sets the damping c = 0.5 (d = 1 / (1 + 0.5/30) =
//   60/61). The steady speed v solves v = (0.75 v + a) d, so
//   v = a / (1/d - 0.75) = 3.75 a. The game asks that a dog at full run breaks
//   vases (speed above 7), lets bomb piles throw bombs (above 6) and lights
//   bombs (above 5), and rings on the beach show that 7.5 is the top speed
//   it has in mind. So a = 2 units per step = 0.2 m / (1/30 s) = 6 m/s, and
//   m = 0.85 / 6 = 0.14167 kg. A circle of 1.2 m holds 4.5239 m^2, giving the
//   dog's density 0.031315 (kDogDensity). From rest the dog passes 5 after 4
//   steps, 6 after 6 and 7 after 9; a diagonal run is as fast as a straight
//   one, since the game sends the impulse at 0.85 in every direction.
//   On ice (c = 0.01, factor 0.9 up to 6 and 0.75 above) the speed passes 7
//   after 5 steps and settles at 2 / (1/d - 0.75) = 7.99, and the dog coasts
//   far once the keys let go.
//   In a bush (c = 3, d = 10/11) the steady speed falls to
//   2 / (1.1 - 0.75) = 5.71: a bush slows the dog below the vase threshold.
//
//   Forces act for one update: a force F changes the dog's velocity by
//   F / m / 30 m/s = F * 0.0784 units per step. A whirlpool 35 units away
//   pulls with 7.5 (0.59 units per step per step, a drift of 2.2 under the
//   ground factor: weaker than steering, so the dog can run out of the pull
//   it has not yet been swallowed by); a gust's 2.5 adds 0.2 per step, and
//   the gust's 1.9 hold does the rest. A body of the dog's mass pushed by a
//   blast's force of 2 over the 11 steps of the dome leaves at about 1.7
//   units per step; heavier bodies (a rock of density 0.03 and 16 units in
//   radius weighs 1.7 dog masses) proportionally less.
//   Walls and obstacles: static, friction 0.2, no bounce, so the dog slides
//   along them instead of sticking. The dog: friction 0.2, restitution 0.1,
//   fixed rotation (its heading is the game's, not the world's).
#include <cstdint>
#include <vector>

namespace rt {
class Entity;
}

namespace rt::phys {

inline constexpr double kMetresPerUnit = 0.1;
inline constexpr int kStepsPerSecond = 30;
inline constexpr double kDogRadius = 12;
inline constexpr double kDogDensity = 0.85 / 6.0 / (3.14159265358979323846 * 1.2 * 1.2);
inline constexpr double kWallFriction = 0.2;

using Body = int;  // a handle; -1 is none; handles are never reused

enum class BodyKind { static_body, dynamic_body, kinematic_body };
enum class ShapeKind { box, circle, polygon };

struct Shape {
  ShapeKind kind = ShapeKind::box;
  double half_w = 16, half_h = 16;  // box
  double radius = 16;               // circle
  double off_x = 0, off_y = 0;      // centre of a box or circle from the body's origin
  std::vector<double> points;       // polygon: x0 y0 x1 y1 ..., 3 to 8 corners, room units
};

// A body as its entity type describes it.
struct BodyDesc {
  BodyKind kind = BodyKind::static_body;
  std::vector<Shape> shapes;
  double density = 1;
  double friction = kWallFriction;
  double restitution = 0;
  double linear_damping = 0;
  double angular_damping = 0;
  bool fixed_rotation = false;
  bool sensor = false;  // takes part in overlap tests but pushes nothing
  bool bullet = false;  // continuous collision against other moving bodies
};

// The dog's body: a circle of kDogRadius, calibrated above.
BodyDesc dog_body();
// A static box of the given half sizes around the origin.
BodyDesc wall_body(double half_w, double half_h);

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Gravity in units per step per step; iterations of the solver; updates per
  // second (one game step runs max(1, round(ups / 30)) updates).
  void setup(double gravity_x, double gravity_y, int iterations, int updates_per_second);
  void set_paused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  // One game step. Queued impulses and forces go in first. While paused
  // nothing moves and whatever was queued is dropped.
  void step();
  // Destroys every body (a room change).
  void clear();

  Body create(const BodyDesc& desc, double x, double y, double angle_deg = 0);
  void destroy(Body b);
  bool exists(Body b) const;
  int count() const { return live_; }

  double x(Body b) const;
  double y(Body b) const;
  void set_position(Body b, double x, double y);
  double angle(Body b) const;  // degrees, clockwise on screen
  void set_angle(Body b, double deg);
  double vx(Body b) const;
  double vy(Body b) const;
  double speed(Body b) const;
  void set_velocity(Body b, double vx, double vy);
  double angular_velocity(Body b) const;  // degrees per step
  void set_angular_velocity(Body b, double deg_per_step);
  double linear_damping(Body b) const;
  void set_linear_damping(Body b, double c);
  bool active(Body b) const;
  void set_active(Body b, bool on);
  double mass(Body b) const;

  // Both take effect in the next update; several add up.
  void apply_impulse(Body b, double px, double py, double ix, double iy);
  void apply_force(Body b, double px, double py, double fx, double fy);

  // Whether body a, moved by (dx, dy) and kept at its angle, meets body b.
  // Inactive bodies still answer: the shapes are tested, not the contacts.
  bool overlaps(Body a, double dx, double dy, Body b) const;
  // Whether body a, moved by (dx, dy), meets a box of half sizes (hw, hh)
  // centred at (cx, cy) and turned by turn_deg (an entity's turn angle).
  bool overlaps_box(Body a, double dx, double dy, double cx, double cy, double hw, double hh,
                    double turn_deg) const;
  // Every active body that body a, moved by (dx, dy), meets.
  std::vector<Body> overlapping(Body a, double dx, double dy) const;

  // The body's solid shapes (sensors left out) in room units and in the
  // body's own frame: circles, and every box or polygon as its corners.
  // For tools that map a room.
  std::vector<Shape> shapes(Body b) const;

  // Bodies whose shapes touch body a after the last update (the world's own
  // contacts, so only active, solid bodies), in handle order.
  std::vector<Body> touching(Body a) const;

  double units_per_step_per_mps() const;

 private:
  struct Impl;
  Impl* impl_;
  bool paused_ = false;
  int live_ = 0;
};

// The game's one world.
World& world();

// Whether the instance's body is in the world: a handle may outlive its body.
bool has_body(const Entity& e);

}  // namespace rt::phys
