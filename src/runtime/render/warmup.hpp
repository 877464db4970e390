#pragma once
// Warming the GL's code cache: a software GL (Mesa's llvmpipe) builds the
// machine code for each combination of program and drawing state the
// first time a draw uses it, 50 to 150 ms each, inside that draw. It keeps
// what it built in its on-disk shader cache, keyed by the program and the
// state. At start-up a few child processes, each with a GL context on a
// hidden window of the game window's format, build the programs from the
// same sources and draw one empty triangle under each state the rooms draw
// with, in the order a player meets them, so the cache holds that code
// before the game's own first draw asks for it. The game's context then
// reads it from the cache instead of building it. What the cache does not
// keep, the code that sets up a program's triangles (5 to 10 ms, shared by
// the programs that read the same inputs), each context builds for itself:
// the game's draws once under each state while it would wait for the GL to
// finish a frame (warm_up_while_drawing).
#include <string>
#include <vector>

#include "runtime/render/renderer.hpp"

namespace rt::render {

// A program of the game's, announced before the renderer starts so that
// the warm-up builds it: the sources shader_create will take.
void shader_warm_up(const std::string& name, const std::string& vertex,
                    const std::string& fragment);

}  // namespace rt::render

namespace rt::render::backend {

// Before the GL is loaded (in init): starts the children, when asked for,
// with Mesa's shader cache on (nothing would be kept otherwise) and not
// POBBEL_WARM_UP=0.
void warm_up_start(const InitOptions& opt);
// Before each GL draw: when a child is building the code for the draw's
// state right now, waits for it (a while at most) instead of building it
// twice.
void warm_up_before_draw();
// In the game's own context, draws once under the next state whose code
// the cache holds and that the game's program for it is built for: the GL
// still builds some code for each state in each context (its triangle
// set-up, which it keeps in no cache), 5 to 10 ms a state, so the game
// does it where it would otherwise wait. Nothing is drawn that shows, and
// the renderer's state stays as it was. False when no state is left to draw
// (for now: one a child is still building comes later).
bool warm_up_here();
// At a frame's end, while the GL's threads still draw it and this one would
// only wait: warm_up_here, state after state, until the frame is drawn.
void warm_up_while_drawing();
// Stops the children that are still drawing (the cache keeps only whole
// entries) and waits for them to end.
void warm_up_stop();
// Tests: waits until every child has ended on its own.
void warm_up_wait();
// Tests: the children started and not yet waited for.
std::vector<int> warm_up_children();

}  // namespace rt::render::backend
