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
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt::files {

class IniDocument {
 public:
  IniDocument() = default;
  static IniDocument parse(std::string_view text);
  std::string to_text() const;

  std::optional<std::string_view> get(std::string_view section, std::string_view key) const;
  // The key's value as a number; the default when the key is missing or its
  // text is not a finite number.
  double read_real(std::string_view section, std::string_view key, double def) const;
  std::string_view read_string(std::string_view section, std::string_view key,
                               std::string_view def) const;
  bool key_exists(std::string_view section, std::string_view key) const;

  // Stores the value, replacing any earlier one. A section or key that could
  // not survive writing and parsing (line ends, "=" in a key, surrounding
  // blanks, a leading "[", ";" or "#") is refused and false returned.
  bool set(std::string_view section, std::string_view key, std::string_view value);
  bool erase_key(std::string_view section, std::string_view key);

  std::size_t section_count() const { return sections_.size(); }
  std::size_t key_count() const;
  bool empty() const { return sections_.empty(); }

  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t> index;
  };
  const std::vector<Section>& sections() const { return sections_; }

 private:
  Section* find_section(std::string_view name);
  const Section* find_section(std::string_view name) const;
  Section& section_for(std::string_view name);
  void put(Section& s, std::string_view key, std::string_view value);

  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> index_;
};

// The number in a text, when the whole text (after trimming blanks) is one
// finite decimal number; otherwise nothing.
std::optional<double> parse_real(std::string_view text);

}  // namespace rt::files
