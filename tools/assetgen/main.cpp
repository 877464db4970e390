// pobbel-assetgen [--out DIR] [--only SUBSTRING]...: writes every generated
// asset under DIR (default: the source tree's assets/) and the manifest.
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
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--only" && i + 1 < argc) only.push_back(argv[++i]);
    else {
      std::fprintf(stderr, "usage: pobbel-assetgen [--out DIR] [--only SUBSTRING]...\n");
      return 2;
    }
  }
  std::vector<const assetgen::AssetInfo*> list;
  for (const auto& a : assetgen::all_assets()) list.push_back(&a);
  std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->file < b->file; });
  int failed = 0;
  for (const auto* a : list) {
    bool pick = only.empty();
    for (const auto& o : only) pick = pick || a->file.find(o) != std::string::npos;
    if (!pick) continue;
    fs::path p = out / a->file;
    fs::create_directories(p.parent_path());
    if (!a->make(p.string())) {
      std::fprintf(stderr, "pobbel-assetgen: failed to write %s\n", a->file.c_str());
      ++failed;
    }
  }
  if (only.empty()) {
    std::ofstream m(out / "MANIFEST.txt");
    m << "# Every generated asset: file, group that makes it, what the game uses it for.\n"
         "# Written by pobbel-assetgen; do not edit by hand.\n";
    for (const auto* a : list) m << a->file << "\t" << a->group << "\t" << a->purpose << "\n";
  }
  return failed ? 1 : 0;
}
