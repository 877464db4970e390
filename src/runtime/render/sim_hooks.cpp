// pobbel-sim's pictures and recorded texts.
#include "runtime/sim_hooks.hpp"

#include <cstdio>
#include <cstdlib>

#include "runtime/loop.hpp"
#include "runtime/render/renderer.hpp"

namespace rt {

namespace {
// A drawn step ends as the game's present would end it: the GL works off
// what was asked of it, instead of queueing frame after frame.
void finish_frames() {
  if (!loop_hooks().end_frame) loop_hooks().end_frame = [] { render::finish(); };
}
}  // namespace

bool sim_screenshots_begin(int width, int height) {
  if (render::gl_active()) {
    render::window_resize(width, height);
    finish_frames();
    return true;
  }
  // No display needed: SDL's offscreen driver renders on Mesa.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  render::InitOptions opt;
  opt.width = width;
  opt.height = height;
  opt.warm_up = true;
  std::string error;
  if (!render::init(opt, &error)) {
    std::fprintf(stderr, "pobbel-sim: %s\n", error.c_str());
    return false;
  }
  finish_frames();
  return true;
}

bool sim_screenshot(const std::string& png_path) {
  render::target_reset();
  return render::screenshot(png_path);
}

void sim_print_texts(std::ostream& out) {
  for (const render::DrawnText& t : render::draw_log().texts) {
    std::string quoted;
    for (char c : t.text) {
      if (c == '"' || c == '\\') quoted += '\\';
      if (c == '\n') {
        quoted += "\\n";
        continue;
      }
      quoted += c;
    }
    char xy[64];
    std::snprintf(xy, sizeof xy, "%.6g %.6g", t.x, t.y);
    out << "text " << xy << " \"" << quoted << "\"\n";
  }
}

}  // namespace rt
