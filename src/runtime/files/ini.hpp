#pragma once
// INI documents over a text.
//
// Dialect: "[Section]" lines open a section, "key=value" lines hold a key
// (split at the first "="), lines starting with ";" or "#" are comments.
// Lines are trimmed of spaces and tabs, and keys and values too. Keys before
// the first section, lines without "=" and empty keys are ignored. A key seen
// twice keeps its last value; a section seen twice is one section. Sections
// and keys keep the order they first appeared in, and writing gives "\n" line
// ends, so a parsed document written out and parsed again is unchanged.
// Parsing never fails: any bytes give some document.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::files {

class IniDocument {
 public:
  IniDocument() = default;
  IniDocument(const IniDocument&) = delete;
  IniDocument& operator=(const IniDocument&) = delete;
  IniDocument(IniDocument&&) = default;
  IniDocument& operator=(IniDocument&&) = default;

  static IniDocument parse(std::string text);
  std::string to_text() const;
  // The same into `out`, whose memory is reused.
  void to_text(std::string& out) const;

  std::optional<std::string_view> get(std::string_view section, std::string_view key) const;
  // The key's value as a number; the default when the key is missing or its
  // text is not a finite number.
  double read_real(std::string_view section, std::string_view key, double def) const;
  std::string_view read_string(std::string_view section, std::string_view key,
                               std::string_view def) const;
  bool key_exists(std::string_view section, std::string_view key) const;

  // Stores the value, replacing any earlier one. A section or key that could
  // not survive writing and parsing (line ends, "=" in a key, surrounding
  // blanks, a leading "[", ";" or "#") is refused and false returned. A key
  // written again reuses its value's memory, so a document kept open and
  // written over and over does not grow.
  bool set(std::string_view section, std::string_view key, std::string_view value);

  std::size_t section_count() const { return sections_.size(); }
  std::size_t key_count() const { return entries_.size(); }
  bool empty() const { return sections_.empty(); }

 private:
  // A profile holds thousands of keys and is parsed whole at every open, so
  // names and values stay views into the parsed text (or into owned copies
  // for later writes), found through one open-addressing table.
  struct Entry {
    std::uint32_t section;
    std::string_view key;
    std::string_view value;
    std::int32_t own = -1;  // the owned copy the value lives in, if any
  };
  struct Section {
    std::string_view name;
  };

  static std::uint64_t hash(std::uint32_t section, std::string_view key);
  std::int64_t find_section(std::string_view name) const;
  std::int64_t find_entry(std::uint32_t section, std::string_view key) const;
  std::uint32_t section_for(std::string_view name);
  void put(std::uint32_t section, std::string_view key, std::string_view value);
  void grow();
  std::string_view keep(std::string_view s);
  std::string& owned(std::size_t i) { return owned_[i / kChunk][i % kChunk]; }

  std::unique_ptr<std::string> source_ = std::make_unique<std::string>();
  // Copies of what was written after parsing, in chunks that never move (the
  // views point into them); a document written a few keys at a time makes a
  // chunk only when the last one is full.
  static constexpr std::size_t kChunk = 256;
  std::vector<std::unique_ptr<std::string[]>> owned_;
  std::size_t owned_count_ = 0;
  // A profile has a few dozen sections: found by a walk, no index to grow.
  std::vector<Section> sections_;
  std::vector<Entry> entries_;
  // Scratch for writing: where each section's keys start, and the keys by
  // section in the order they came.
  mutable std::vector<std::uint32_t> starts_, order_;
  std::vector<std::uint32_t> slots_;  // entry index + 1; 0 is free
};

// The number in a text, when the whole text (after trimming blanks) is one
// finite decimal number; otherwise nothing.
std::optional<double> parse_real(std::string_view text);

}  // namespace rt::files
