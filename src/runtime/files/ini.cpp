/*
 * Turns INI text into ordered lists of sections and keys, answers look-ups, takes new values and
 * writes everything back as text. parse keeps the text for the document's life and records views
 * into it, while set copies what it stores into owned strings, so no view points at a caller's
 * memory. Both go through section_for and put, which append to the lists and enter new keys in a
 * hash table that find_entry probes. Neither lists nor table ever lose a single key, so an entry's
 * index stays good as the document grows.
 */
#include "runtime/files/ini.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rt::files {
namespace {

// parse cuts its lines at a carriage return before trimming, so counting it as blank matters for
// text handed straight to parse_real, such as "5\r".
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

// Each test matches a step of parse that would lose or change the key: lines are cut at line ends
// and trimmed, split at the first "=", and taken as a section or comment by their first character.
bool storable_key(std::string_view key) {
  if (key.empty() || key != trim(key) || has_line_end(key)) return false;
  if (key.find('=') != std::string_view::npos) return false;
  return key.front() != '[' && key.front() != ';' && key.front() != '#';
}

// Section names are kept as written between the brackets, but the line is
// trimmed when parsed, so a trailing blank would not come back.
bool storable_section(std::string_view name) {
  // A "]" inside the name is allowed, since parse closes at the last one: "a]b" is written as
  // "[a]b]" and comes back whole.
  return !has_line_end(name) && (name.empty() || !is_blank(name.back()));
}

}  // namespace

std::optional<double> parse_real(std::string_view text) {
  text = trim(text);
  // std::from_chars takes a minus sign but no plus, so "+5" would fail without this.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Left-over text ("12px"), a number out of range ("1e999") and the words "inf" and "nan", which
  // from_chars accepts, all give nothing.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

std::uint64_t IniDocument::hash(std::uint32_t section, std::string_view key) {
  // FNV-1a over the section number and the key.
  std::uint64_t h = 1469598103934665603ull ^ section;
  h *= 1099511628211ull;
  for (unsigned char c : key) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Spread the bits so that the low ones, which pick the slot, vary.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

std::int64_t IniDocument::find_section(std::string_view name) const {
  for (std::size_t i = 0; i < sections_.size(); ++i)
    if (sections_[i].name == name) return static_cast<std::int64_t>(i);
  return -1;
}

std::int64_t IniDocument::find_entry(std::uint32_t section, std::string_view key) const {
  // A default-made document has no table until its first key, and the mask below would wrap round.
  if (slots_.empty()) return -1;
  const std::size_t mask = slots_.size() - 1;
  // Linear probing. The size is a power of two, so the mask wraps the index: in 64 slots, slot 63
  // is followed by slot 0. put leaves at least half the slots free, so the walk meets a 0 and
  // ends.
  for (std::size_t i = hash(section, key) & mask;; i = (i + 1) & mask) {
    std::uint32_t slot = slots_[i];
    if (slot == 0) return -1;
    const Entry& e = entries_[slot - 1];
    if (e.section == section && e.key == key) return slot - 1;
  }
}

void IniDocument::grow() {
  std::size_t size = slots_.empty() ? 64 : slots_.size() * 2;
  // A key's slot depends on the table size, so the entries are all hashed again into the emptied
  // table.
  slots_.assign(size, 0);
  const std::size_t mask = size - 1;
  for (std::uint32_t n = 0; n < entries_.size(); ++n) {
    std::size_t i = hash(entries_[n].section, entries_[n].key) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = n + 1;
  }
}

// Gives a view of a copy that stays in place. With 256 strings to a chunk, index 300 is string 44
// of chunk 1. The string objects must not move either, since a short string can hold its
// characters inside itself.
std::string_view IniDocument::keep(std::string_view s) {
  if (owned_count_ == owned_.size() * kChunk) owned_.push_back(std::make_unique<std::string[]>(kChunk));
  std::string& o = owned(owned_count_++);
  o.assign(s);
  return o;
}

// A new name is stored as the view given, so it must already lie in source_ or in a kept copy; the
// same holds for the key and value passed to put.
std::uint32_t IniDocument::section_for(std::string_view name) {
  if (std::int64_t s = find_section(name); s >= 0) return static_cast<std::uint32_t>(s);
  const auto n = static_cast<std::uint32_t>(sections_.size());
  sections_.push_back(Section{name});
  return n;
}

void IniDocument::put(std::uint32_t section, std::string_view key, std::string_view value) {
  if (std::int64_t e = find_entry(section, key); e >= 0) {
    entries_[static_cast<std::size_t>(e)].value = value;
    return;
  }
  // Keep the table at most half full.
  if ((entries_.size() + 1) * 2 > slots_.size()) grow();
  const auto n = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back(Entry{section, key, value, -1});
  // Taken only now, because grow may have replaced the table: 64 slots become 128 when the 33rd
  // key arrives.
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash(section, key) & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = n + 1;
}

IniDocument IniDocument::parse(std::string input) {
  IniDocument doc;
  // Held on the heap so that moving the document leaves the characters where the views point.
  doc.source_ = std::make_unique<std::string>(std::move(input));
  const std::string_view text = *doc.source_;
  // Size the table once for the lines there are (within reason: a hostile
  // text of blank lines must not reserve for millions of keys).
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n';
  lines = std::min<std::size_t>(lines, 1 << 16);
  // With room for keys written later (a level's new records), so that a
  // kept document takes them without growing.
  const std::size_t room = lines + lines / 4 + 64;
  // With lines at 1000, room is 1314 and the table gets 4096 slots, the first power of two not
  // below 2628.
  std::size_t slots = 64;
  while (slots < room * 2) slots *= 2;
  doc.slots_.assign(slots, 0);
  doc.entries_.reserve(room);
  doc.sections_.reserve(32);
  doc.starts_.reserve(33);
  doc.order_.reserve(doc.entries_.capacity());
  doc.owned_.reserve(8);
  doc.owned_.push_back(std::make_unique<std::string[]>(kChunk));

  std::int64_t current = -1;
  std::size_t start = 0;
  // A start equal to the size is an empty last line, or an empty text, and is skipped below. A
  // "\r\n" pair ends two lines, the second one empty, so it needs no case of its own.
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    std::string_view line = trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // Text after the last "]" is dropped, and a line without one still opens a section: "[video]
      // x" and "[video" both give "video".
      std::size_t close = line.rfind(']');
      std::string_view name =
          close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1);
      while (!name.empty() && is_blank(name.back())) name.remove_suffix(1);
      current = doc.section_for(name);
      continue;
    }
    std::size_t eq = line.find('=');
    if (current < 0 || eq == std::string_view::npos) continue;
    std::string_view key = trim(line.substr(0, eq));
    if (key.empty()) continue;
    doc.put(static_cast<std::uint32_t>(current), key, trim(line.substr(eq + 1)));
  }
  return doc;
}

