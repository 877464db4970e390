#include "alloc/steady_run.hpp"

#include <algorithm>
#include <map>
#include <sstream>

#include "alloc/counter.hpp"
#include "bot.hpp"
#include "core/controller.hpp"
#include "runtime/audio/audio.hpp"
#include "runtime/files/files.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/script.hpp"
#include "runtime/loop.hpp"
#include "runtime/options.hpp"
#include "runtime/room.hpp"
#include "runtime/sim.hpp"

namespace alloc_count {
namespace {

// A run round a small square: right, down, left, up, each held for 10
// steps, never Enter or Escape; the dog stays near where it stands.
std::string square_walk(long steps) {
  const int keys[] = {39, 40, 37, 38};
  std::string s;
  int i = 0;
  for (long at = 10; at < steps; at += 12, ++i) {
    s += std::to_string(at) + " key_down " + std::to_string(keys[i % 4]) + "\n";
    s += std::to_string(at + 10) + " key_up " + std::to_string(keys[i % 4]) + "\n";
  }
  return s;
}

long last_step(const std::string& script) {
  std::vector<rt::input::ScriptEvent> events;
  std::string error;
  if (!rt::input::parse_script(script, events, error) || events.empty()) return 0;
  long last = 0;
  for (const auto& e : events) last = std::max<long>(last, e.step);
  return last;
}

}  // namespace

namespace {

// A level's perfect route as the autoplayer plays it, "" for other rooms.
// The autoplayer plans in copies of the process; once the GL is up those
// would draw, so a program that runs a room twice plans it once.
const std::string& route(int room) {
  static std::map<int, std::string> made;
  if (auto it = made.find(room); it != made.end()) return it->second;
  std::string& script = made[room];
  if (room > rm_tutorial) {
    bot::Options o;
    o.room = room;
    o.route = bot::Route::perfect;
    bot::Result r;
    std::ostringstream err;
    bot::play(o, r, err);
    script = r.script;
  }
  return script;
}

}  // namespace

std::string running_script(int room, long min_steps) {
  const std::string& r = route(room);
  if (!r.empty() && last_step(r) >= min_steps) return r;
  return square_walk(min_steps);
}

SteadyRun run_steady(int room, bool drawn, long warmup, long steps, const std::string& save_dir,
                     const RunExtras& extras) {
  SteadyRun out;
  std::string script =
      extras.whole_route && !route(room).empty() ? route(room) : running_script(room, warmup + steps);
  if (!script.empty() && script.back() != '\n') script += '\n';
  script += extras.script;
  std::vector<rt::input::ScriptEvent> events;
  if (!rt::input::parse_script(script, events, out.error)) return out;
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& a, const auto& b) { return a.step < b.step; });

  rt::audio::stop_all();
  // Saves go through the writer thread, as in the game.
  rt::files::set_queued_writes(true);
  rt::SimOptions o;
  o.save_dir = save_dir;
  o.room = room;
  o.profile = 1;
  o.has_platform = true;
  o.platform = rt::PlatformKind::linux_desktop;
  o.draw = drawn;
  std::ostringstream err;
  const bool started = rt::sim_start(o, err);
  if (!started || rt::room() != room) {
    out.error = started ? "the game did not get to room " + std::to_string(room) : err.str();
    rt::game_shutdown();
    rt::files::set_queued_writes(false);
    return out;
  }
  std::size_t next = 0;
  long ours_before = 0, driver_before = 0, others_before = 0;
  for (long step = 0; step < warmup + steps && rt::game_running(); ++step) {
    if (step == warmup) arm();
    while (next < events.size() && events[next].step == step)
      rt::input::apply_script_event(events[next++]);
    ours_before = ours(), driver_before = driver(), others_before = others();
    rt::game_step();
    if (step >= warmup) {
      // The step that goes to another room is that room's entry, not a
      // steady step of this one: counting ends before it.
      if (rt::room() != room) {
        out.left_room = true;
        break;
      }
      ++out.steps;
    }
  }
  disarm();
  out.ours = out.left_room ? ours_before : ours();
  out.driver = out.left_room ? driver_before : driver();
  out.others = out.left_room ? others_before : others();
  if (out.ours > 0) out.stacks = our_stacks();
  rt::game_shutdown();
  rt::input::reset();
  rt::files::set_queued_writes(false);
  return out;
}

}  // namespace alloc_count
