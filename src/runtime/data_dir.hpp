#pragma once
// Where the game's data (assets/ and data/) lives at run time. Nothing is
// compiled in: the folder is found beside the executable (the build tree's
// share/pobbel and an installed <prefix>/share/pobbel alike), under
// $XDG_DATA_DIRS, or where --data points.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// --data DIR: use this folder and no other.
void set_data_dir_override(std::string dir);

// The folders tried, in order, and the first that holds the game's rooms.
struct DataSearch {
  std::vector<std::string> looked;
  std::string found;  // empty: none holds the game's data
};
DataSearch search_data_dir();

// True when `dir` holds the game's data (a data/rooms folder with room files).
bool is_data_dir(const std::string& dir);

// The data folder, found on the first call ("." when none was found, so a
// broken install reports its missing files one by one).
const std::string& data_dir();
// data_dir() + "/" + rel.
std::string data_path(std::string_view rel);

// The lines of a text file of the data folder (`rel` inside it). A missing
// file reads as no lines and is reported on stderr once.
std::vector<std::string> read_data_lines(std::string_view rel);

}  // namespace rt
