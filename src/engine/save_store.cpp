#include "engine/save_store.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/globals.hpp"
#include "engine/texts.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/files/files.hpp"
#include "runtime/files/ini.hpp"

namespace {

// At most one document is open at a time.
std::optional<rt::files::IniDocument>& open_document() {
  static std::optional<rt::files::IniDocument> doc;
  return doc;
}


constexpr std::array<std::string_view, 7> kProgressSections = {
    "Coins", "BestTimes", "Challenges", "Corn", "Rocks", "Vase", "Bushes"};

// Each line followed by "#"; empty when the file is missing or has too many.
std::string collected_text(std::string_view file_name,
                           rt::files::ReadState* state = nullptr) {
  return rt::files::read_lines_joined(file_name, save_max_lines, '#', state);
}

}  // namespace

std::string save_profile_file_name(double profile) {
  return std::string(save_profile_prefix) + number_text(profile);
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
  global.current_file = std::string(file_name);
  rt::files::ReadState state;
  const std::string text = collected_text(file_name, &state);
  // A profile we cannot read is kept aside, never overwritten by the fresh
  // one that this document becomes.
  if (state == rt::files::ReadState::refused) rt::files::move_aside(file_name);
  open_document() = rt::files::IniDocument::parse(rt::files::base64_decode(text));
  ini_write_real2("Other", global.str_valid_check, 1);
}

void ini_open_from_string(std::string_view ini_text) {
  global.current_file.clear();
  open_document() = rt::files::IniDocument::parse(std::string(ini_text));
}

bool save_document_open() {
  return open_document().has_value();
}

double ini_read_real(std::string_view section, std::string_view key, double def) {
  const auto& doc = open_document();
  if (!doc) return def;
  return doc->read_real(section, key, def);
}

double ini_read_best_time(std::string_view level_key) {
  const double t = ini_read_real("BestTimes", level_key, best_time_none);
  if (rt::num_lt(t, 0)) return best_time_none;
  return std::clamp(t, 0.0, 999999.0);
}

void ini_write_real2(std::string_view section, std::string_view key, double value) {
  auto& doc = open_document();
  if (!doc) return;
  if (rt::num_flag(global.cheat_invincible) || rt::num_flag(global.cheat_ghost)) {
    for (auto s : kProgressSections)
      if (section == s) return;
  }
  if (rt::num_flag(global.trailer) && key != "Fullscreen") return;
  doc->set(section, key, number_text(value));
}

void scr_close_savefile(double write) {
  auto& doc = open_document();
  if (!doc) return;
  if (rt::num_flag(write)) {
    // A failed write keeps the old file and is reported by the file layer.
    // Before a profile is chosen there is no profile file to write.
    if (!global.current_file.empty() &&
        global.current_file != save_profile_file_name(profile_none)) {
      rt::files::write_queued(global.current_file, rt::files::base64_encode(doc->to_text()));
    }
    global.current_file.clear();
  }
  doc.reset();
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
