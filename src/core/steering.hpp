#pragma once
// Steering: the controller's step turns the pointer target, the touch
// joystick, the keys or a gamepad (first that applies) into an impulse on
// the dog and a turn of its heading.
struct obj_controller;

// Runs the steering part of the controller's step.
void scr_controller_steering(obj_controller& c);
