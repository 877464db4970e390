// texture_sheet [--in DIR] [--out FILE] [--only PREFIX]: one picture of every
// texture under assets/textures, each in a labelled cell over a checkerboard
// (so translucent images show), to look at the whole set at once.
// Default output: tools/texture_sheet/texture_sheet.png.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "image.hpp"
#include "stb_image.h"

namespace fs = std::filesystem;
using assetgen::Image;
using assetgen::rgb;

// Collects the PNG files directly inside one folder, sorts them by path and pastes each into a
// ten-column grid that is saved as a single PNG. Each readable image passes through the same
// steps: checkerboard, scaled pixels blended on top, then its file name as a caption. Exit code 2
// means bad arguments, 1 means nothing matched or the save failed.
int main(int argc, char** argv) {
  fs::path in = fs::path(POBBEL_SOURCE_ROOT) / "assets" / "textures";
  fs::path out = fs::path(POBBEL_SOURCE_ROOT) / "tools" / "texture_sheet" / "texture_sheet.png";
  std::string only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--in" && i + 1 < argc)
      in = argv[++i];
    else if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (a == "--only" && i + 1 < argc)
      only = argv[++i];
    else {
      // A flag given last, without its value, also ends up here.
      std::fprintf(stderr, "usage: texture_sheet [--in DIR] [--out FILE] [--only PREFIX]\n");
      return 2;
    }
  }
  // An empty prefix matches every name, so without --only all PNGs are kept.
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(in))
    if (e.path().extension() == ".png" && e.path().filename().string().rfind(only, 0) == 0)
      files.push_back(e.path());
  // Directory iteration has no guaranteed order; sorting keeps cell positions stable between runs.
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "texture_sheet: no images in %s\n", in.string().c_str());
    return 1;
  }
  const int cell = 160, pic = 128, cols = 10;
  // Rounds up so a partial last row gets space: 23 files give (23 + 9) / 10 = 3 rows.
  int rows = int((files.size() + cols - 1) / cols);
  Image sheet(cols * cell, rows * cell, rgb(0x2B2B33));
  for (size_t k = 0; k < files.size(); ++k) {
    int w, h, n;
    unsigned char* px = stbi_load(files[k].string().c_str(), &w, &h, &n, 4);
    // An undecodable file keeps its slot as plain background, so later cells don't shift.
    if (!px) continue;
    int cx = int(k % cols) * cell + (cell - pic) / 2, cy = int(k / cols) * cell + 6;
    for (int y = 0; y < pic; ++y)
      for (int x = 0; x < pic; ++x)
        sheet.set(cx + x, cy + y, ((x / 8 + y / 8) % 2) ? rgb(0x9A9AA4) : rgb(0x6E6E78));
    // Fit the image into the square, keeping its shape (nearest texel).
    double f = double(pic) / std::max(w, h);
    // A 1024x4 image has f = 0.125 and a height of 0.5, which truncates to 0; the minimum keeps
    // one row visible.
    int dw = std::max(1, int(w * f)), dh = std::max(1, int(h * f));
    int ox = cx + (pic - dw) / 2, oy = cy + (pic - dh) / 2;
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) {
        // Dividing by f maps back to the source; the clamps stop rounding from reading past the
        // last row or column.
        const unsigned char* p =
            px + (size_t(std::min(h - 1, int(y / f))) * w + std::min(w - 1, int(x / f))) * 4;
        sheet.blend(ox + x, oy + y, {p[0], p[1], p[2], p[3]});
      }
    stbi_image_free(px);
    std::string label = files[k].stem().string();
    double size = 12;
    // Draws far off the sheet just to measure the text, shrinking by half points until it fits or
    // reaches 7.
    while (size > 7 &&
           sheet.draw_text(label, -1000, -1000, size, rgb(0), "DejaVuSans.ttf", 0) > cell - 6)
      size -= 0.5;
    sheet.draw_text(label, int(k % cols) * cell + cell / 2.0, cy + pic + 17, size, rgb(0xFFFFFF),
                    "DejaVuSans.ttf", 0);
  }
  fs::create_directories(out.parent_path());
  if (!sheet.save_png(out.string())) return 1;
  std::printf("texture_sheet: %zu images -> %s\n", files.size(), out.string().c_str());
  return 0;
}
