#pragma once
// The entity base. Game types derive from it (directly or through a parent
// type) and override the handlers they need; a handler a type leaves out
// runs its parent's, which is plain C++ inheritance.
#include <cstdint>

#include "runtime/mask.hpp"

namespace rt {

struct TypeInfo;

// The id value for "no instance".
constexpr int noone = -4;

// Path end actions: stop, start again from the first point, continue from
// the end (a closed path goes round), run back.
enum class PathEnd { stop = 0, restart = 1, continue_ = 2, reverse = 3 };

class Entity {
 public:
  virtual ~Entity() = default;

  // Handlers, one per phase of the loop (see loop.hpp) plus the lifecycle
  // events. All default to nothing.
  virtual void create() {}
  virtual void destroy() {}
  virtual void begin_step() {}
  virtual void alarm_0() {}
  virtual void alarm_1() {}
  virtual void alarm_2() {}
  virtual void alarm_3() {}
  virtual void alarm_4() {}
  virtual void alarm_5() {}
  virtual void alarm_6() {}
  virtual void alarm_7() {}
  virtual void alarm_8() {}
  virtual void alarm_9() {}
  virtual void alarm_10() {}
  virtual void alarm_11() {}
  virtual void step() {}
  virtual void end_step() {}
  virtual void pre_draw() {}
  virtual void draw_begin() {}
  virtual void draw() {}
  virtual void post_draw() {}
  virtual void overlay_begin() {}
  virtual void overlay() {}
  virtual void overlay_end() {}
  virtual void room_start() {}
  virtual void room_end() {}
  virtual void game_start() {}
  virtual void game_end() {}
  // A mouse button went up this step, wherever the pointer is (after the
  // frame timers, before the step phase).
  virtual void global_left_released() {}
  virtual void global_right_released() {}
  // The answer to a yes-or-no question asked earlier (its id), at the start
  // of the step in which it arrived.
  virtual void async_dialog(int question, bool yes) {}
  virtual void user_0() {}
  virtual void user_1() {}
  virtual void user_2() {}
  virtual void user_3() {}
  virtual void user_4() {}
  virtual void user_5() {}
  virtual void user_6() {}
  virtual void user_7() {}
  virtual void user_8() {}
  virtual void user_9() {}
  virtual void user_10() {}
  virtual void user_11() {}
  virtual void user_12() {}
  virtual void user_13() {}
  virtual void user_14() {}
  virtual void user_15() {}

  // Runs frame-timer handler n (0..11) or user event n (0..15); others are ignored.
  void event_alarm(int n);
  void event_user(int n);

  // Identity.
  int id = 0;
  const TypeInfo* object_index = nullptr;
  const char* type_name() const;
  // True when this instance's type is `type` or one of its descendants.
  bool is(const TypeInfo& type) const;
  bool alive() const { return alive_; }
  bool active() const { return active_; }

  // Placement and motion, in room units and units per step; y grows downward.
  double x = 0, y = 0;
  double xstart = 0, ystart = 0;
  double xprevious = 0, yprevious = 0;
  double hspeed = 0, vspeed = 0;  // moved by the loop after the step phase
  double direction = 0;           // degrees, counter-clockwise on screen; paths keep it current
  double image_xscale = 1, image_yscale = 1;
  double image_angle = 0;  // degrees, counter-clockwise on screen
  double image_alpha = 1;
  double depth = 0;  // greater depth draws first
  bool visible = true;
  bool persistent = false;

  // Twelve frame timers: n > 0 fires in the n-th timer phase from now;
  // 0 or less is off. After firing a timer reads -1 unless its handler armed it again.
  int alarm[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

  // Path following (paths.hpp). path_index -1: none.
  int path_index = -1;
  double path_position = 0;  // 0..1 along the path's length
  double path_speed = 0;     // units per step; may change every step
  double path_scale = 1;
  double path_orientation = 0;  // degrees
  PathEnd path_endaction = PathEnd::stop;
  double path_xstart = 0, path_ystart = 0;  // where point 0 lies in the room

  // Physics body handle of the physics world, -1 when the instance has none.
  int body = -1;

  // The collision mask; starts as the type's and may be changed per instance.
  Mask mask;

  // Placed instance: its index in the room record, -1 when made by code.
  int placement = -1;

  // Overlap helpers at this instance's own mask (world.hpp implements them).
  Box bbox() const;
  OrientedBox shape() const { return shape_at(x, y); }
  OrientedBox shape_at(double px, double py) const;

 private:
  friend class World;
  bool alive_ = true;
  bool active_ = true;
  // Grid bookkeeping: the box last indexed and the query stamp.
  Box indexed_{};
  bool indexed_valid_ = false;
  // What the indexed box was made from; unchanged inputs skip the rebuild.
  double key_[5] = {};
  Mask key_mask_{};
  bool listed_masked_ = false;
  std::uint32_t stamp_ = 0;
  int slot_ = -1;  // index in the creation-order list
  // The box an asleep instance is filed under.
  Box sleep_box_{};
  bool sleep_filed_ = false;
};

}  // namespace rt
