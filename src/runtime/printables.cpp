/*
 * Keeps a registry of named getters and prints their current values as text lines. Registration
 * stores a callable, not a value, so the getters run at print time and must still be usable then.
 * The map's key order gives the sorted output.
 */
#include "runtime/printables.hpp"

#include <algorithm>
#include <map>

#include "runtime/types.hpp"

namespace rt {
namespace {

struct Entry {
  std::function<double()> number;
  std::function<std::string()> text;
  std::function<std::vector<double>()> array;
};

std::map<std::string, Entry>& table() {
  // Built on first use, so registering during static initialisation works in whatever order files
  // initialise.
  static std::map<std::string, Entry> t;
  return t;
}

}  // namespace

void print_register_number(std::string name, std::function<double()> get) {
  // A name registered again replaces its former entry, even one of another type.
  table()[std::move(name)] = Entry{std::move(get), {}, {}};
}

void print_register_text(std::string name, std::function<std::string()> get) {
  table()[std::move(name)] = Entry{{}, std::move(get), {}};
}

void print_register_array(std::string name, std::function<std::vector<double>()> get) {
  table()[std::move(name)] = Entry{{}, {}, std::move(get)};
}

bool print_is_registered(const std::string& name) {
  return table().count(name) != 0;
}

void print_globals(std::ostream& out) {
  for (const auto& [name, e] : table()) {
    if (e.number) {
      out << "global." << name << "=" << format_number(e.number()) << "\n";
    } else if (e.text) {
      out << "global." << name << "=" << detail::quote(e.text()) << "\n";
    } else if (e.array) {
      // One call supplies both size and elements; an empty array prints no line.
      std::vector<double> v = e.array();
      for (std::size_t i = 0; i < v.size(); ++i)
        out << "global." << name << "[" << i << "]=" << format_number(v[i]) << "\n";
    }
  }
}

}  // namespace rt
