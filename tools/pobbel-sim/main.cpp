// pobbel-sim: the whole game headless, driven by a script of input events.
// See src/runtime/sim.hpp for the options.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/print_globals.hpp"
#include "engine/shaders.hpp"
#include "levels/rooms_install.hpp"
#include "presentation/hud.hpp"
#include "presentation/shadows.hpp"
#include "runtime/data_dir.hpp"
#include "runtime/frame_stats.hpp"
#include "runtime/render/image_preload.hpp"
#include "runtime/sim.hpp"
#include "runtime/sim_hooks.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> all(argv + 1, argv + argc), args;
  // --data DIR is the game's own option; the rest are the simulator's.
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] == "--data" && i + 1 < all.size())
      rt::set_data_dir_override(all[++i]);
    else
      args.push_back(all[i]);
  }
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::puts(
          "usage: pobbel-sim [--data DIR] [--save-dir DIR] [--platform KIND] [--seed N] [--size WxH]\n"
          "                  [--profile P] [--room N] [--steps N] [--input FILE]\n"
          "                  [--print globals|instances|instances=TYPE|texts|room]...\n"
          "                  [--screenshot STEP:FILE.png]... [--draw]\n"
          "                  [--frame-stats] [--frame-times FILE]");
      return 0;
    }
  }
  rt::SimOptions o;
  std::string error;
  if (!rt::sim_parse_args(args, o, error)) {
    std::fprintf(stderr, "pobbel-sim: %s\n", error.c_str());
    return 2;
  }
  const rt::DataSearch data = rt::search_data_dir();
  if (data.found.empty()) {
    std::fputs("pobbel-sim: cannot find the game's data (a folder with data/rooms/rm_*.txt); looked in:\n",
               stderr);
    for (const std::string& d : data.looked) std::fprintf(stderr, "  %s\n", d.c_str());
    return 1;
  }
  rt::set_data_dir_override(data.found);
  std::vector<std::string> broken;
  if (!levels::check_room_folder(rt::data_path("data/rooms"), broken, true)) {
    for (const std::string& e : broken) std::fprintf(stderr, "pobbel-sim: %s\n", e.c_str());
    return 1;
  }
  rt::start_trace("data checked");
  // Fonts are laid out on worker threads while the game sets up (the first
  // room's images decode once it is asked for); in a drawing run once the
  // GL is up: that work while the GL's libraries load slows both.
  if (o.draw || !o.screenshots.empty()) {
    shaders_warm_up();
    shadow_paint_warm_up();
    rt::sim_screenshots_begin(o.width, o.height);
  }
  preload_fonts();
  register_global_prints();
  return rt::sim_run(o, std::cout, std::cerr);
}
