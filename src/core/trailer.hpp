#pragma once
// The promo trailer: the dog runs by itself along a fixed path through eight
// levels, one after the other, with a voice-over each and a fade to black
// between them, then the closing room shows the logos and the game goes
// back to the settings room. The controller holds the state; these are the
// trailer's parts of its handlers.
#include <array>
#include <string>

struct obj_controller;

inline constexpr int trailer_slots = 9;

// Frame timers of the controller used by the trailer.
inline constexpr int alarm_trailer_voice = 8;
inline constexpr int alarm_trailer_end = 9;

// The slots, in playing order.
enum TrailerSlot {
  trailer_slot_start = 0,
  trailer_slot_snow,
  trailer_slot_beach,
  trailer_slot_farm,
  trailer_slot_desert,
  trailer_slot_city,
  trailer_slot_hedges,
  trailer_slot_forest,
  trailer_slot_ending,
};

// One slot of the trailer's table.
struct TrailerSlotRecord {
  int room;
  const char* path;  // nullptr: none
  int voice;         // sound index
  double coins;
  std::array<double, 4> food;  // shown as eaten, by food index
  double time;                 // seconds the level clock starts from
};
const TrailerSlotRecord& trailer_slot(int slot);

// The path of a slot, -1 when it has none or it is not loaded.
int trailer_slot_path(int slot);
// A path's number of points (0 for -1) and a point's coordinates.
int trailer_path_points(int path);
double trailer_path_x(int path, int n);
double trailer_path_y(int path, int n);

// Gives the controller's trailer fields their first values.
void scr_trailer_init(obj_controller& c);
// The controller's room start while the trailer runs.
void scr_trailer_room_start(obj_controller& c);
// The path following, the fade and the end of the closing room; runs in the
// controller's step before its steering while the trailer runs.
void scr_trailer_step(obj_controller& c);
// Frame timer 8: the slot's voice-over. Frame timer 9: the last fade.
void scr_trailer_voice(obj_controller& c);
void scr_trailer_last_fade(obj_controller& c);
// The black overlay over the whole screen, in the overlay-end pass.
void scr_trailer_draw_fade(const obj_controller& c);

// Ends the trailer: back to slot 0, voice-overs stopped, settings room.
void scr_exit_trailer();
