#pragma once
// The instance store of the running room: creation, destruction, type
// changes, lookups by id, by-type iteration in creation order, overlap
// queries through a spatial grid, and activation.
//
// Pointers to instances stay valid until the end of the current phase (a
// destroyed instance is reclaimed between phases); keep ids across phases
// and look them up with find().
//
// The grid follows plain writes to x, y, scales, turn and mask: at every
// phase, after each handler for the instance that ran it, and after each
// instance a with<T> visits. Code that moves some other instance and asks
// about it within the same handler calls world().touch(e) in between.
//
// Asleep (deactivated) instances cost nothing per step: the store keeps the
// awake ones apart (by type and by handler), so walks and counts see only
// those. An asleep instance is found again by region where it fell asleep;
// code that moves one while it sleeps calls world().touch(e) after.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/entity.hpp"
#include "runtime/mask.hpp"
#include "runtime/node_pool.hpp"
#include "runtime/store_index.hpp"
#include "runtime/types.hpp"

namespace rt {

// The first id handed out; ids grow by one per instance created.
constexpr int first_instance_id = 100001;

// A list of instances that a query hands back; its memory is kept for the
// next one.
using EntityList = std::vector<Entity*, ArrayPool<Entity*>>;

// Called when an instance is made, leaves the world for good, is
// deactivated or activated (the physics world makes, drops, sleeps or wakes
// its body).
struct InstanceHooks {
  // Made, with its position, scale and turn, just before its create handler.
  std::function<void(Entity&)> made;
  std::function<void(Entity&)> removed;
  std::function<void(Entity&)> deactivated;
  std::function<void(Entity&)> activated;
};

class World {
 public:
  World();
  ~World();

  // Creates an instance, puts it in the grid and runs its create handler.
  Entity* create(const TypeInfo& type, double x, double y);
  // Creates without running the create handler (the room entry runs it).
  Entity* make(const TypeInfo& type, double x, double y);
  // Marks dead at once (gone from every query) and runs the destroy handler.
  void destroy(Entity* e, bool run_handler = true);
  // Replaces the instance by one of another type with the same id, place in
  // the creation order and base fields. With perf, runs the old destroy and
  // new create handlers. Returns the new instance.
  Entity* change(Entity* e, const TypeInfo& type, bool perf);

  // An active, live instance by id; nullptr otherwise.
  Entity* find(int id) const;
  // Live instance by id, active or not.
  Entity* find_any(int id) const;

  // Calls f on every active instance of type (descendants included; nullptr:
  // every type) in creation order. Instances created during the walk are not
  // visited; destroyed or deactivated ones are skipped from then on.
  void each(const TypeInfo* type, const std::function<void(Entity&)>& f);
  int count(const TypeInfo* type) const;
  Entity* nth(const TypeInfo* type, int n) const;
  Entity* nearest(const TypeInfo* type, double x, double y, const Entity* notme = nullptr) const;
  Entity* furthest(const TypeInfo* type, double x, double y) const;

  // Overlap queries. Each returns the earliest created matching instance
  // (or nullptr), skipping notme; any_overlap_shape stops at the first match.
  Entity* overlap_shape(const OrientedBox& s, const TypeInfo* type, const Entity* notme) const;
  Entity* overlap_circle(double x, double y, double r, const TypeInfo* type,
                         const Entity* notme) const;
  Entity* overlap_rect(double x1, double y1, double x2, double y2, const TypeInfo* type,
                       const Entity* notme) const;
  Entity* overlap_point(double x, double y, const TypeInfo* type, const Entity* notme) const;
  bool any_overlap_shape(const OrientedBox& s, const TypeInfo* type, const Entity* notme) const;
  // Every overlapping instance, in creation order.
  EntityList overlap_list_shape(const OrientedBox& s, const TypeInfo* type,
                                const Entity* notme) const;

  // Activation.
  void deactivate(Entity* e);
  void activate(Entity* e);
  void deactivate_all(const Entity* notme);
  void activate_all();
  void deactivate_type(const TypeInfo& type, const Entity* notme);
  void activate_type(const TypeInfo& type);
  // inside: those that lie wholly or partly inside; else those wholly outside.
  void deactivate_region(double left, double top, double width, double height, bool inside,
                         const Entity* notme);
  void activate_region(double left, double top, double width, double height, bool inside);

  // Slot-order walks for the loop, over the creation-order list: the first
  // slot at or after `from` holding an active instance (whose type has
  // handler h), or npos. A walk bounded by the list's size when it began
  // skips instances made during it and sees activity as it is at each slot.
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t next_active(std::size_t from) const { return awake_.next(from); }
  std::size_t next_active(std::size_t from, Handler h) const { return awake_by_handler_[h].next(from); }
  // Calls f on every asleep instance of type (descendants included; nullptr:
  // every type) in creation order.
  void each_asleep(const TypeInfo* type, const std::function<void(Entity&)>& f);
  // Appends every asleep instance whose box (its position when maskless)
  // meets or touches b, once each, in creation order.
  void asleep_meeting(const Box& b, std::vector<Entity*>& out) const;
  // An instance's place in the creation-order list.
  static std::size_t slot_of(const Entity& e) { return static_cast<std::size_t>(e.slot_); }

