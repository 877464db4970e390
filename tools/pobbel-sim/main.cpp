// pobbel-sim: the whole game headless, driven by a script of input events.
// See src/runtime/sim.hpp for the options.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/print_globals.hpp"
#include "runtime/sim.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::puts(
          "usage: pobbel-sim [--save-dir DIR] [--platform KIND] [--seed N] [--size WxH]\n"
          "                  [--profile P] [--room N] [--steps N] [--input FILE]\n"
          "                  [--print globals|instances|instances=TYPE|texts|room]...\n"
          "                  [--screenshot STEP:FILE.png]...");
      return 0;
    }
  }
  rt::SimOptions o;
  std::string error;
  if (!rt::sim_parse_args(args, o, error)) {
    std::fprintf(stderr, "pobbel-sim: %s\n", error.c_str());
    return 2;
  }
  register_global_prints();
  return rt::sim_run(o, std::cout, std::cerr);
}
