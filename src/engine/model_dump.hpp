#pragma once
// Builds one model script headless and reports every model it built, with
// its vertices as they were passed to the writers, in writer order.
#include <string>
#include <vector>

#include "engine/model.hpp"

struct DumpedModel {
  std::string name;  // the global it was stored in, or "result"
  model handle = -1;
  std::vector<TracedVertex> vertices;
};

// Runs the named script with its arguments; on an unknown name returns
// false and sets `error`.
bool dump_model_script(const std::string& script, const std::vector<double>& args,
                       std::vector<DumpedModel>& out, std::string& error);
// The dump's text form: "model NAME N" and N lines of
// "x y z nx ny nz u v colour alpha", "-" for values the writer did not take.
std::string format_model_dump(const std::vector<DumpedModel>& models);
