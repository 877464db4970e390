/*
 * Holds the room records and the trailer query in function-local statics, each built on first use,
 * so other static initialisers can call in early. Lookup, reset and callers share the one vector
 * that rooms() returns. Validation only reads the record it is given and the type registry.
 */
#include "runtime/room.hpp"

namespace rt {
namespace {
std::function<bool()>& trailer_query() {
  static std::function<bool()> q;
  return q;
}
}  // namespace

std::vector<RoomRecord>& rooms() {
  static std::vector<RoomRecord> r(room_count);
  return r;
}

void rooms_reset() {
  rooms().assign(room_count, RoomRecord{});
}

int room_find(const std::string& name) {
  // Unfilled records have empty names, so an empty name must match nothing; of duplicates the
  // lowest index wins.
  for (int i = 0; i < static_cast<int>(rooms().size()); ++i)
    if (!name.empty() && rooms()[i].name == name) return i;
  return -1;
}

void set_trailer_query(std::function<bool()> query) {
  trailer_query() = std::move(query);
}

bool trailer_running() {
  // Calling an empty std::function throws, so an unset query counts as false.
  return trailer_query() && trailer_query()();
}

bool room_validate(const RoomRecord& r, std::string& error) {
  for (std::size_t i = 0; i < r.placements.size(); ++i) {
    const Placement& p = r.placements[i];
    const TypeInfo* t = type_by_name(p.type);
    if (!t) {
      error = "placement " + std::to_string(i) + ": unknown type '" + p.type + "'";
      return false;
    }
    if (p.trailer_only && p.play_only) {
      error = "placement " + std::to_string(i) + ": both trailer-only and play-only";
      return false;
    }
    for (const Setting& s : p.settings) {
      if (!t->find_field(s.field)) {
        error =
            "placement " + std::to_string(i) + ": " + p.type + " has no field '" + s.field + "'";
        return false;
      }
    }
  }
  return true;
}

}  // namespace rt