  // Keeps memory at hand for `total` instances of type at once (those there
  // are count), so that making them during play takes nothing from the heap.
  void reserve(const TypeInfo& type, int total);

  // Sizes the grid's fast area to a room of w x h units.
  void set_bounds(double w, double h);
  // Re-indexes one instance after it moved, or every instance.
  void touch(Entity* e);
  void touch_all();
  // Frees the memory of dead instances for the next ones of their types,
  // and drops their slots from the list once there are enough of them to be
  // worth the walk. Run between phases only.
  void reclaim();
  // Removes every instance that is not persistent, without handlers.
  void clear_room();
  // Removes every instance, persistent ones too, without handlers.
  void clear_all();
  // Restarts the id counter (a new game).
  void reset_ids() { next_id_ = first_instance_id; }

  // The creation-order list; a dead entry (or, once reclaim has freed it, a
  // dead stand-in) stays until the list is compacted.
  const std::vector<Entity*>& instances() const { return order_; }
  int size() const { return static_cast<int>(order_.size()); }
  int live_count() const { return live_; }

  InstanceHooks hooks;

 private:
  // A set of slots: one bit each, and one bit per word of them for a quick
  // skip over empty stretches.
  class SlotSet {
   public:
    void set(std::size_t s);
    void reset(std::size_t s);
    // Makes room for slot s without setting it.
    void cover(std::size_t s);
    std::size_t next(std::size_t from) const;
    void clear();

   private:
    std::vector<std::uint64_t> words_, summary_;
  };
  // The live instances of one type (not its descendants), awake and asleep,
  // and the storage of its freed instances, kept for the next ones made.
  struct TypeSlots {
    const TypeInfo* type = nullptr;
    SlotSet awake, asleep;
    int awake_count = 0, asleep_count = 0;
    int owned = 0;  // instances in the store's memory, live or not yet reclaimed
    std::vector<void*> spare;
  };
  // A grid cell: the first of its links in cell_links_, -1 when empty.
  struct Cell {
    int head = -1;
  };
  using CellMap = std::unordered_map<std::uint64_t, Cell, std::hash<std::uint64_t>,
                                     std::equal_to<std::uint64_t>,
                                     NodePool<std::pair<const std::uint64_t, Cell>>>;
  static std::uint64_t key(int cx, int cy) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
           static_cast<std::uint32_t>(cy);
  }
  bool in_dense(int cx, int cy) const;
  Cell* cell_at(int cx, int cy, bool make);
  const Cell* cell_at(int cx, int cy) const;
  void grid_insert(Entity* e, const Box& b);
  void grid_remove(Entity* e);
  bool in_large(const Box& b) const;
  // Visits the live, active candidates of type whose boxes may meet q, once each.
  template <class F>
  void candidates(const Box& q, const TypeInfo* type, const Entity* notme, F&& f) const;
  bool region_hit(const Entity& e, const Box& r) const;
  void set_active(Entity* e, bool on);
  // Puts a live instance into (on) or takes it out of every slot set its
  // type, handlers and activity give it.
  void mark(Entity* e, bool on);
  TypeSlots& slots_of(const TypeInfo* type);
  // The per-type records under type (itself and its descendants).
  const std::vector<int>& slots_under(const TypeInfo& type) const;
  // The first slot at or after from in the union of one set of each record.
  std::size_t next_in(const std::vector<int>& under, std::size_t k, bool awake,
                      std::size_t from) const;
  // The index of asleep instances by the box they fell asleep with.
  void sleep_insert(Entity* e);
  void sleep_remove(Entity* e);
  // Takes a live instance out of every walk and index but the id index; its
  // memory goes with the next reclaim.
  void retire(Entity* e);
  // Drops the dead from the list and frees them.
  void compact();
  // Frees the dying and puts the stand-in in their slots.
  void free_dying();
  // Storage for an instance of type, and its return (the instance destroyed).
  void* take_storage(const TypeInfo& type);
  void free_instance(Entity* e);
  // Gives the kept storage of every type back to the heap.
  void drop_spares();
  // The nearest (or furthest) active instance of type to (x, y).
  template <class Better>
  Entity* pick(const TypeInfo* type, double x, double y, const Entity* notme, Better better) const;

  std::vector<Entity*> order_;
  // The dead whose memory is not yet reclaimed, and what stands in a dead
  // one's slot after that until the list is compacted.
  std::vector<Entity*> dying_;
  Entity tomb_;
  // Instance storage taken from the heap and not given back.
  std::size_t stored_ = 0;
  IdTable by_id_;
  // Awake instances by slot: all, by handler, those with a mask; asleep ones.
  SlotSet awake_, awake_masked_, asleep_;
  SlotSet awake_by_handler_[h_count];
  std::deque<TypeSlots> types_;
  std::unordered_map<const TypeInfo*, int> type_index_;
  mutable std::unordered_map<const TypeInfo*, std::vector<int>> under_;
  // Sleepers by cell (links in sleep_links_); boxes too wide go to one list.
  CellMap sleep_cells_;
  EntityLists sleep_links_;
  std::vector<Entity*> sleep_large_;
  std::vector<Entity*> region_scratch_;
  // Dead slots not yet compacted away.
  int dead_ = 0;
  // Cells over the room (and a margin) in one array; the rest in a map.
  std::vector<Cell> dense_;
  int dense_x0_ = 0, dense_y0_ = 0, dense_w_ = 0, dense_h_ = 0;
  CellMap cells_;
  EntityLists cell_links_;
  int indexed_count_ = 0;
  std::vector<Entity*> large_;
  mutable std::uint32_t stamp_ = 0;
  int next_id_ = first_instance_id;
  int live_ = 0;
  bool dirty_ = false;
};

