/*
 * Turns command-line arguments into options, plays a run of the game from them and prints the
 * state it ends in. sim_run checks the script and the type names first, then lets sim_start bring
 * the process-wide state (platform, seed, run options, input, physics, services) to a known
 * beginning, and only then feeds script events to game_step by step number. Since the whole
 * process shares that state, runs may follow one another but not overlap, and the order of calls
 * inside sim_start matters.
 */
#include "runtime/sim.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "runtime/frame_stats.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/script.hpp"
#include "runtime/loop.hpp"
#include "runtime/options.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/printables.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/sim_hooks.hpp"
#include "runtime/world.hpp"

namespace rt {
namespace {

// The whole text must be the number: 12x, an empty text or a leading blank fails, and so does a
// minus sign for an unsigned N. A failed parse may still have written to out, as 12x leaves 12
// there.
template <class N>
bool to_number(const std::string& s, N& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Fields of the instance's own type and its parents, nearest type last.
void print_fields(std::ostream& out, const Entity& e, const TypeInfo* t) {
  // Null ends the climb above the root type and also covers an instance without a type.
  if (!t) return;
  print_fields(out, e, t->parent);
  for (const Field& f : t->fields) out << " " << f.name << "=" << f.get(e);
}

void print_shown(std::ostream& out, const Entity& e, const TypeInfo* t) {
  if (!t) return;
  print_shown(out, e, t->parent);
  for (const Field& f : t->shown) out << " " << f.name << "=" << f.get(e);
}

// The runtime's own fields (scales, turn, speeds, frame timers, ...) where
// they differ from a new instance's; position, depth and visibility lead the line.
void print_base(std::ostream& out, const Entity& e) {
  // Built once, on the first call, and kept as the measure of what counts as a default.
  static const Entity fresh;
  for (const Field& f : base_fields()) {
    if (f.name == "x" || f.name == "y" || f.name == "depth" || f.name == "visible") continue;
    const std::string v = f.get(e);
    // The printed texts are compared, so one test serves numbers, flags and alarms alike.
    if (v != f.get(fresh)) out << " " << f.name << "=" << v;
  }
}

}  // namespace

// Options read before an error stay in o. A repeated option overwrites its earlier value, except
// --print and --screenshot, which add up.
bool sim_parse_args(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and moves i onto it, so the loop does not read it as an
    // option of its own. It is taken even when it starts with dashes.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--save-dir") {
      if (!value(o.save_dir)) return false;
    } else if (a == "--platform") {
      if (!value(v)) return false;
      if (!platform_kind_from_name(v, o.platform)) {
        error = "unknown platform '" + v + "'";
        return false;
      }
      o.has_platform = true;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!to_number(v, o.seed)) {
        error = "bad seed '" + v + "'";
        return false;
      }
    } else if (a == "--size") {
      if (!value(v)) return false;
      // For 640x480 the split is at index 3, giving 640 and 480; a second x would stay in the
      // height text and make it fail to parse.
      auto x = v.find('x');
      if (x == std::string::npos || !to_number(v.substr(0, x), o.width) ||
          !to_number(v.substr(x + 1), o.height) || o.width <= 0 || o.height <= 0) {
        error = "bad size '" + v + "' (WxH)";
        return false;
      }
    } else if (a == "--profile") {
      if (!value(v)) return false;
      if (!to_number(v, o.profile) || o.profile < 1 || o.profile > 4) {
        error = "bad profile '" + v + "' (1 to 4)";
        return false;
      }
    } else if (a == "--room") {
      if (!value(v)) return false;
      if (!to_number(v, o.room) || o.room < 0 || o.room >= room_count) {
        error = "bad room '" + v + "' (0 to " + std::to_string(room_count - 1) + ")";
        return false;
      }
    } else if (a == "--steps") {
      if (!value(v)) return false;
      // Kept apart from the count, so that --steps 0 with a script means no steps and not the
      // script's length.
      o.steps_given = true;
      if (!to_number(v, o.steps) || o.steps < 0) {
        error = "bad step count '" + v + "'";
        return false;
      }
    } else if (a == "--input") {
      if (!value(o.input_path)) return false;
    } else if (a == "--print") {
      if (!value(v)) return false;
      if (v != "globals" && v != "instances" && v.rfind("instances=", 0) != 0 && v != "texts" &&
          v != "room") {
        error = "unknown --print '" + v + "' (globals, instances, instances=TYPE, texts, room)";
        return false;
      }
      o.prints.push_back(v);
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      // The first colon splits, so the file name may hold more of them: 10:a.png gives step 10 and
      // a.png. An empty file name is refused.
      auto c = v.find(':');
      long step = 0;
      if (c == std::string::npos || !to_number(v.substr(0, c), step) || step < 0 ||
          c + 1 >= v.size()) {
        error = "bad screenshot '" + v + "' (STEP:FILE.png)";
        return false;
      }
      o.screenshots.emplace_back(step, v.substr(c + 1));
    } else if (a == "--draw") {
      o.draw = true;
    } else if (a == "--frame-stats") {
      o.frame_stats = true;
    } else if (a == "--frame-times") {
      if (!value(o.frame_times_path)) return false;
      // The file is filled from the same measurements, so asking for it turns them on.
      o.frame_stats = true;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

void print_instances(std::ostream& out, const std::string& type_filter) {
  const TypeInfo* filter = nullptr;
  if (!type_filter.empty()) {
    filter = type_by_name(type_filter);
    // sim_run turns unknown names away beforehand; a direct caller just gets no lines.
    if (!filter) return;
  }
  for (const Entity* e : world().instances()) {
    // The filter also lets through types derived from it.
    if (!e->alive() || (filter && !e->is(*filter))) continue;
    out << e->type_name() << " " << e->id << " " << format_number(e->x) << " "
        << format_number(e->y) << " " << format_number(e->depth) << " " << (e->visible ? 1 : 0);
    print_fields(out, *e, e->object_index);
    print_shown(out, *e, e->object_index);
    print_base(out, *e);
    if (!e->active()) out << " deactivated=1";
    out << "\n";
  }
}

bool sim_start(const SimOptions& o, std::ostream& err, const std::function<void()>& after_setup) {
  // The reset comes first, or it could undo the platform chosen next.
  platform_reset();
  if (o.has_platform) platform().kind = o.platform;
  random_set_seed(o.seed);
  set_save_dir_override(o.save_dir);
  RunOptions& ro = run_options();
  // Replaced whole, so nothing set for an earlier run in this process carries over.
  ro = RunOptions{};
  const bool draw = o.draw || !o.screenshots.empty();
  ro.headless = !draw;
  ro.width = o.width;
  ro.height = o.height;
  // Start-up goes on into --room as --profile. Room 0 is where every run
  // starts, so asking for it is a plain start.
  if (o.room > 0 && o.room < room_count)
    set_start_hook([room = o.room, profile = o.profile](const EnterRoom& enter) {
      enter(room, profile);
      return true;
    });
  else
    set_start_hook({});
  // A failure here leaves the platform, seed, save folder, run options and start hook already set,
  // but input, physics and services not yet touched.
  if (draw && !sim_screenshots_begin(o.width, o.height)) {
    err << "pobbel-sim: drawing needs the renderer and a GL context\n";
    return false;
  }

  start_trace("gl ready");
  frame_stats_enable(o.frame_stats);
  input::reset();
  phys::world().clear();
  install_services();
  start_trace("services");
  if (o.game_setup) run_game_setup();
  if (after_setup) after_setup();
  start_trace("game setup");
  game_begin();
  start_trace("game begin");
  if (o.room >= 0 && room() != o.room) {
    // Start-up takes the game to the room; a game without start-up content
    // (or one that never gets there) is moved by the harness.
    bool has_startup = !rooms()[0].placements.empty();
    // These steps run without script events and end at the target room, at the limit or when the
    // game stops. A first room without placements skips them.
    for (long i = 0; has_startup && i < sim_startup_limit && game_running() && room() != o.room;
         ++i)
      game_step();
    if (game_running() && room() != o.room) {
      room_goto(o.room);
      // Carries out the room change now, so the caller's first step already runs in the target
      // room.
      apply_pending();
    }
  }

  // Also true when the game stopped during start-up; sim_run's loop then runs no step.
  return true;
}

int sim_run(const SimOptions& o, std::ostream& out, std::ostream& err) {
  std::vector<input::ScriptEvent> events;
  std::string text = o.input_text;
  // The file takes the place of input_text when both are given.
  if (!o.input_path.empty()) {
    std::ifstream f(o.input_path, std::ios::binary);
    if (!f) {
      err << "pobbel-sim: cannot read " << o.input_path << "\n";
      return 2;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    text = ss.str();
  }
  // Checked before the start, so a misspelt type fails at once and not after a long run.
  for (const std::string& p : o.prints)
    if (p.rfind("instances=", 0) == 0 && !type_by_name(p.substr(10))) {
      err << "pobbel-sim: unknown type '" << p.substr(10) << "'\n";
      return 2;
    }
  std::string error;
  if (!input::parse_script(text, events, error)) {
    err << "pobbel-sim: " << (o.input_path.empty() ? "input" : o.input_path) << ":" << error
        << "\n";
    return 2;
  }
  // The sort must be stable: events of one step, such as a press and its release, are applied in
  // the order the script gives them.
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& a, const auto& b) { return a.step < b.step; });

  if (!sim_start(o, err)) return 2;
  // Start-up into --room is not counted; entering the room is, in the first frame.
  frame_stats_reset();

  // A script without --steps runs one step past its last event.
  const long steps =
      o.steps > 0 || events.empty() || o.steps_given ? o.steps : events.back().step + 1L;
  std::size_t next = 0;
  // Steps count from 0: with the last event at step 9, steps is 10 and the final pass is step 9. A
  // screenshot's step does not lengthen the run.
  for (long step = 0; step < steps && game_running(); ++step) {
    while (next < events.size() && events[next].step < step) ++next;
    // Events go in before game_step so that this very step sees them.
    while (next < events.size() && events[next].step == step)
      input::apply_script_event(events[next++]);
    game_step();
    for (const auto& [at, path] : o.screenshots)
      if (at == step && !sim_screenshot(path)) err << "pobbel-sim: cannot write " << path << "\n";
  }

  for (const std::string& p : o.prints) {
    if (p == "globals") {
      print_globals(out);
    } else if (p == "instances") {
      print_instances(out, "");
    } else if (p.rfind("instances=", 0) == 0) {
      print_instances(out, p.substr(10));
    } else if (p == "texts") {
      sim_print_texts(out);
    } else if (p == "room") {
      out << room() << "\n";
    }
  }
  if (o.frame_stats) {
    out << frame_stats_line() << "\n";
    if (!o.frame_times_path.empty()) {
      std::ofstream f(o.frame_times_path);
      for (double ms : frame_stats_times()) f << ms << "\n";
      // A file that would not open is caught here too, since the stream keeps its error through
      // the writes. Like a failed screenshot, this is reported without changing the exit status.
      if (!f) err << "pobbel-sim: cannot write " << o.frame_times_path << "\n";
    }
    // The setting outlives this call, so it is turned off for whatever runs next in the process.
    frame_stats_enable(false);
  }
  return 0;
}

}  // namespace rt
