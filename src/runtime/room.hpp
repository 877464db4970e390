#pragma once
// Rooms 0 to 60: records of placed instances and an optional room hook.
// Entering a room brings it to life in the game's order (loop.cpp):
//   1. for each placement in order: the instance is made with its position,
//      scale and turn, its create handler runs, then its settings in their
//      order (a trailer value while the trailer runs), then its own code;
//      then a trailer-only instance outside the trailer, or a play-only one
//      in it, is destroyed at once;
//   2. the room hook;
//   3. game-start handlers, once, for the first room of the game;
//   4. every instance's room-start handler, persistent ones included.
// A room change or restart asked for during a step happens at its end.
#include <functional>
#include <string>
#include <vector>

#include "runtime/entity.hpp"
#include "runtime/types.hpp"

namespace rt {

constexpr int room_count = 61;
constexpr double default_room_width = 1024;
constexpr double default_room_height = 768;

struct Setting {
  std::string field;
  FieldValue value;
  bool has_trailer = false;  // a different value while the trailer runs
  FieldValue trailer;

  Setting() = default;
  Setting(std::string f, FieldValue v) : field(std::move(f)), value(std::move(v)) {}
  Setting(std::string f, FieldValue play, FieldValue in_trailer)
      : field(std::move(f)),
        value(std::move(play)),
        has_trailer(true),
        trailer(std::move(in_trailer)) {}
};

struct Placement {
  std::string type;
  double x = 0, y = 0;
  double xscale = 1, yscale = 1, angle = 0;
  std::vector<Setting> settings;
  bool trailer_only = false;
  bool play_only = false;
  // Extra creation code for this instance, run after its settings.
  std::function<void(Entity&)> code;
};

struct RoomRecord {
  std::string name;
  double width = default_room_width;
  double height = default_room_height;
  std::vector<Placement> placements;
  // Runs once every placed instance exists, before any room-start handler.
  std::function<void()> hook;
};

// The 61 room records (empty rooms of the default size until data fills them).
std::vector<RoomRecord>& rooms();
// Resets every record to an empty room of the default size.
void rooms_reset();
// Index of a room by name, -1 when none has it.
int room_find(const std::string& name);

// Whether the promo trailer runs (the game tells the runtime; default off).
void set_trailer_query(std::function<bool()> query);
bool trailer_running();

// Checks that every placement names a known type and every setting a field
// of it; false with "placement N: message" on the first fault.
bool room_validate(const RoomRecord& r, std::string& error);

// The current room and its size.
int room();
double room_width();
double room_height();

// Requests; they take effect at the end of the current step.
void room_goto(int index);
void room_restart();
// The room the game will go to once it can (start-up, say): nothing changes
// but that the room's images start decoding now, as for a room_goto.
void room_expect(int index);
void game_end();
// Ends the game and starts it again from room 0 as at launch.
void game_restart();
// The pending room (-1 none).
int room_pending();

}  // namespace rt