// The world of the running game.
World& world();

// ---- The game's operations, by type ----

template <class T>
T* instance_create(double x, double y) {
  return static_cast<T*>(world().create(type_of<T>(), x, y));
}
inline Entity* instance_create(double x, double y, const TypeInfo& type) {
  return world().create(type, x, y);
}
inline void instance_destroy(Entity* e) {
  if (e) world().destroy(e);
}
inline void instance_destroy(int id) {
  instance_destroy(world().find(id));
}
template <class T>
T* instance_change(Entity* e, bool perf) {
  return static_cast<T*>(world().change(e, type_of<T>(), perf));
}

// An active instance by id as T (nullptr when gone, inactive or not a T).
template <class T = Entity>
T* find(int id) {
  return dynamic_cast<T*>(world().find(id));
}
inline bool instance_exists(int id) {
  return world().find(id) != nullptr;
}
template <class T>
bool instance_exists() {
  return world().nth(&type_of<T>(), 0) != nullptr;
}
template <class T>
int instance_number() {
  return world().count(&type_of<T>());
}
template <class T>
T* instance_find(int n) {
  return static_cast<T*>(world().nth(&type_of<T>(), n));
}
template <class T>
T* instance_nearest(double x, double y) {
  return static_cast<T*>(world().nearest(&type_of<T>(), x, y));
}
template <class T>
T* instance_furthest(double x, double y) {
  return static_cast<T*>(world().furthest(&type_of<T>(), x, y));
}
// with<T>([](T& e) { ... }): every active T in creation order.
template <class T, class F>
void with(F&& f) {
  world().each(&type_of<T>(), [&](Entity& e) { f(static_cast<T&>(e)); });
}

// Runs f on the instance with that id when it is an active T; a gone id
// does nothing.
template <class T = Entity, class F>
void with_id(int id, F&& f) {
  if (T* e = find<T>(id)) f(*e);
}

// Overlap of self's mask placed at (x, y) with any T.
template <class T>
bool place_meeting(const Entity& self, double x, double y) {
  return world().any_overlap_shape(self.shape_at(x, y), &type_of<T>(), &self);
}
template <class T>
T* instance_place(const Entity& self, double x, double y) {
  return static_cast<T*>(world().overlap_shape(self.shape_at(x, y), &type_of<T>(), &self));
}
template <class T>
T* instance_position(double x, double y) {
  return static_cast<T*>(world().overlap_point(x, y, &type_of<T>(), nullptr));
}
template <class T>
T* collision_point(double x, double y, const Entity* notme = nullptr) {
  return static_cast<T*>(world().overlap_point(x, y, &type_of<T>(), notme));
}
template <class T>
T* collision_rectangle(double x1, double y1, double x2, double y2, const Entity* notme = nullptr) {
  return static_cast<T*>(world().overlap_rect(x1, y1, x2, y2, &type_of<T>(), notme));
}
template <class T>
T* collision_circle(double x, double y, double r, const Entity* notme = nullptr) {
  return static_cast<T*>(world().overlap_circle(x, y, r, &type_of<T>(), notme));
}
// The gap between the two instances' boxes (their positions when maskless).
double distance_to_object(const Entity& a, const Entity& b);
double distance_to_point(const Entity& a, double x, double y);
template <class T>
double distance_to_object(const Entity& self) {
  double best = -1;
  world().each(&type_of<T>(), [&](Entity& e) {
    if (&e == &self) return;
    double d = distance_to_object(self, e);
    if (best < 0 || d < best) best = d;
  });
  return best < 0 ? 1000000 : best;
}

inline void instance_deactivate_all(const Entity* notme) {
  world().deactivate_all(notme);
}
inline void instance_activate_all() {
  world().activate_all();
}
template <class T>
void instance_deactivate_object(const Entity* notme = nullptr) {
  world().deactivate_type(type_of<T>(), notme);
}
template <class T>
void instance_activate_object() {
  world().activate_type(type_of<T>());
}
inline void instance_deactivate_object(int id) {
  world().deactivate(world().find(id));
}
inline void instance_activate_object(int id) {
  world().activate(world().find_any(id));
}
inline void instance_deactivate_region(double l, double t, double w, double h, bool inside,
                                       const Entity* notme) {
  world().deactivate_region(l, t, w, h, inside, notme);
}
inline void instance_activate_region(double l, double t, double w, double h, bool inside) {
  world().activate_region(l, t, w, h, inside);
}

}  // namespace rt
