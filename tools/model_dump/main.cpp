// model_dump SCRIPT [ARG...]: builds one model script headless and prints
// every model it built, vertex by vertex in writer order.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/model_dump.hpp"
#include "engine/model_scripts.hpp"
#include "runtime/platform.hpp"

// Takes a script name and its numbers from the command line, has dump_model_script build the
// models and prints the formatted result to stdout. All arguments are checked before anything is
// built, so a bad one returns 2 with no dump, while a script that fails returns 1. Error messages
// go to stderr, which keeps a redirected dump free of them.
int main(int argc, char** argv) {
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--platform" && i + 1 < argc) {
      rt::PlatformKind k;
      if (!rt::platform_kind_from_name(argv[++i], k)) {
        std::fprintf(stderr, "model_dump: unknown platform %s\n", argv[i]);
        return 2;
      }
      rt::platform().kind = k;
    } else if (a == "--list") {
      for (const auto* s : all_model_scripts()) std::printf("%s %s\n", s->name, s->group);
      return 0;
    } else {
      // A --platform with no value after it also lands here, as a plain argument.
      rest.push_back(a);
    }
  }
  if (rest.empty()) {
    std::fprintf(stderr, "usage: model_dump [--platform KIND] [--list] SCRIPT [ARG...]\n");
    return 2;
  }
  std::vector<double> args;
  for (size_t i = 1; i < rest.size(); ++i) {
    char* end = nullptr;
    double v = std::strtod(rest[i].c_str(), &end);
    // Rejects text with no number at its start, and leftovers after one: "12x" stops at the x.
    if (end == rest[i].c_str() || *end) {
      std::fprintf(stderr, "model_dump: not a number: %s\n", rest[i].c_str());
      return 2;
    }
    args.push_back(v);
  }
  std::vector<DumpedModel> models;
  std::string error;
  if (!dump_model_script(rest[0], args, models, error)) {
    std::fprintf(stderr, "model_dump: %s\n", error.c_str());
    return 1;
  }
  std::fputs(format_model_dump(models).c_str(), stdout);
  return 0;
}
