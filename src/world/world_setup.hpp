#pragma once
// The seven world setup entities, one per world: music, the world's model
// set (built at room start, freed at room end), the endless ground that
// follows the dog in whole texture repeats, and the wall and hole images.
#include <string>
#include <vector>

#include "engine/model.hpp"
#include "world/parents.hpp"

struct WorldInfo {
  int world;        // 1 to 7
  int music;        // sound asset of the world's track
  double grid;      // G: the ground snaps to it
  double repeat;    // R = 1200 / G: texture repeats over the ground square
  texture* ground;  // the ground texture's handle in `global`
};

struct obj_world_setup : obj_par_contr {
  double floored_player_x = 0, floored_player_y = 0;
  model mod_room_floor = -1;

  // The family frame alone behaves as the first world without its images.
  virtual const WorldInfo& info() const;
  // The world's images for walls and holes (create handler).
  virtual void set_images() {}
  virtual void put_back() {}
  // The music track for this room.
  virtual int music_track() const { return info().music; }
  // Models built beyond the world's set in this room.
  virtual std::vector<std::string> extra_models() const { return {}; }

  void create() override;
  void room_start() override;
  void end_step() override;
  void draw() override;
  void room_end() override;

  // What room start built, in order (handle names), for checks and room end.
  std::vector<std::string> built;
};

struct obj_grass : obj_world_setup {
  const WorldInfo& info() const override;
  void set_images() override;
  void put_back() override;
};
struct obj_desert : obj_world_setup {
  const WorldInfo& info() const override;
  void set_images() override;
  void put_back() override;
};
struct obj_snow : obj_world_setup {
  const WorldInfo& info() const override;
  void create() override;
  void set_images() override;
  void put_back() override;
};
struct obj_city : obj_world_setup {
  const WorldInfo& info() const override;
  void set_images() override;
};
struct obj_beach : obj_world_setup {
  const WorldInfo& info() const override;
  void create() override;
  void set_images() override;
  void room_start() override;
  void room_end() override;
  // The water frame and the mist; obj_beach_sand draws the sea floor.
  void step() override;
  void draw() override;
  int img_index = 0;
  model mod_room_floor_water = -1;
};
struct obj_forest : obj_world_setup {
  const WorldInfo& info() const override;
  void set_images() override;
  int music_track() const override;
  std::vector<std::string> extra_models() const override;
};
struct obj_farm : obj_world_setup {
  const WorldInfo& info() const override;
  void set_images() override;
};

// The handles of world w's model set (core set and its own models), in
// building order; bonus room 10 adds three for the forest.
std::vector<std::string> world_model_set(int w);
// floor(v / g) * g, toward negative infinity.
double floor_to_grid(double v, double g);
