// contact_sheet --group GROUP --out FILE.png [--size WxH] [--assets DIR]
// Draws every model of a group from the game's camera and from the side,
// with its name, into one picture. --size is the size of each view.
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/render/renderer.hpp"
#include "support/contact_sheet.hpp"

int main(int argc, char** argv) {
  std::string group, out;
  SheetOptions opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--group" && more) {
      group = argv[++i];
    } else if (a == "--out" && more) {
      out = argv[++i];
    } else if (a == "--assets" && more) {
      opt.assets = argv[++i];
    } else if (a == "--size" && more) {
      if (std::sscanf(argv[++i], "%dx%d", &opt.view_w, &opt.view_h) != 2 || opt.view_w <= 0 ||
          opt.view_h <= 0) {
        std::fprintf(stderr, "contact_sheet: --size takes WxH, as 256x256\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: contact_sheet --group GROUP --out FILE.png [--size WxH] [--assets DIR]\n");
      return 2;
    }
  }
  if (group.empty() || out.empty()) {
    std::fprintf(stderr, "usage: contact_sheet --group GROUP --out FILE.png [--size WxH] [--assets DIR]\n");
    return 2;
  }
  SheetPicture pic;
  std::string err;
  if (!make_contact_sheet(group, opt, pic, &err)) {
    std::fprintf(stderr, "contact_sheet: %s\n", err.c_str());
    return 1;
  }
  if (!rt::render::write_png(out, pic.rgba.data(), pic.w, pic.h)) {
    std::fprintf(stderr, "contact_sheet: could not write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %d models of %s, %dx%d\n", out.c_str(), pic.models, group.c_str(), pic.w, pic.h);
  if (pic.models == 0) std::fprintf(stderr, "contact_sheet: no models in group %s\n", group.c_str());
  rt::render::shutdown();
  return 0;
}
