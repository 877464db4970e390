#include "runtime/loop.hpp"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <vector>

#include "runtime/frame_stats.hpp"
#include "runtime/paths.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

namespace rt {
namespace {

enum class Request { none, go, restart, end, game_restart };

struct State {
  bool running = false;
  int room = 0;
  int pending_room = -1;
  Request request = Request::none;
  long steps = 0;
  long room_steps = 0;
};

State& st() {
  static State s;
  return s;
}

using Call = void (Entity::*)();

// Runs a handler on every active instance that exists now, in creation order.
void run_all(Call fn) {
  World& w = world();
  const std::size_t n = w.instances().size();
  for (std::size_t i = w.next_active(0); i < n; i = w.next_active(i + 1)) {
    (w.instances()[i]->*fn)();
    w.touch(w.instances()[i]);
  }
}

// The same, only for instances whose type has the handler.
void run_phase(Handler h, Call fn) {
  World& w = world();
  w.touch_all();
  const std::size_t n = w.instances().size();
  for (std::size_t i = w.next_active(0, h); i < n; i = w.next_active(i + 1, h)) {
    (w.instances()[i]->*fn)();
    w.touch(w.instances()[i]);
  }
  w.reclaim();
}

// Memory is not reclaimed until every draw phase has run, so the pointers
// hold through the phase. The list keeps its memory from step to step.
void run_draw_phase(Handler h, Call fn) {
  World& w = world();
  static std::vector<Entity*> now;
  now.clear();
  // An instance that changed type earlier in the step draws as its new type.
  const std::size_t n = w.instances().size();
  for (std::size_t i = w.next_active(0, h); i < n; i = w.next_active(i + 1, h))
    if (w.instances()[i]->visible) now.push_back(w.instances()[i]);
  // Deepest first, then oldest. Ids are unique, so the order is total and a
  // plain sort gives what a stable one would, without a buffer each phase.
  // Adding 0 makes -0 equal to 0; a NaN depth still sorts somewhere fixed.
  std::sort(now.begin(), now.end(), [](const Entity* a, const Entity* b) {
    const auto c = std::strong_order(b->depth + 0.0, a->depth + 0.0);
    if (c != 0) return c < 0;
    return a->id < b->id;
  });
  for (std::size_t i = 0; i < now.size(); ++i) {
    Entity* e = now[i];
    // A draw handler may destroy, deactivate or hide others.
    if (!e->alive() || !e->active() || !e->visible) continue;
    (e->*fn)();
    w.touch(e);
  }
}

// Every timer that was counting when the pass began counts down first; then
// the ones that reached zero fire in creation and timer order. A timer armed
// by a handler of this pass (the same instance's or another's) starts
// counting in the next step.
void run_timers() {
  World& w = world();
  struct Due {
    std::size_t index;
    int timer;
  };
  // Kept from pass to pass; a timer handler never runs the timers itself.
  static std::vector<Due> due;
  due.clear();
  const std::size_t n = w.instances().size();
  for (std::size_t i = w.next_active(0); i < n; i = w.next_active(i + 1)) {
    Entity* e = w.instances()[i];
    for (int a = 0; a < 12; ++a)
      if (e->alarm[a] > 0 && --e->alarm[a] == 0) due.push_back({i, a});
  }
  for (const Due& d : due) {
    // The handler may have changed the instance's type.
    Entity* e = w.instances()[d.index];
    if (!e->alive()) continue;
    // Put to sleep by an earlier handler: it fires once it is awake again.
    if (!e->active()) {
      if (e->alarm[d.timer] == 0) e->alarm[d.timer] = 1;
      continue;
    }
    // Re-armed or stopped by an earlier handler of this pass.
    if (e->alarm[d.timer] != 0) continue;
    e->alarm[d.timer] = -1;
    e->event_alarm(d.timer);
    w.touch(w.instances()[d.index]);
  }
  w.reclaim();
}

void run_motion() {
  World& w = world();
  const std::size_t n = w.instances().size();
  for (std::size_t i = w.next_active(0); i < n; i = w.next_active(i + 1)) {
    Entity* e = w.instances()[i];
    if (e->path_index >= 0) path_advance(*e);
    if (e->hspeed != 0 || e->vspeed != 0) {
      e->x += e->hspeed;
      e->y += e->vspeed;
      e->direction = point_direction(0, 0, e->hspeed, e->vspeed);
    }
  }
  w.touch_all();
}

void apply_setting(Entity& e, const Setting& s, bool trailer) {
  const Field* f = e.object_index->find_field(s.field);
  if (!f) return;
  f->set(e, trailer && s.has_trailer ? s.trailer : s.value);
}

void enter_room(int index, bool first) {
  start_trace("enter room");
  State& s = st();
  World& w = world();
  s.room = index;
  s.room_steps = 0;
  const RoomRecord& r = rooms()[index];
  w.set_bounds(r.width, r.height);
  const bool trailer = trailer_running();
  for (std::size_t i = 0; i < r.placements.size(); ++i) {
    const Placement& p = r.placements[i];
    const TypeInfo* t = type_by_name(p.type);
    if (!t || !t->make) continue;  // room_validate reports these
    Entity* e = w.make(*t, p.x, p.y);
    e->image_xscale = p.xscale;
    e->image_yscale = p.yscale;
    e->image_angle = p.angle;
    e->placement = static_cast<int>(i);
    w.touch(e);
    if (w.hooks.made) w.hooks.made(*e);
    int id = e->id;
    e->create();
    // The create handler may have changed or destroyed it.
    e = w.find_any(id);
    if (!e) continue;
    for (const Setting& st_ : p.settings) apply_setting(*e, st_, trailer);
    if (p.code) p.code(*e);
    e = w.find_any(id);
    if (!e) continue;
    w.touch(e);
    if ((p.trailer_only && !trailer) || (p.play_only && trailer)) w.destroy(e);
  }
  if (r.hook) r.hook();
  // The hook may have moved or scaled anything; queries from here on see it.
  w.touch_all();
  w.reclaim();
  if (first) run_all(&Entity::game_start);
  w.reclaim();
  run_all(&Entity::room_start);
  w.reclaim();
  if (loop_hooks().room_entered) loop_hooks().room_entered(index);
  start_trace("room entered");
}

void leave_room() {
  run_all(&Entity::room_end);
  world().reclaim();
  world().clear_room();
}

void end_game() {
  run_all(&Entity::game_end);
  world().clear_all();
  st().running = false;
}

}  // namespace

namespace {
std::vector<std::function<void()>>& setups() {
  static std::vector<std::function<void()>> s;
  return s;
}
}  // namespace

void add_game_setup(std::function<void()> fn) {
  setups().push_back(std::move(fn));
}

void run_game_setup() {
  for (auto& fn : setups()) fn();
}

void dispatch(void (Entity::*handler)()) {
  run_all(handler);
}

LoopHooks& loop_hooks() {
  static LoopHooks h;
  return h;
}

int room() {
  return st().room;
}
double room_width() {
  return rooms()[st().room].width;
}
double room_height() {
  return rooms()[st().room].height;
}

void room_goto(int index) {
  if (index < 0 || index >= static_cast<int>(rooms().size())) return;
  State& s = st();
  if (s.request == Request::end || s.request == Request::game_restart) return;
  s.request = Request::go;
  s.pending_room = index;
  if (loop_hooks().room_requested) loop_hooks().room_requested(index);
}

void room_restart() {
  State& s = st();
  if (s.request == Request::end || s.request == Request::game_restart) return;
  s.request = Request::restart;
  s.pending_room = s.room;
  if (loop_hooks().room_requested) loop_hooks().room_requested(s.room);
}

void room_expect(int index) {
  if (index < 0 || index >= static_cast<int>(rooms().size())) return;
  if (loop_hooks().room_requested) loop_hooks().room_requested(index);
}

void game_end() {
  st().request = Request::end;
}

void game_restart() {
  if (st().request != Request::end) st().request = Request::game_restart;
}

int room_pending() {
  return st().request == Request::none ? -1 : st().pending_room;
}

void game_begin() {
  State& s = st();
  world().clear_all();
  world().reset_ids();
  s = State{};
  s.running = true;
  frame_stats_between_begin();
  enter_room(0, true);
  frame_stats_between_end();
}

bool game_running() {
  return st().running;
}
long step_count() {
  return st().steps;
}
long room_step_count() {
  return st().room_steps;
}

void apply_pending() {
  State& s = st();
  Request r = s.request;
  const int target = s.pending_room;
  // Cleared before entering: a room-start handler may ask for the next room.
  s.request = Request::none;
  s.pending_room = -1;
  if (r == Request::none) return;
  // The room change belongs to the next frame, the first one it shows.
  frame_stats_between_begin();
  switch (r) {
    case Request::none:
      break;
    case Request::go:
    case Request::restart:
      leave_room();
      enter_room(target, false);
      break;
    case Request::end:
      leave_room();
      end_game();
      break;
    case Request::game_restart: {
      leave_room();
      run_all(&Entity::game_end);
      world().clear_all();
      if (loop_hooks().restarting) loop_hooks().restarting();
      enter_room(0, true);
      break;
    }
  }
  frame_stats_between_end();
}

void game_shutdown() {
  world().clear_all();
  st() = State{};
}

void game_step() {
  State& s = st();
  if (!s.running) return;
  frame_stats_step_begin();
  LoopHooks& hooks = loop_hooks();
  World& w = world();
  if (hooks.before_step) hooks.before_step();
  const std::size_t n = w.instances().size();
  for (std::size_t i = w.next_active(0); i < n; i = w.next_active(i + 1)) {
    Entity* e = w.instances()[i];
    e->xprevious = e->x;
    e->yprevious = e->y;
  }
  run_phase(h_begin_step, &Entity::begin_step);
  run_timers();
  if (hooks.input_events) {
    hooks.input_events();
    w.reclaim();
  }
  run_phase(h_step, &Entity::step);
  run_motion();
  if (hooks.physics) hooks.physics();
  w.touch_all();
  run_phase(h_end_step, &Entity::end_step);
  const bool first_in_room = s.room_steps == 0;
  if (first_in_room) start_trace("first frame: step");
  if (hooks.begin_frame) hooks.begin_frame();
  run_draw_phase(h_pre_draw, &Entity::pre_draw);
  run_draw_phase(h_draw_begin, &Entity::draw_begin);
  run_draw_phase(h_draw, &Entity::draw);
  run_draw_phase(h_post_draw, &Entity::post_draw);
  if (hooks.begin_overlay) hooks.begin_overlay();
  run_draw_phase(h_overlay_begin, &Entity::overlay_begin);
  run_draw_phase(h_overlay, &Entity::overlay);
  run_draw_phase(h_overlay_end, &Entity::overlay_end);
  w.reclaim();
  if (first_in_room) start_trace("first frame: drawn");
  if (hooks.end_frame) hooks.end_frame();
  if (first_in_room) start_trace("first frame: presented");
  frame_stats_frame_end();
  ++s.steps;
  ++s.room_steps;
  apply_pending();
}

}  // namespace rt
