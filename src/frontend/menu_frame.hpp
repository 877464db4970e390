#pragma once
// What every menu-room controller shares: the endless floor that follows
// the dog in whole tiles, and building and freeing the room's models.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/model.hpp"
#include "world/parents.hpp"

// The models a room builds at room start; freed in reverse at room end.
class RoomModels {
 public:
  // Runs the model script into `handle` (the script may set it itself).
  void build(model& handle, const char* script, std::vector<double> args = {});
  void adopt(model& handle);
  void free_all();
  int size() const { return static_cast<int>(handles_.size()); }

 private:
  std::vector<model*> handles_;
};

struct obj_menu_controller : obj_par_contr {
  model mod_room_floor = -1;
  double floored_player_x = 0;
  double floored_player_y = 0;
  RoomModels built;

  // The floor: a 1200-unit square whose texture repeats `repeats` times.
  void build_floor(double repeats);
  // Snaps the dog's physics position to the grid; `toward_zero` cuts by
  // whole-number division instead of the floor function.
  void follow_dog(double grid, bool toward_zero);
  void draw_floor(texture tex);
  void free_models();
};


// The flat signs of the menu rooms: a layer that scales by `scale` and
// then moves to (x, y, z); a plate in it; white text centred on x, its top at y.
void menu_sign_layer(double x, double y, double z, double scale);
void menu_sign_plate(double x1, double y1, double x2, double y2, double radius);
void menu_sign_text(double x, double y, const std::string& s, double colour = 16777215,
                    double wrap_width = -1, double sep = -1);
