// room_images [--write]: draws the first frames of every room and prints the
// table of the image files each one draws (src/runtime/room_images_table.cpp);
// --write puts it in the source tree instead. Run it when a room's first
// frames draw other images; tests/render/room_images_test.cpp says when.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "runtime/data_dir.hpp"
#include "runtime/room_images.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  bool write = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--write") {
      write = true;
    } else {
      std::fprintf(stderr, "usage: room_images [--write]\n");
      return 2;
    }
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  rt::set_data_dir_override(POBBEL_SOURCE_ROOT);
  const fs::path saves = fs::temp_directory_path() / ("room_images_" + std::to_string(getpid()));
  const std::string source = rt::room_images_source(rt::survey_room_images(saves.string(), std::cerr));
  std::error_code ec;
  fs::remove_all(saves, ec);
  if (!write) {
    std::cout << source;
    return 0;
  }
  const fs::path out = fs::path(POBBEL_SOURCE_ROOT) / "src" / "runtime" / "room_images_table.cpp";
  std::ofstream f(out, std::ios::binary);
  f << source;
  if (!f) {
    std::fprintf(stderr, "room_images: cannot write %s\n", out.string().c_str());
    return 1;
  }
  return 0;
}
