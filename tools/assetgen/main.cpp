// pobbel-assetgen [--out DIR] [--only SUBSTRING]... [--skip SUBSTRING]...:
// writes every generated asset under DIR (default: the source tree's
// assets/), and always the manifest and the table of sprite origins.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "asset.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  fs::path out = fs::path(POBBEL_SOURCE_ROOT) / "assets";
  std::vector<std::string> only, skip;
  bool list_only = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (a == "--only" && i + 1 < argc)
      only.push_back(argv[++i]);
    else if (a == "--skip" && i + 1 < argc)
      skip.push_back(argv[++i]);
    else if (a == "--list")
      list_only = true;
    else {
      std::fprintf(stderr,
                   "usage: pobbel-assetgen [--out DIR] [--only SUBSTRING]... [--skip SUBSTRING]... "
                   "[--list]\n");
      return 2;
    }
  }
  std::vector<const assetgen::AssetInfo*> list;
  for (const auto& a : assetgen::all_assets()) list.push_back(&a);
  std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->file < b->file; });
  // Two generators writing one file would make the output depend on their order.
  for (size_t i = 1; i < list.size(); ++i)
    if (list[i]->file == list[i - 1]->file) {
      std::fprintf(stderr, "pobbel-assetgen: %s is made by two generators (%s and %s)\n",
                   list[i]->file.c_str(), list[i - 1]->group.c_str(), list[i]->group.c_str());
      return 1;
    }
  if (list_only) {
    for (const auto* a : list)
      std::printf("%s\t%s\t%s\n", a->file.c_str(), a->group.c_str(), a->purpose.c_str());
    return 0;
  }
  int failed = 0;
  for (const auto* a : list) {
    bool pick = only.empty();
    for (const auto& o : only) pick = pick || a->file.find(o) != std::string::npos;
    for (const auto& s : skip) pick = pick && a->file.find(s) == std::string::npos;
    if (!pick) continue;
    fs::path p = out / a->file;
    fs::create_directories(p.parent_path());
    if (!a->make(p.string())) {
      std::fprintf(stderr, "pobbel-assetgen: failed to write %s\n", a->file.c_str());
      ++failed;
    }
  }
  // The manifest and origins come from the table, so they are written on
  // every run, also one limited by --only or --skip.
  {
    fs::create_directories(out / "textures");
    std::ofstream m(out / "MANIFEST.txt");
    m << "# Every generated asset: file, group that makes it, what the game uses it for.\n"
         "# Written by pobbel-assetgen; do not edit by hand.\n"
         "# Drawing origins of sprites: textures/origins.txt.\n";
    for (const auto* a : list) m << a->file << "\t" << a->group << "\t" << a->purpose << "\n";
    auto origins = assetgen::all_origins();
    std::sort(origins.begin(), origins.end(), [](auto& a, auto& b) { return a.name < b.name; });
    std::ofstream o(out / "textures" / "origins.txt");
    o << "# Drawing origin of each image drawn about a point: NAME X Y (pixels from the top "
         "left).\n"
         "# Written by pobbel-assetgen; do not edit by hand.\n";
    for (const auto& g : origins) o << g.name << " " << g.x << " " << g.y << "\n";
  }
  return failed ? 1 : 0;
}
