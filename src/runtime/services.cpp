#include "runtime/services.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "runtime/audio/audio.hpp"
#include "runtime/device.hpp"
#include "runtime/heap.hpp"
#include "runtime/input/input.hpp"
#include "runtime/loop.hpp"
#include "runtime/node_pool.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"

namespace rt {
namespace {

// Bodies of deactivated instances and whether each was active before.
// Both fill and empty as the culling works; their nodes are kept for reuse.
using Asleep = std::unordered_map<int, bool, std::hash<int>, std::equal_to<int>,
                                  NodePool<std::pair<const int, bool>>>;
Asleep& asleep() {
  static Asleep m;
  return m;
}

// Instances whose active state changed since the last physics update.
using Changed = std::unordered_set<int, std::hash<int>, std::equal_to<int>, NodePool<int>>;
Changed& changed() {
  static Changed s;
  return s;
}

void settle_sleepers() {
  phys::World& pw = phys::world();
  for (int id : changed()) {
    Entity* e = world().find_any(id);
    if (!e || e->body < 0 || !pw.exists(e->body)) continue;
    auto it = asleep().find(id);
    if (!e->active() && it == asleep().end()) {
      asleep()[id] = pw.active(e->body);
      pw.set_active(e->body, false);
    } else if (e->active() && it != asleep().end()) {
      pw.set_active(e->body, it->second);
      asleep().erase(it);
    }
  }
  changed().clear();
}

// The type's shapes stretched by the instance's scale: sizes by its
// magnitude, offsets and corners by the signed scale.
phys::BodyDesc scaled(const phys::BodyDesc& d, double sx, double sy) {
  if (sx == 1 && sy == 1) return d;
  phys::BodyDesc s = d;
  double ax = std::abs(sx), ay = std::abs(sy);
  for (phys::Shape& sh : s.shapes) {
    sh.half_w *= ax;
    sh.half_h *= ay;
    sh.radius *= std::max(ax, ay);
    sh.off_x *= sx;
    sh.off_y *= sy;
    for (std::size_t i = 0; i + 1 < sh.points.size(); i += 2) {
      sh.points[i] *= sx;
      sh.points[i + 1] *= sy;
    }
    // A mirror turns the corners' order round; keep it as the type gave it.
    if (sx * sy < 0)
      for (std::size_t i = 0, j = sh.points.size() - 2; i < j && j < sh.points.size();
           i += 2, j -= 2) {
        std::swap(sh.points[i], sh.points[j]);
        std::swap(sh.points[i + 1], sh.points[j + 1]);
      }
  }
  return s;
}

}  // namespace

void install_services() {
  LoopHooks& h = loop_hooks();
  // The renderer's frame and overlay passes.
  h.begin_frame = [] { render::frame_begin(); };
  h.begin_overlay = [] { render::overlay_begin(); };
  h.room_entered = [](int room) { heap_room_entered(room); };
  h.room_requested = [](int room) { heap_room_requested(room); };
  h.before_step = [] {
    // Once more after a room's first frames: the GL's shader builds free
    // much of what they took.
    if (room_step_count() == 2) heap_room_drawn();
    input::pump_events();
    audio::update();
    int question = 0;
    bool yes = false;
    while (device::poll_answer(question, yes))
      world().each(nullptr, [&](Entity& e) { e.async_dialog(question, yes); });
    world().reclaim();
  };
  h.input_events = [] {
    if (input::mouse_released(input::mb_left)) dispatch(&Entity::global_left_released);
    if (input::mouse_released(input::mb_right)) dispatch(&Entity::global_right_released);
  };
  h.physics = [] {
    settle_sleepers();
    phys::world().step();
    // Moving bodies carry their instances (asleep ones have left the simulation).
    World& w = world();
    const std::size_t n = w.instances().size();
    for (std::size_t i = w.next_active(0); i < n; i = w.next_active(i + 1)) {
      Entity* e = w.instances()[i];
      if (e->body < 0 || !e->object_index->body) continue;
      if (e->object_index->body->kind == phys::BodyKind::static_body) continue;
      e->x = phys::world().x(e->body);
      e->y = phys::world().y(e->body);
    }
  };
  InstanceHooks& ih = world().hooks;
  ih.made = [](Entity& e) {
    const phys::BodyDesc* d = e.object_index->body;
    if (!d || e.body >= 0) return;
    e.body =
        phys::world().create(scaled(*d, e.image_xscale, e.image_yscale), e.x, e.y, -e.image_angle);
  };
  ih.removed = [](Entity& e) {
    if (e.body >= 0) phys::world().destroy(e.body);
    e.body = -1;
    asleep().erase(e.id);
    changed().erase(e.id);
  };
  // A deactivated instance's body leaves the simulation and comes back as it
  // was. The culling switches thousands off and most straight back on, so
  // only the net change is applied, just before the physics update.
  ih.deactivated = [](Entity& e) {
    if (e.body >= 0) changed().insert(e.id);
  };
  ih.activated = ih.deactivated;
}

}  // namespace rt
