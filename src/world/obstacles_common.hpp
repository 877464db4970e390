#pragma once
// What the obstacles share: their bodies, transforms and plain drawing.
#include <initializer_list>

#include "runtime/physics/physics.hpp"
#include "runtime/render/matrix.hpp"
#include "runtime/types.hpp"

// A static box from (l, t) to (r, b) in the model's own frame.
rt::phys::BodyDesc obstacle_box(double l, double t, double r, double b);
// A static convex outline, x y pairs in the model's own frame.
rt::phys::BodyDesc obstacle_polygon(std::initializer_list<double> points);

// Scale (s_x, s_y, height), turn about the vertical axis, move to (x, y, 0).
rt::render::Mat4 obstacle_matrix(const rt::Entity& e, double turn, double height_scale);
// The body's own angle (clockwise on screen); the turn's opposite without a body.
double body_rotation(const rt::Entity& e);
// Switches the body off while the ghost cheat is on.
void ghost_test(rt::Entity& e);
void body_set_active(rt::Entity& e, bool on);
bool body_active(const rt::Entity& e);
// Under `m`, lit with the standard ambient, as a triangle list.
void draw_lit(const rt::render::Mat4& m, int model_handle, int texture_handle);
