#include "levels/rooms_install.hpp"

#include <algorithm>
#include <filesystem>

#include "frontend/front_rooms.hpp"
#include "levels/level_records.hpp"
#include "levels/room_hooks.hpp"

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
  std::sort(out.begin(), out.end());
  return out;
}

int level_of(const std::string& name) {
  const std::string prefix = "rm_level_";
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 2)
    return 0;
  int n = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  if (std::to_string(n) != name.substr(prefix.size())) return 0;
  return n >= level_first && n <= level_last ? n : 0;
}

int room_index_of(const std::string& name) {
  if (int n = level_of(name)) return n + level_room_offset;
  // The rooms before the levels have fixed places.
  static const char* const kNamed[] = {"rm_intro",        "rm_profile_select", "rm_delete_profile",
                                       "rm_level_select", "rm_settings",       "rm_about",
                                       "rm_stats",        "rm_facts",          "rm_challenges",
                                       "rm_demo_menu",    "rm_trailer_ending", "rm_tutorial"};
  for (int i = 0; i < static_cast<int>(std::size(kNamed)); ++i)
    if (name == kNamed[i]) return i;
  return rt::room_find(name);
}

void install_room(int index, RoomData data) {
  if (index < 0 || index >= rt::room_count) return;
  attach_placement_code(data);
  rt::RoomRecord& r = rt::rooms()[index];
  r = std::move(data.record);
  if (int n = level_of(r.name)) r.hook = level_hook(n);
  if (auto menu = front_room_hook(index)) r.hook = menu;
}

bool install_rooms(const std::string& folder, std::string& errors) {
  bool ok = true;
  for (const std::string& path : room_files(folder)) {
    RoomData d;
    std::string err;
    if (!load_room_file(path, d, err)) {
      errors += err + "\n";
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