std::string IniDocument::to_text() const {
  std::string out;
  to_text(out);
  return out;
}

// Although const, this fills the shared scratch vectors, so two threads must not write out the
// same document at once.
void IniDocument::to_text(std::string& out) const {
  // The exact length: 3 for a section's brackets and line end, 2 for a key's "=" and line end.
  std::size_t size = 0;
  for (const auto& s : sections_) size += s.name.size() + 3;
  for (const auto& e : entries_) size += e.key.size() + e.value.size() + 2;
  out.clear();
  // With room to spare: the same document is written again as it grows.
  if (out.capacity() < size) out.reserve(size + size / 4 + 4096);
  // The keys by section, each section's in the order they came.
  starts_.assign(sections_.size() + 1, 0);
  // A counting sort. Keys in sections 0, 1, 0 are counted one place up as {0, 2, 1}, which adds up
  // to the starts {0, 2, 3}. Placing them gives the order 0, 2, 1 and leaves {2, 3, 3}.
  for (const Entry& e : entries_) ++starts_[e.section + 1];
  for (std::size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
  order_.resize(entries_.size());
  for (std::uint32_t n = 0; n < entries_.size(); ++n) order_[starts_[entries_[n].section]++] = n;
  // starts_[i] is now where section i ends.
  std::uint32_t begin = 0;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    out += '[';
    out += sections_[i].name;
    out += "]\n";
    for (std::uint32_t k = begin; k < starts_[i]; ++k) {
      const Entry& e = entries_[order_[k]];
      out += e.key;
      out += '=';
      out += e.value;
      out += '\n';
    }
    begin = starts_[i];
  }
}

// The view points into the document's memory, so it must not be used after the same key is set
// again or the document is gone.
std::optional<std::string_view> IniDocument::get(std::string_view section,
                                                 std::string_view key) const {
  std::int64_t s = find_section(section);
  if (s < 0) return std::nullopt;
  std::int64_t e = find_entry(static_cast<std::uint32_t>(s), key);
  if (e < 0) return std::nullopt;
  return entries_[static_cast<std::size_t>(e)].value;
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
  // The checks come before anything is stored, so a refused call leaves no empty section behind.
  if (!storable_section(section) || !storable_key(key)) return false;
  if (has_line_end(value) || value != trim(value)) return false;
  std::int64_t s = find_section(section);
  const std::uint32_t sec = s >= 0 ? static_cast<std::uint32_t>(s) : section_for(keep(section));
  if (std::int64_t found = find_entry(sec, key); found >= 0) {
    Entry& e = entries_[static_cast<std::size_t>(found)];
    if (e.value == value) return true;
    if (e.own < 0) {
      // A value still in the parsed text has no memory of its own to overwrite, so it gets a
      // string, and own remembers which one for the next write.
      e.value = keep(value);
      e.own = static_cast<std::int32_t>(owned_count_ - 1);
    } else {
      std::string& own = owned(static_cast<std::size_t>(e.own));
      own.assign(value);
      // Assigning may have moved the characters or changed their number, so the view is taken
      // anew.
      e.value = own;
    }
  } else {
    // The value is kept after the key, so its copy is number owned_count_ - 1. put appends here,
    // as the key was not found, which makes back() the new entry.
    const std::string_view k = keep(key);
    put(sec, k, keep(value));
    entries_.back().own = static_cast<std::int32_t>(owned_count_ - 1);
  }
  return true;
}

}  // namespace rt::files
