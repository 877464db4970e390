#pragma once
// Runs one room through the sim as the player would see it, the dog running,
// and counts the heap allocations of its steady steps: everything from
// entering the room through `warmup` steps is not counted, the next `steps`
// are, up to a step that leaves the room. Drawn runs draw every step through
// the offscreen GL; once a drawn run has set up the GL, later runs in the
// same program draw too, so a program runs its headless rooms first.
#include <string>
#include <vector>

namespace alloc_count {

struct SteadyRun {
  long steps = 0;      // counted steps that ran (those in the room)
  long ours = 0;
  long driver = 0;
  long others = 0;  // on threads other than the step's, outside the driver
  // The room changed during the counted steps; the step that changed it
  // and those after are not counted.
  bool left_room = false;
  std::string error;
  std::vector<std::string> stacks;  // the first allocations of ours
};

// The input that keeps the dog running in a room: a level's perfect route as
// the autoplayer plays it, or, in the menu rooms (and a level the autoplayer
// gives up on early), a run round a small square on the arrow keys.
std::string running_script(int room, long min_steps);

// What a run may add to the dog's running, to reach events the route does
// not (a pause card, a level's end).
struct RunExtras {
  std::string script;         // input script lines played with the route's
  bool whole_route = false;   // a level's route even when shorter than the run
};

SteadyRun run_steady(int room, bool drawn, long warmup, long steps, const std::string& save_dir,
                     const RunExtras& extras = {});

}  // namespace alloc_count
