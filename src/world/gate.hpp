#pragma once
// A gate: a wall that sinks into the ground once a switch of its gate_id is
// pulled (or, in the level select, its section's cost button is bought).
#include "runtime/render/matrix.hpp"
#include "world/parents.hpp"

// What sinks the gates of a level-select section besides a switch: the
// section's Cost button once bought. The front end's buttons derive from
// this, so a gate asks them without knowing the front end.
struct obj_par_gate_opener : rt::Entity {
  double activated = 0;
  double section_id = -1;

  bool opens(double section) const { return activated == 1 && section_id == section; }
};

struct obj_gate : obj_par_wall {
  double gate_id = 0;
  double section_id = -1;  // level-select sections only; -1 matches no button
  double opened = 0;       // how far it has sunk, 0 down to -50
  double z = 0;
  rt::render::Mat4 my_matrix{};

  void create() override;
  void room_start() override;
  void step() override;
  void draw() override;
  void rebuild_matrix();
};
