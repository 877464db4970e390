#pragma once
// Steering: the controller's step turns the pointer target, the touch
// joystick, the keys or a gamepad (first that applies) into an impulse on
// the dog and a turn of its heading.
struct obj_controller;

// The steering part of the controller's step, in its order: clear
// `movement`, the pointer release and the dog's move block, the sources,
// the release of `skip_keys`, and the turn toward the control direction.
void scr_controller_steering(obj_controller& c);
// The touch joystick, run as the controller from the pointer source.
void scr_touch_stick_sp(obj_controller& c);

// Size factor of the touch joystick from the display's width in inches:
// 1 up to 5 inches, 0.65 from 10 on.
double touch_stick_size_factor(double display_inches);
// The heading turned one step toward the control direction.
double steering_turn(double heading, double control);
