#include "runtime/services.hpp"

#include "runtime/audio/audio.hpp"
#include "runtime/device.hpp"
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
  h.physics = [] { phys::world().step(); };
  world().hooks.removed = [](Entity& e) {
    if (e.body >= 0) phys::world().destroy(e.body);
    e.body = -1;
  };
}

}  // namespace rt
