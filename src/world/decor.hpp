#pragma once
// Decor and effects: things on the ground the dog cannot touch (small rocks,
// star fish, plant and flower patches, pond plants, ponds and their fish),
// the short-lived rings on the beach water, and the pointer arrow. None has
// a body. Ground decor builds its transform once at room start.
#include "runtime/render/matrix.hpp"
#include "runtime/types.hpp"
#include "world/parents.hpp"

// Drawing depths. The pond's basin draws before its fish and the fish
// before the see-through water copy, so the fish show through it.
inline constexpr double pond_basin_depth = 12;
inline constexpr double fish_pond_depth = 11;
inline constexpr double pond_water_depth = 10;
// Rings on the beach water draw after the water surface and blend over it.
inline constexpr double water_ring_depth = -48;
// The arrow draws after the world, with the depth test off, before the HUD.
inline constexpr double arrow_depth = -1000;

// Height rules by the ground under an entity (its mask against the floor
// pieces at its own position).
bool decor_on_grass_square(const rt::Entity& e);
// Patches, cattails and ponds: 3 on a grass square, else 0.
double decor_ground_z(const rt::Entity& e);
// Lily pads: 24 on the beach water, 6 on a grass square, else 3.
double lily_pad_z(const rt::Entity& e);

struct obj_small_rocks : rt::Entity {
  double dark = 0;
  rt::render::Mat4 my_matrix{};
  void create() override;
  void room_start() override;
  void draw() override;
};

struct obj_star_fish : rt::Entity {
  double dark = 0;
  rt::render::Mat4 my_matrix{};
  void create() override;
  void room_start() override;
  void draw() override;
};

struct obj_patch_of_plants : rt::Entity {
  double z = 0;
  rt::render::Mat4 my_matrix{};
  void create() override;
  void room_start() override;
  void draw() override;
};

struct obj_flower_patch : rt::Entity {
  double z = 0;
  rt::render::Mat4 my_matrix{};
  void create() override;
  void room_start() override;
  void draw() override;
};

struct obj_lily_pad : rt::Entity {
  double z = 0;
  rt::render::Mat4 my_matrix{};
  void create() override;
  void room_start() override;
  void draw() override;
};

struct obj_cattail : rt::Entity {
  double z = 0;
  rt::render::Mat4 my_matrix{};
  void create() override;
  void room_start() override;
  void draw() override;
};

// A placed pond draws its dirt basin; at room start it makes its water
// copy (`water_only` 1), which draws the see-through water.
struct obj_pond : rt::Entity {
  double water_only = 0;
  double z = 0;
  int water_copy = rt::noone;  // the copy's id, on the placed pond
  rt::render::Mat4 my_matrix{};
  void create() override;
  void room_start() override;
  void draw() override;
};

// Swims the path `pth_fish` from where it was placed, round and round; in
// the sea just under the water, elsewhere under a pond's water.
struct obj_fish : rt::Entity {
  double z = 0;
  void create() override;
  void step() override;
  void draw() override;
};

// Spreads and fades where something was hit in the beach water.
struct obj_water_ripple : rt::Entity {
  double scale = 0.8;
  double alpha = 1;
  void step() override;
  void draw() override;
};

// A wake ring behind the running dog; `life` (the dog's speed x 5) is the
// number of steps it takes to fade.
struct obj_wave : rt::Entity {
  double scale = 0.8;
  double alpha = 1;
  double z = 0;
  double life = 0;
  void create() override;
  void step() override;
  void draw() override;
};

// The spinning marker on the spot that the pointer steers the dog to.
struct obj_arrow : obj_par_contr {
  double arrow_rotate = 0;
  void draw() override;
};

// Whether the arrow shows this step: not in the trailer, not paused, with a
// pointer target, and with neither pointer button held.
bool arrow_shows();
