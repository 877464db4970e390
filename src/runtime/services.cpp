#include "runtime/services.hpp"

#include "runtime/audio/audio.hpp"
#include "runtime/input/input.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/world.hpp"

namespace rt {

void install_services() {
  LoopHooks& h = loop_hooks();
  h.before_step = [] {
    input::pump_events();
    audio::update();
  };
  h.physics = [] { phys::world().step(); };
  world().hooks.removed = [](Entity& e) {
    if (e.body >= 0) phys::world().destroy(e.body);
    e.body = -1;
  };
}

}  // namespace rt
