/*
 * Turns the font list into the two font handles, skipping blank lines, # lines and lines without a
 * positive size.
 */
#include "core/fonts.hpp"

#include <fstream>
#include <sstream>
#include <string>

#include "core/start_tables.hpp"
#include "runtime/render/font.hpp"

void load_game_fonts() {
  if (fnt_hud >= 0 && fnt_medium >= 0) return;
  std::ifstream in(game_asset_root() + "/assets/fonts.txt");
  const std::string dir = rt::render::font_system_dir();
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string name, file;
    int size = 0;
    if (!(ls >> name >> file >> size) || size <= 0) continue;
    // Without a system font directory the handle becomes -1, so a later call reads the list again.
    int f = dir.empty() ? -1 : rt::render::font_load(dir + "/" + file, size);
    if (name == "fnt_hud") fnt_hud = f;
    if (name == "fnt_medium") fnt_medium = f;
  }
}
