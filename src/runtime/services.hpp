#pragma once
// Connects the step loop to the platform services: the input snapshot and
// the dialog answers at the start of every step, the global mouse-release
// handlers after the frame timers, the physics world's update in its phase,
// and a body's end when its instance leaves the world. The game and pobbel-sim
// install these before the first step.
namespace rt {

void install_services();

}  // namespace rt
