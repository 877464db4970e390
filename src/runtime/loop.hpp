#pragma once
// The step loop. The phase order lives here and only here:
//   begin-step, frame timers, step, motion (paths and speeds), physics
//   update, end-step, pre-draw, draw-begin, draw, post-draw, overlay-begin,
//   overlay, overlay-end; then a requested room change, restart or end.
// Draw phases run over visible instances in depth order (greater depth
// first, ties by creation order); the others in creation order. Dead
// instances are reclaimed between phases.
#include <functional>

#include "runtime/entity.hpp"

namespace rt {

// 30 steps per second; the clock counts steps, seconds derive from them.
constexpr int room_speed = 30;
inline double steps_to_seconds(long steps) {
  return static_cast<double>(steps) / room_speed;
}

// Hooks for the platform services around the phases.
struct LoopHooks {
  std::function<void()> before_step;   // input snapshot, dialog answers
  std::function<void()> input_events;  // after the frame timers: global mouse events
  std::function<void()> physics;       // the physics world's update
  std::function<void()> begin_frame;   // before the first draw phase
  std::function<void()> end_frame;     // after overlay-end
  // Before overlay-begin: the renderer switches to the overlay space.
  std::function<void()> begin_overlay;
  std::function<void(int room)> room_entered;
  std::function<void(int room)> room_requested;  // room_goto, room_restart or room_expect asked for it
  std::function<void()> restarting;  // before a game restart re-enters room 0
};
LoopHooks& loop_hooks();

// Set-up that game code registers (room data, paths, printable globals):
// the game at launch and pobbel-sim before each run call every registered
// function in registration order, so each must be safe to run again.
void add_game_setup(std::function<void()> fn);
void run_game_setup();

// Runs a handler on every active instance now, in creation order.
void dispatch(void (Entity::*handler)());

// Starts the game: enters room 0 (the first room) and runs game-start.
void game_begin();
// Runs one whole step.
void game_step();
// False once the game has ended (or before it began).
bool game_running();
// Steps run since the game began, and since the current room was entered.
long step_count();
long room_step_count();

// Applies a pending room change, restart or end now (tools; the loop does
// this at the end of each step).
void apply_pending();
// Ends the game at once and clears everything (tests, tools).
void game_shutdown();

}  // namespace rt
