#include "runtime/files/ini.hpp"

#include <charconv>
#include <cmath>

namespace rt::files {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

bool has_line_end(std::string_view s) {
  return s.find_first_of("\n\r") != std::string_view::npos;
}

bool storable_key(std::string_view key) {
  if (key.empty() || key != trim(key) || has_line_end(key)) return false;
  if (key.find('=') != std::string_view::npos) return false;
  return key.front() != '[' && key.front() != ';' && key.front() != '#';
}

bool storable_section(std::string_view name) {
  // Section names are kept as written between the brackets, blanks included,
  // but the line is trimmed, so an outer blank would not come back.
  return !has_line_end(name) && (name.empty() || (!is_blank(name.back())));
}

}  // namespace

std::optional<double> parse_real(std::string_view text) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

IniDocument::Section* IniDocument::find_section(std::string_view name) {
  auto it = index_.find(std::string(name));
  return it == index_.end() ? nullptr : &sections_[it->second];
}

const IniDocument::Section* IniDocument::find_section(std::string_view name) const {
  auto it = index_.find(std::string(name));
  return it == index_.end() ? nullptr : &sections_[it->second];
}

IniDocument::Section& IniDocument::section_for(std::string_view name) {
  if (Section* s = find_section(name)) return *s;
  index_.emplace(std::string(name), sections_.size());
  sections_.push_back(Section{std::string(name), {}, {}});
  return sections_.back();
}

void IniDocument::put(Section& s, std::string_view key, std::string_view value) {
  auto it = s.index.find(std::string(key));
  if (it != s.index.end()) {
    s.entries[it->second].value.assign(value);
    return;
  }
  s.index.emplace(std::string(key), s.entries.size());
  s.entries.push_back(Entry{std::string(key), std::string(value)});
}

IniDocument IniDocument::parse(std::string_view text) {
  IniDocument doc;
  Section* current = nullptr;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\n\r", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      std::size_t close = line.rfind(']');
      std::string_view name = close == std::string_view::npos || close == 0
                                  ? line.substr(1)
                                  : line.substr(1, close - 1);
      // A name whose last character is blank would not come back after the
      // line is trimmed on the next parse, so drop that blank now.
      while (!name.empty() && is_blank(name.back())) name.remove_suffix(1);
      current = &doc.section_for(name);
      continue;
    }
    std::size_t eq = line.find('=');
    if (current == nullptr || eq == std::string_view::npos) continue;
    std::string_view key = trim(line.substr(0, eq));
    if (key.empty()) continue;
    doc.put(*current, key, trim(line.substr(eq + 1)));
  }
  return doc;
}

std::string IniDocument::to_text() const {
  std::string out;
  std::size_t size = 0;
  for (const auto& s : sections_) {
    size += s.name.size() + 3;
    for (const auto& e : s.entries) size += e.key.size() + e.value.size() + 2;
  }
  out.reserve(size);
  for (const auto& s : sections_) {
    out += '[';
    out += s.name;
    out += "]\n";
    for (const auto& e : s.entries) {
      out += e.key;
      out += '=';
      out += e.value;
      out += '\n';
    }
  }
  return out;
}

std::optional<std::string_view> IniDocument::get(std::string_view section,
                                                 std::string_view key) const {
  const Section* s = find_section(section);
  if (!s) return std::nullopt;
  auto it = s->index.find(std::string(key));
  if (it == s->index.end()) return std::nullopt;
  return std::string_view(s->entries[it->second].value);
}

double IniDocument::read_real(std::string_view section, std::string_view key, double def) const {
  auto text = get(section, key);
  if (!text) return def;
  return parse_real(*text).value_or(def);
}

std::string_view IniDocument::read_string(std::string_view section, std::string_view key,
                                          std::string_view def) const {
  return get(section, key).value_or(def);
}

bool IniDocument::key_exists(std::string_view section, std::string_view key) const {
  return get(section, key).has_value();
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
  if (!storable_section(section) || !storable_key(key)) return false;
  if (has_line_end(value) || value != trim(value)) return false;
  put(section_for(section), key, value);
  return true;
}

bool IniDocument::erase_key(std::string_view section, std::string_view key) {
  Section* s = find_section(section);
  if (!s) return false;
  auto it = s->index.find(std::string(key));
  if (it == s->index.end()) return false;
  std::size_t pos = it->second;
  s->entries.erase(s->entries.begin() + static_cast<std::ptrdiff_t>(pos));
  s->index.erase(it);
  for (auto& [k, i] : s->index)
    if (i > pos) --i;
  return true;
}

std::size_t IniDocument::key_count() const {
  std::size_t n = 0;
  for (const auto& s : sections_) n += s.entries.size();
  return n;
}

}  // namespace rt::files
