// Textures of the mechanisms: the couch's upholstery.
#include <cmath>

#include "asset.hpp"
#include "tex_util.hpp"

namespace {

using namespace assetgen;

constexpr int N = 256;

// Woven red fabric with piping round the edge. Box faces show the whole
// image; the curved parts use the right half (strips all of it, caps its
// upper or lower half), so a seam runs across the right half's middle.
bool make_couch(const std::string& path) {
  Image im(N, N);
  const RGBA cloth = rgb(0xD2503C), dark = rgb(0xA8362A), piping = rgb(0x7E2A20);
  noise_fill(im, 9101, 8, cloth, shade(cloth, 1.12), 3, 0.6);
  // The weave.
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x)
      if ((x + y) % 4 == 0 || (x - y + N) % 4 == 0) im.set(x, y, shade(im.get(x, y), 0.93));
  // Piping along the image's edges and the seam of the caps.
  for (int i = 0; i < N; ++i)
    for (int k = 0; k < 5; ++k) {
      im.set(i, k, piping), im.set(i, N - 1 - k, piping);
      im.set(k, i, piping), im.set(N - 1 - k, i, piping);
    }
  for (int x = N / 2; x < N; ++x)
    for (int k = -1; k <= 1; ++k) im.set(x, N / 2 + k, dark);
  return im.save_png(path);
}

ASSETGEN_REGISTER({"textures/txt_coach.png", "upholstery of the couch", "mechanisms", make_couch});

}  // namespace
