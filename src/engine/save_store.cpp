#include "engine/save_store.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include "engine/globals.hpp"
#include "engine/texts.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/files/files.hpp"
#include "runtime/files/ini.hpp"

namespace {

// At most one document is open at a time. A profile is opened and closed for
// every coin and every second of play, so the last document is kept with the
// file's text it was read from or written as; an open that finds the file
// holding that same text uses it again instead of decoding and parsing it
// anew. Every buffer here keeps its memory (and its one use) from one
// transaction to the next.
struct Store {
  rt::files::IniDocument doc;
  bool open = false;
  bool changed = false;  // written to since it was opened
  // The kept document is what `file` made when it read as `state` and `raw`.
  bool kept = false;
  std::string file;
  rt::files::ReadState state = rt::files::ReadState::missing;
  std::string raw;
  // Scratch: the file as it stands, the document's text and its encoding.
  std::string now, text, encoded;
};

Store& store() {
  static Store s;
  return s;
}

// `to` = `from`, with room to spare for the file growing.
void keep_text(std::string& to, const std::string& from) {
  if (to.capacity() < from.size()) to.reserve(from.size() + from.size() / 4 + 4096);
  to.assign(from);
}

constexpr std::array<std::string_view, 7> kProgressSections = {
    "Coins", "BestTimes", "Challenges", "Corn", "Rocks", "Vase", "Bushes"};

// Each line followed by "#"; empty when the file is missing or has too many.
std::string collected_text(std::string_view file_name,
                           rt::files::ReadState* state = nullptr) {
  return rt::files::read_lines_joined(file_name, save_max_lines, '#', state);
}

}  // namespace

const std::string& save_profile_file_name(double profile) {
  // Built once per profile (by the number's bits, so -0 and NaNs keep their
  // own names); the map's entries never move.
  static std::map<std::uint64_t, std::string> names;
  const auto bits = std::bit_cast<std::uint64_t>(profile);
  auto it = names.find(bits);
  if (it == names.end())
    it = names.emplace(bits, std::string(save_profile_prefix) + number_text(profile)).first;
  return it->second;
}

std::string level_key(double level) {
  return number_text(level);
}

std::string level_food_key(double level, double food) {
  return number_text(level) + "," + number_text(food);
}

std::string level_item_key(double level, double item) {
  return number_text(level) + "," + number_text(item);
}

void scr_open_savefile(std::string_view file_name) {
  Store& s = store();
  global.current_file.assign(file_name);
  const rt::files::ReadState now = rt::files::read_raw(file_name, s.now);
  const bool same = s.kept && !(s.open && s.changed) && s.file == file_name && s.state == now &&
                    s.raw == s.now;
  if (!same) {
    rt::files::ReadState state;
    const std::string text = collected_text(file_name, &state);
    // A profile we cannot read is kept aside, never overwritten by the fresh
    // one that this document becomes.
    if (state == rt::files::ReadState::refused) rt::files::move_aside(file_name);
    s.doc = rt::files::IniDocument::parse(rt::files::base64_decode(text));
    s.kept = state != rt::files::ReadState::refused;
    s.file.assign(file_name);
    s.state = now;
    keep_text(s.raw, s.now);
  }
  s.open = true;
  s.changed = false;
  ini_write_real2("Other", global.str_valid_check, 1);
}

void ini_open_from_string(std::string_view ini_text) {
  Store& s = store();
  global.current_file.clear();
  s.doc = rt::files::IniDocument::parse(std::string(ini_text));
  s.open = true;
  s.changed = true;
  s.kept = false;
}

bool save_document_open() {
  return store().open;
}

double ini_read_real(std::string_view section, std::string_view key, double def) {
  const Store& s = store();
  if (!s.open) return def;
  return s.doc.read_real(section, key, def);
}

double ini_read_best_time(std::string_view level_key) {
  const double t = ini_read_real("BestTimes", level_key, best_time_none);
  if (rt::num_lt(t, 0)) return best_time_none;
  return std::clamp(t, 0.0, 999999.0);
}

void ini_write_real2(std::string_view section, std::string_view key, double value) {
  Store& s = store();
  if (!s.open) return;
  if (rt::num_flag(global.cheat_invincible) || rt::num_flag(global.cheat_ghost)) {
    for (auto p : kProgressSections)
      if (section == p) return;
  }
  if (rt::num_flag(global.trailer) && key != "Fullscreen") return;
  const std::string text = number_text(value);
  if (const auto old = s.doc.get(section, key); old && *old == text) return;
  if (s.doc.set(section, key, text)) s.changed = true;
}

void scr_close_savefile(double write) {
  Store& s = store();
  if (!s.open) return;
  if (rt::num_flag(write)) {
    // A failed write keeps the old file and is reported by the file layer.
    // Before a profile is chosen there is no profile file to write.
    if (!global.current_file.empty() &&
        global.current_file != save_profile_file_name(profile_none)) {
      s.doc.to_text(s.text);
      rt::files::base64_encode(s.text, s.encoded);
      const bool taken = rt::files::write_queued(global.current_file, s.encoded);
      // The file now holds the document's text, unless the write was refused
      // (a later read would see the old file, or refuse a text over its caps).
      s.kept = taken && save_text_readable(s.encoded);
      if (s.kept) {
        s.file.assign(global.current_file);
        s.state = rt::files::ReadState::read;
        keep_text(s.raw, s.encoded);
      }
    } else if (s.changed) {
      s.kept = false;
    }
    global.current_file.clear();
  } else if (s.changed) {
    // The changes are dropped, so the document no longer is the file's.
    s.kept = false;
  }
  s.open = false;
}

void scr_check_if_save_exists(ProfileSlot& self) {
  self.profile_is_created = 0;
  const std::string name = save_profile_file_name(self.profile);
  if (!rt::files::file_exists(name)) return;
  if (!collected_text(name).empty()) self.profile_is_created = 1;
}

std::string save_file_text(std::string_view file_name, std::size_t max_lines) {
  std::string text;
  if (!rt::files::file_exists(file_name)) return text;
  const rt::files::Lines f = rt::files::read_lines(file_name, std::numeric_limits<std::size_t>::max());
  for (std::size_t i = 0; i < f.lines.size() && i < max_lines; ++i) text += f.lines[i];
  return text;
}

void save_store_flush() {
  rt::files::flush_writes();
}

bool save_text_readable(std::string_view text) {
  return rt::files::within_read_caps(text, save_max_lines);
}

bool save_file_replace(std::string_view file_name, std::string_view text) {
  if (!save_text_readable(text)) return false;
  return rt::files::write_text(file_name, text);
}

bool save_file_delete(std::string_view file_name) {
  return rt::files::delete_file(file_name);
}
