/*
 * Finds the room files of a folder, checks them and puts their records into the runtime's room
 * table. A room's name decides its index: level names are computed from their number, the fixed
 * early rooms come from a table, and other names are looked up in the runtime. check_room_folder
 * can keep what it parsed, and install_rooms then takes those rooms by path and reads only the
 * rest from disk. Installing also gives a room its level or menu hook.
 */
#include "levels/rooms_install.hpp"

#include <algorithm>
#include <filesystem>
#include <map>

#include "frontend/front_rooms.hpp"
#include "levels/level_records.hpp"
#include "levels/room_hooks.hpp"
#include "runtime/room.hpp"
#include "runtime/types.hpp"

namespace levels {

std::vector<std::string> room_files(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (!e.is_regular_file()) continue;
    const std::string name = e.path().filename().string();
    if (name.rfind("rm_", 0) == 0 && e.path().extension() == ".txt")
      out.push_back(e.path().string());
  }
  // Directory order is unspecified; sorting makes the order of errors, and which of two duplicate
  // files comes first, the same on each run.
  std::sort(out.begin(), out.end());
  return out;
}

// Returns 0 for anything that is not a level name. At most two characters may follow the prefix,
// which rules out rm_level_select.
int level_of(const std::string& name) {
  const std::string prefix = "rm_level_";
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 2)
    return 0;
  int n = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  // Refuses leading zeros, so each level has one spelling: "07" reads as 7, which prints as "7"
  // and differs.
  if (std::to_string(n) != name.substr(prefix.size())) return 0;
  return n >= level_first && n <= level_last ? n : 0;
}

namespace {
// The rooms before the levels have fixed places.
const char* const kNamed[] = {"rm_intro",        "rm_profile_select", "rm_delete_profile",
                              "rm_level_select", "rm_settings",       "rm_about",
                              "rm_stats",        "rm_facts",          "rm_challenges",
                              "rm_demo_menu",    "rm_trailer_ending", "rm_tutorial"};

std::string room_name_of(int index) {
  if (index > level_room_offset) return level_room_name(index - level_room_offset);
  return index >= 0 && index < static_cast<int>(std::size(kNamed)) ? kNamed[index] : "";
}
}  // namespace

// The result is negative for an unknown name, so callers must test it before using it as an index.
int room_index_of(const std::string& name) {
  if (int n = level_of(name)) return n + level_room_offset;
  for (int i = 0; i < static_cast<int>(std::size(kNamed)); ++i)
    if (name == kNamed[i]) return i;
  return rt::room_find(name);
}

void install_room(int index, RoomData data) {
  if (index < 0 || index >= rt::room_count) return;
  // Must come before the record is moved out of data below.
  attach_placement_code(data);
  rt::RoomRecord& r = rt::rooms()[index];
  r = std::move(data.record);
  if (int n = level_of(r.name)) r.hook = level_hook(n);
  // Assigned last, so a menu hook replaces a level hook for the same index.
  if (auto menu = front_room_hook(index)) r.hook = menu;
}

void unknown_names(const RoomData& room, std::vector<std::string>& errors) {
  for (std::size_t i = 0; i < room.record.placements.size(); ++i) {
    const rt::Placement& p = room.record.placements[i];
    const int line = i < room.sources.size() ? room.sources[i].line : 1;
    const std::string where = room.file + ":" + std::to_string(line) + ": ";
    const rt::TypeInfo* t = rt::type_by_name(p.type);
    if (!t) {
      errors.push_back(where + "unknown type '" + p.type + "'");
      // Without a type there is no field list to hold the settings against.
      continue;
    }
    for (const rt::Setting& s : p.settings)
      if (!t->find_field(s.field)) errors.push_back(where + p.type + " has no field '" + s.field + "'");
  }
}

namespace {
// Rooms the start-up check parsed, by path, for the install to take instead
// of reading them again.
std::map<std::string, RoomData>& checked_rooms() {
  static std::map<std::string, RoomData> rooms;
  return rooms;
}
}  // namespace

bool check_room_folder(const std::string& folder, std::vector<std::string>& errors,
                       bool keep_parsed) {
  // The caller's list may already hold errors; only those added here decide the result.
  const std::size_t before = errors.size();
  std::vector<std::string> file_of(rt::room_count);
  for (const std::string& path : room_files(folder)) {
    RoomData d;
    std::string err;
    if (!load_room_file(path, d, err)) {
      errors.push_back(err);
      continue;
    }
    const int index = room_index_of(d.record.name);
    if (index < 0 || index >= rt::room_count) {
      errors.push_back(path + ":1: no room is named '" + d.record.name + "'");
      continue;
    }
    // The first file in sorted order keeps the room; a later one is reported and not examined
    // further.
    if (!file_of[index].empty()) {
      errors.push_back(path + ":1: room '" + d.record.name + "' is also in " + file_of[index]);
      continue;
    }
    file_of[index] = path;
    unknown_names(d, errors);
    if (level_of(d.record.name)) {
      bool dog = false;
      for (const rt::Placement& p : d.record.placements) dog = dog || p.type == "obj_player";
      if (!dog) errors.push_back(path + ":1: level room '" + d.record.name + "' has no obj_player");
    }
    // Comes last because the move empties d. The key is the path as spelled, so install_rooms
    // finds the room only when given the same folder string.
    if (keep_parsed) checked_rooms()[path] = std::move(d);
  }
  // Room 0 is built by the game itself.
  for (int i = 1; i < rt::room_count; ++i) {
    if (!file_of[i].empty()) continue;
    errors.push_back(folder + "/" + room_name_of(i) + ".txt:1: the file of room " +
                     std::to_string(i) + " is missing");
  }
  return errors.size() == before;
}

bool install_rooms(const std::string& folder, std::string& errors) {
  bool ok = true;
  for (const std::string& path : room_files(folder)) {
    RoomData d;
    std::string err;
    // A kept room is moved out and erased, so it serves one install; a later one reads the file
    // again.
    if (auto kept = checked_rooms().find(path); kept != checked_rooms().end()) {
      d = std::move(kept->second);
      checked_rooms().erase(kept);
    } else if (!load_room_file(path, d, err)) {
      errors += err + "\n";
      // A bad file does not stop the others: the result is false, yet the remaining rooms are
      // still installed.
      ok = false;
      continue;
    }
    const int index = room_index_of(d.record.name);
    if (index < 0) {
      errors += path + ":1: no room is named '" + d.record.name + "'\n";
      ok = false;
      continue;
    }
    install_room(index, std::move(d));
  }
  return ok;
}

}  // namespace levels
