#pragma once
// The frame timer behind --frame-stats. A frame runs from the start of its
// step to the end of its present (or finish), and also carries the room
// change that came just before it, so the first frame in a room shows what
// entering it cost. Time spent waiting for the next step is not counted.
#include <ostream>
#include <string>
#include <vector>

namespace rt {

// Starts (or stops) counting frames; while off the hooks below cost nothing.
void frame_stats_enable(bool on = true);
bool frame_stats_enabled();
// Drops the frames counted so far; a room change since the last frame
// still goes to the next one.
void frame_stats_reset();

// The step loop's frame boundary (src/runtime/loop.cpp).
void frame_stats_step_begin();
void frame_stats_frame_end();
// Room changes between frames: added to the next frame.
void frame_stats_between_begin();
void frame_stats_between_end();

// Milliseconds of each counted frame, in order.
const std::vector<double>& frame_stats_times();
// Milliseconds from process start to the end of the first counted frame; -1
// before it.
double frame_stats_first_ms();
// "frames N median M p99 P max X first F" (milliseconds, two decimals).
std::string frame_stats_line();

// Development aid: with POBBEL_START_TRACE set, prints to stderr the
// milliseconds since process start and since the last mark, so start-up
// and room entry can be split into their phases. Costs a flag test when off.
void start_trace(const char* what);

}  // namespace rt
