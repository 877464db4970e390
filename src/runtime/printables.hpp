#pragma once
// Names of game-wide values that pobbel-sim's `--print globals` shows, each
// with a getter. Layers above the runtime add their globals here.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace rt {

// A number (printed the short way), a text (printed quoted) or an array.
void print_register_number(std::string name, std::function<double()> get);
void print_register_text(std::string name, std::function<std::string()> get);
void print_register_array(std::string name, std::function<std::vector<double>()> get);
bool print_is_registered(const std::string& name);

// `global.NAME=VALUE` lines, `global.NAME[I]=VALUE` for array members,
// sorted by name.
void print_globals(std::ostream& out);

}  // namespace rt
