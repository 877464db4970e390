#pragma once
// pobbel-bot: plays one room of the game headless through the game's own
// step loop and input (it only presses keys), from the level start card to
// the couch, and reports the run.
//
//   pobbel-bot --room N --route couch|foods|perfect|scroll [--save-dir DIR]
//              [--seed S] [--max-steps N] [--input-out FILE] [--picture FILE.png]
//              [--room-file FILE] [--bench] [--no-lookahead]
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "grid.hpp"

namespace bot {

enum class Route { couch, foods, perfect, scroll };

struct Options {
  int room = -1;
  Route route = Route::couch;
  std::string save_dir;  // empty: a fresh temporary folder
  std::uint64_t seed = 1;
  long max_steps = 0;    // 0: from the level's size and route
  std::string input_out;
  std::string picture;
  std::string room_file;  // played in place of room N's own file
  bool bench = false;
  bool lookahead = true;
};

struct Result {
  bool finished = false;
  long steps = 0;
  double time = 0;
  int coins = 0, coins_total = 0, foods = 0, deaths = 0;
  // The couch's level and its challenge time (the trophy), -1 without.
  int level = -1;
  double challenge = -1;
  // Why a run did not finish, and the furthest point the dog reached.
  std::string why;
  Point furthest;
  double furthest_left = 0;  // way still to go from there
  // The input script, as pobbel-sim reads it.
  std::string script;
  // Where the dog went, one point a step, and where it waited.
  std::vector<Point> trail;
  std::vector<Point> waits;
  std::vector<int> deaths_at;  // indices into trail
  std::vector<Point> missed;   // what the route wanted and did not get
  Point couch;
  // Timings.
  double entry_ms = 0;     // the step that entered the room
  double plan_ms = 0;      // planning, look-ahead included
  double wall_ms = 0;      // the whole run after start-up
  std::vector<double> step_ms;  // each game step of the run
  long lookaheads = 0;
};

const char* route_name(Route r);
bool parse_route(const std::string& s, Route& out);
// Parses the arguments after the program name; false with a message.
bool parse_args(const std::vector<std::string>& args, Options& o, std::string& error);

// Plays the room. Returns the exit status: 0 finished, 1 not finished,
// 2 bad options or room file. Messages go to `err`.
int play(const Options& o, Result& r, std::ostream& err);

// The one line the tool prints.
std::string summary_line(const Options& o, const Result& r);

// Draws the route, waits and deaths over the room: over `base` (a PNG of
// the room at 4 units a pixel, room_map's drawing) when it reads, else over
// the autoplayer's own map.
bool write_picture(const std::string& path, const Grid& g, const Result& r,
                   const std::string& base, std::string& error);

}  // namespace bot
