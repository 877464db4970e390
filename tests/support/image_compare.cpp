/*
 * Takes, stores and compares pictures for render tests. A test gets a context from ensure_test_gl,
 * draws, grabs the picture and hands it to matches_reference, which either rewrites the reference
 * or compares against it pixel by pixel. Failures leave their pictures in render_failures under
 * the current folder.
 */
#include "support/image_compare.hpp"

#include <cstdlib>
#include <filesystem>

#include "runtime/render/renderer.hpp"

namespace rr = rt::render;
namespace fs = std::filesystem;

bool grab_picture(Picture& out) { return rr::read_pixels(out.rgba, out.w, out.h); }

bool load_picture(const std::string& path, Picture& out) {
  return rr::read_png(path, out.rgba, out.w, out.h);
}

bool save_picture(const std::string& path, const Picture& p) {
  std::error_code ec;
  fs::path dir = fs::path(path).parent_path();
  // An error here is ignored, since write_png then fails and its result is returned.
  if (!dir.empty()) fs::create_directories(dir, ec);
  return rr::write_png(path, p.rgba.data(), p.w, p.h);
}

::testing::AssertionResult matches_reference(const Picture& actual, const std::string& name,
                                             CompareTolerance tol) {
  std::string ref_path = std::string(POBBEL_TEST_DATA) + "/render/reference/" + name + ".png";
  const char* update = std::getenv("POBBEL_UPDATE_REFERENCES");
  // Only the exact value 1 updates; the test then passes without any comparison.
  if (update && std::string(update) == "1") {
    if (!save_picture(ref_path, actual))
      return ::testing::AssertionFailure() << "could not write " << ref_path;
    return ::testing::AssertionSuccess();
  }
  fs::path out_dir = fs::current_path() / "render_failures";
  std::string actual_path = (out_dir / (name + "_actual.png")).string();
  Picture ref;
  if (!load_picture(ref_path, ref)) {
    save_picture(actual_path, actual);
    return ::testing::AssertionFailure()
           << "no reference " << name << ".png; the actual picture is in " << actual_path
           << " (run with POBBEL_UPDATE_REFERENCES=1 to take it)";
  }
  // The loop below uses one offset for both pictures, so their sizes must agree first.
  if (ref.w != actual.w || ref.h != actual.h) {
    save_picture(actual_path, actual);
    return ::testing::AssertionFailure() << name << ": size " << actual.w << "x" << actual.h
                                         << ", reference " << ref.w << "x" << ref.h
                                         << "; actual in " << actual_path;
  }
  Picture diff{actual.w, actual.h, std::vector<uint8_t>(actual.rgba.size())};
  long bad = 0;
  int worst = 0;
  for (size_t i = 0; i < actual.rgba.size(); i += 4) {
    int d = 0;
    // A pixel counts by its worst channel, alpha included.
    for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(actual.rgba[i + c] - ref.rgba[i + c]));
    worst = std::max(worst, d);
    bool is_bad = d > tol.channel;
    bad += is_bad;
    // Differences within tolerance show as grey, four times amplified, and those beyond it as pure
    // red: at tolerance 6, a difference of 5 gives grey 20 and 7 gives red.
    uint8_t v = static_cast<uint8_t>(std::min(255, d * 4));
    diff.rgba[i] = is_bad ? 255 : v;
    diff.rgba[i + 1] = is_bad ? 0 : v;
    diff.rgba[i + 2] = is_bad ? 0 : v;
    diff.rgba[i + 3] = 255;
  }
  double frac = static_cast<double>(bad) / (static_cast<double>(actual.w) * actual.h);
  // With the default fraction of 0, one bad pixel fails. At 0.001, a 256 by 256 picture passes
  // with 65 and fails with 66.
  if (frac > tol.bad_fraction) {
    save_picture(actual_path, actual);
    std::string diff_path = (out_dir / (name + "_diff.png")).string();
    save_picture(diff_path, diff);
    return ::testing::AssertionFailure()
           << name << ": " << bad << " pixels differ by more than " << tol.channel
           << " (worst " << worst << "); actual in " << actual_path << ", difference in "
           << diff_path;
  }
  return ::testing::AssertionSuccess();
}

bool ensure_test_gl(int w, int h) {
  if (rr::gl_active()) {
    // A context left by an earlier test is reused, resized to what this one asks for.
    if (rr::window_width() != w || rr::window_height() != h) rr::window_resize(w, h);
    return true;
  }
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string err;
  rr::InitOptions opt;
  opt.width = w, opt.height = h;
  if (!rr::init(opt, &err)) {
    ADD_FAILURE() << "no GL context: " << err;
    return false;
  }
  return true;
}
